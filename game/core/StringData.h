#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Str.h"  // generated from assets/Data/StringData.csv
#include "game/core/TextFormat.h"

namespace engine {
struct Label;
}

// The text table and the current language. Every text the player sees is a Str id looked up here.
// Rows are matched to ids by their Enum name, so a table whose rows are out of order still gives the
// right texts (the mismatch is logged).
class StringData {
 public:
  enum class Lang { Japanese = 0, English = 1 };
  static constexpr const char* LanguageKey = "StringData.Language";
  static constexpr const char* TablePath = "Data/StringData";

  static StringData& GetInstance();
  // Drops the instance; the next use loads the table and the language again (tests, asset switch).
  static void ResetInstance();

  // The text of an id in the current language, "\n" pairs turned into line breaks.
  static std::string Get(Str str);
  // The text of the id with that name; an unknown name logs and gives the text of DUMMY_TEXT.
  static std::string Get(std::string_view name);
  // The index of a name in listStrName; 0 with an error log when it is not there.
  static int GetStr(std::string_view name);
  // The id of a name; DUMMY_TEXT with an error log when it is not there (tables resolve names with it).
  static Str GetStrByName(std::string_view name);
  // The id of a name, or none; logs nothing (for checkers).
  static std::optional<Str> FindStr(std::string_view name);
  static std::string_view NameOf(Str str);  // "" outside the enumeration

  // Get(str) with "{0}", "{1}", ... replaced by the arguments (ints, floats, texts).
  template <typename... Args>
  static std::string Format(Str str, const Args&... args) {
    return TextFormat::Apply(Get(str), {TextFormat::ToText(args)...});
  }

  static void SetText(engine::Label* label, Str str);

  static bool IsLangJp();
  static Lang GetLanguage();
  static void SetLanguage(Lang lang);  // saved to the store; reaches the file with the next flush
  static const char* LangName(Lang lang);

  Lang Language() const { return lang; }
  bool IsLoaded() const { return loaded; }
  void Save();
  void Load();

  Lang lang = Lang::Japanese;
  std::vector<std::string> listStrName;

 private:
  struct Row {
    std::string jp;
    std::string en;
    bool present = false;
  };

  StringData();
  void GetExcelData();
  std::string GetStringData(int id) const;

  std::vector<Row> data;  // index = id
  bool loaded = false;
};
