/*
 * Asks StringData for the current language and for text ids by name.
 */
#include "game/data/TableText.h"

#include "game/core/StringData.h"

bool TableText::IsLangJp() { return StringData::IsLangJp(); }

Str TableText::ResolveStr(std::string_view name) {
  return name.empty() ? Str::DUMMY_TEXT : StringData::GetStrByName(name);
}
