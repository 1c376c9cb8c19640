#include "game/data/CharacterData.h"

#include "game/core/Lib.h"

void CharacterData::AfterLoad() {
  for (auto& row : list) row.InitString();
}

CharacterData::Param* CharacterData::GetCharacterByIndex(int index) {
  return FindFirst([index](const Param& r) { return r.Id == index; });
}

CharacterData::Param* CharacterData::GetCharacterByNameId(std::string_view name) {
  // An empty name names nobody (it would match the first character with an empty name column).
  if (name.empty()) return nullptr;
  const std::string wanted = Lib::ToUpperAscii(name);
  return FindFirst([&wanted](const Param& r) {
    return Lib::ToUpperAscii(r.NameId) == wanted || Lib::ToUpperAscii(r.FirstLookNameId) == wanted || Lib::ToUpperAscii(r.JumpName) == wanted ||
           Lib::ToUpperAscii(r.SecondNameId) == wanted;
  });
}
