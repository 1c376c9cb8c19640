#include "game/data/CharacterData.h"

namespace {

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

void CharacterData::AfterLoad() {
  for (auto& row : list) row.InitString();
}

CharacterData::Param* CharacterData::GetCharacterByIndex(int index) {
  return FindFirst([index](const Param& r) { return r.Id == index; });
}

CharacterData::Param* CharacterData::GetCharacterByNameId(std::string_view name) {
  // An empty name names nobody (it would match the first character with an empty name column).
  if (name.empty()) return nullptr;
  const std::string wanted = Upper(name);
  return FindFirst([&wanted](const Param& r) {
    return Upper(r.NameId) == wanted || Upper(r.FirstLookNameId) == wanted || Upper(r.JumpName) == wanted ||
           Upper(r.SecondNameId) == wanted;
  });
}
