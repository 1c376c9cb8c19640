/*
 * Finds quests by id or by requesting character and carries their progress to and from the save
 * text. AfterLoad prepares the rows' strings first. GetStringKeyAmountList writes the counts that
 * InitGetKeyAmount later reads back into the same rows.
 */
#include "game/data/QuestData.h"

#include <charconv>

#include "game/data/CharacterData.h"

namespace {

bool ReadInt(std::string_view text, int& out, std::string& error) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character that does not fit, so the end test is what rejects
  // "12x".
  if (result.ec == std::errc() && result.ptr == text.data() + text.size()) return true;
  error = result.ec == std::errc::result_out_of_range ? "number out of range" : "not a number";
  return false;
}

}  // namespace

void QuestData::AfterLoad() {
  // Character quests name their requester through the character table.
  CharacterData::GetInstance();
  for (auto& row : list) row.InitString();
}

QuestData::Param* QuestData::GetItemData(int itemId) {
  return FindFirst([itemId](const Param& r) { return r.Id == itemId; });
}

QuestData::Param* QuestData::GetCharacterQuest(int charaId) {
  return FindFirst([charaId](const Param& r) { return r.IsCharacterQuest() && r.RequestCharacterId() == charaId; });
}

// Quests 1 and 2 with counts 0 and 3 give "1:0,2:3".
std::string QuestData::GetStringKeyAmountList() const {
  std::string text;
  for (const auto& quest : list) {
    if (!text.empty()) text += ",";
    text += std::to_string(quest.Id) + ":" + std::to_string(quest.countKeyAmount);
  }
  return text;
}

// Quests missing from the text keep their count, so call InitAllKeyAmount first for a fresh start.
void QuestData::InitGetKeyAmount(std::string_view saveData) {
  std::size_t start = 0;
  while (start <= saveData.size()) {
    const std::size_t comma = saveData.find(',', start);
    const std::string_view piece =
        saveData.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // Past the last piece, start goes beyond the size and ends the loop: for "1:0,2:3" it runs 0,
    // 4, 8.
    start = comma == std::string_view::npos ? saveData.size() + 1 : comma + 1;
    const std::size_t colon = piece.find(':');
    // Also skips the empty piece of an empty save, without a log.
    if (colon == std::string_view::npos || piece.find(':', colon + 1) != std::string_view::npos) continue;
    int id = 0;
    int count = 0;
    std::string error;
    if (!ReadInt(piece.substr(0, colon), id, error) || !ReadInt(piece.substr(colon + 1), count, error)) {
      engine::Log::Error("InitGetKeyAmount: exception = " + std::string(piece) + "\n" + error);
      continue;
    }
    if (Param* quest = GetItemData(id)) quest->countKeyAmount = count;
  }
}

void QuestData::InitAllKeyAmount() {
  for (auto& quest : list) quest.countKeyAmount = 0;
}
