#pragma once
#include <string_view>

class ContentReport;

// Content checks of the text table: every row has a Japanese and an English text (except the ids meant to
// be empty), both languages use the same placeholders ("{0}", "{item}"), every Enum name is well formed and unique,
// and the table and the build's Str ids name the same set of ids.
class StringCheck {
 public:
  // The shipped table "Data/StringData.csv" under the resource roots.
  static void Check(ContentReport& report);
  // A table given as text; `file` names it in the problems. With requireEveryId, an id of the build that
  // has no row is a problem too.
  static void CheckText(std::string_view file, std::string_view csvText, ContentReport& report,
                        bool requireEveryId = true);

  static bool IsIdName(std::string_view name);     // a letter, then letters, digits and "_"
  static bool IsEmptyByDesign(std::string_view name);  // ids whose texts stay empty
};
