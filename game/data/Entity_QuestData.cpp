/*
 * Turns a quest row into the texts shown to the player and decides on which days the quest is
 * open. InitString has to run once the columns are read, because it resolves the string ids and
 * the day range that the name, description and unlock methods use. Before that, those strings are
 * DUMMY_TEXT and the range is 0 to 99999. Names of items, monsters, stages and characters are
 * looked up in the other tables at each call and then put into the description formats.
 */
#include "game/data/Entity_QuestData.h"

#include "engine/Log.h"
#include "game/core/Lib.h"
#include "game/core/StringData.h"
#include "game/data/TableText.h"
#include "game/data/CharacterData.h"
#include "game/data/DungeonData.h"
#include "game/data/EquipData.h"
#include "game/data/ItemData.h"
#include "game/data/MaterialData.h"
#include "game/data/MonsterDataTable.h"

using P = Entity_QuestData::Param;

// TypeId is the index here, so the order must follow QuestType: TypeId 2, Search, gives
// QUEST_TYPE_SEARCH.
const std::array<Str, 4> P::listStyQuestType = {
    Str::QUEST_TYPE_COLLECTION, Str::QUEST_TYPE_EXAMINATION, Str::QUEST_TYPE_SEARCH, Str::QUEST_TYPE_INFORMATION};

// RequesterId holds a number only in character quests, so InitString and
// QuestData::GetCharacterQuest check IsCharacterQuest before they call this.
int P::RequestCharacterId() const {
  const auto id = Lib::TryStringToInt(RequesterId);
  return id ? *id : -1;
}

void P::InitString() {
  strName = TableText::ResolveStr(NameStrId);
  strDescFormat = TableText::ResolveStr(DescFormatStrId);
  strDescShortFormat = TableText::ResolveStr(DescShort);
  if (IsCharacterQuest()) {
    const auto* chara = CharacterData::GetInstance().GetCharacterByIndex(RequestCharacterId());
    if (chara != nullptr) {
      strRequesterName = TableText::ResolveStr(chara->NameId);
    } else {
      // An unknown character costs the quest only its requester name; the rest of the row is still
      // set up.
      engine::Log::Error("InitString: unknown requester character = " + RequesterId);
      strRequesterName = Str::DUMMY_TEXT;
    }
  } else {
    strRequesterName = TableText::ResolveStr(RequesterId);
  }
  // Set before the parse because a single number gives no upper end: "5" opens from day 5 to
  // 99999, while "3-10" gives 3 and 10.
  UnlockDayMax = NoDayLimit;
  const std::size_t dash = UnlockDayRange.find('-');
  if (dash != std::string::npos && UnlockDayRange.find('-', dash + 1) == std::string::npos) {
    UnlockDayMin = Lib::StringToInt(std::string_view(UnlockDayRange).substr(0, dash));
    UnlockDayMax = Lib::StringToInt(std::string_view(UnlockDayRange).substr(dash + 1));
  } else {
    UnlockDayMin = Lib::StringToInt(UnlockDayRange);
  }
}

std::string P::TypeName() const {
  if (TypeId >= 0 && TypeId < static_cast<int>(listStyQuestType.size())) {
    return StringData::Get(listStyQuestType[static_cast<std::size_t>(TypeId)]);
  }
  engine::Log::Error("TypeName: invalid quest TypeId = " + std::to_string(TypeId));
  return StringData::Get(Str::DUMMY_TEXT);
}

std::string P::Name() const { return StringData::Get(strName); }
std::string P::RequesterName() const { return StringData::Get(strRequesterName); }

// Both ends count: with "3-10" the quest is open on day 3 and on day 10, but not on day 11.
bool P::IsUnlock(int day, int /*level*/) const { return UnlockDayMin <= day && day <= UnlockDayMax; }

// A later kind replaces an earlier one, so a material name wins over equipment and equipment over
// an item. An id that is not found leaves the name found before it.
std::string P::GetItemName(int itemId, int equipId, int materialId) {
  std::string name;
  // The existence test is needed because GetItemData answers an unknown id with the first row,
  // which would show the wrong item's name. Materials need the same test; equipment does not, as
  // its lookup gives null.
  if (itemId != -1 && ItemData::GetInstance().IsExistItemId(itemId)) {
    name = ItemData::GetInstance().GetItemData(itemId)->Name();
  }
  if (equipId != -1) {
    if (const auto* equip = EquipData::GetInstance().GetItemData(equipId)) name = equip->Material() + equip->Name();
  }
  if (materialId != -1 && MaterialData::GetInstance().Exists(materialId)) {
    name = MaterialData::GetInstance().GetMaterialData(materialId)->Name();
  }
  return name;
}

std::string P::NameKeyItem() const {
  return Type() == QuestType::Collection ? GetItemName(KeyItemId, KeyEquipId, KeyMaterialId) : std::string();
}

// Stone wins over coins, and coins win over equipment or an item. The -1 stands for the material,
// which a reward row has no column for.
std::string P::NameRewardItem() const {
  std::string name = GetItemName(RewardItemId, RewardEquipId, -1);
  if (RewardGold > 0) name = StringData::Get(Str::QWC_COIN);
  if (RewardStone > 0) name = StringData::Get(Str::QWC_STONE);
  return name;
}

std::string P::NameMonster() const {
  // FindItemData rather than GetItemData, since the latter would name the first monster for an
  // unknown id.
  const auto* monster = KeyMonsterId == -1 ? nullptr : MonsterDataTable::GetInstance().FindItemData(KeyMonsterId);
  return monster != nullptr ? monster->Name() : std::string();
}

std::string P::NameCharacter() const {
  const auto* chara = KeyCharId == -1 ? nullptr : CharacterData::GetInstance().GetCharacterByIndex(KeyCharId);
  return chara != nullptr ? chara->Name() : std::string();
}

namespace {

void ReplaceAll(std::string& text, std::string_view key, const std::string& value) {
  std::size_t at = 0;
  while ((at = text.find(key, at)) != std::string::npos) {
    text.replace(at, key.size(), value);
    // Continues behind the inserted text. Without this step, a value that contains its own key
    // would be replaced again without end.
    at += value.size();
  }
}

}  // namespace

// Shared by the long and the short description, which differ only in the format passed in. Key
// item, key amount, monster and character share one colour. A placeholder whose name is not found
// is still replaced, with an empty name, so no raw "{stage}" is left in the text.
std::string P::FormatDesc(Str format, const engine::Color& colorKeyItem, const engine::Color& colorStage,
                          const engine::Color& colorItem, const engine::Color& colorAmount) const {
  std::string text = StringData::Get(format);
  const auto* stage = DungeonData::GetInstance().GetData(StageId);
  ReplaceAll(text, "{item}", Lib::GetStringWithColorTag(NameKeyItem(), colorKeyItem));
  ReplaceAll(text, "{stage}", Lib::GetStringWithColorTag(stage != nullptr ? stage->Name() : "", colorStage));
  ReplaceAll(text, "{reward}", Lib::GetStringWithColorTag(NameRewardItem(), colorItem));
  ReplaceAll(text, "{amount}", Lib::GetStringWithColorTag(std::to_string(RewardAmount), colorAmount));
  ReplaceAll(text, "{keyamount}", Lib::GetStringWithColorTag(std::to_string(KeyAmount), colorKeyItem));
  ReplaceAll(text, "{monster}", Lib::GetStringWithColorTag(NameMonster(), colorKeyItem));
  ReplaceAll(text, "{character}", Lib::GetStringWithColorTag(NameCharacter(), colorKeyItem));
  return text;
}

std::string P::GetDesc(const engine::Color& colorKeyItem, const engine::Color& colorStage,
                       const engine::Color& colorItem, const engine::Color& colorAmount) const {
  return FormatDesc(strDescFormat, colorKeyItem, colorStage, colorItem, colorAmount);
}

std::string P::GetDescShort(const engine::Color& colorKeyItem, const engine::Color& colorStage,
                            const engine::Color& colorItem, const engine::Color& colorAmount) const {
  return FormatDesc(strDescShortFormat, colorKeyItem, colorStage, colorItem, colorAmount);
}

// The order of the tests matters: a character quest shows its soul transfer text whatever its
// reward columns say, and stone is tested before coins, as in NameRewardItem. With RewardStone 0
// and RewardGold 500 the coin format gets 500; RewardAmount counts only for items and equipment.
std::string P::RewardDesc() const {
  if (IsCharacterQuest()) return StringData::Get(Str::QWC_SOUL_TRANSFER);
  const std::string reward = NameRewardItem();
  if (reward.empty()) return StringData::Get(Str::QWC_REWARD_NONE);
  if (RewardStone > 0) {
    return StringData::Format(Str::QWC_REWARD_FMT_STONE, StringData::Get(Str::QWC_STONE), RewardStone);
  }
  if (RewardGold <= 0) return StringData::Format(Str::QWC_REWARD_ITEM_FMT, reward, RewardAmount);
  return StringData::Format(Str::QWC_REWARD_FMT_COIN, StringData::Get(Str::QWC_COIN), RewardGold);
}

std::string P::GetClearText() const { return StringData::Format(Str::QUEST_CLEAR_NORMALFMT, Name()); }

const std::vector<TableColumn<P>>& P::Columns() {
  static const std::vector<TableColumn<P>> columns = {
      Col("Id", &P::Id),
      Col("Level", &P::Level),
      Col("NameStrId", &P::NameStrId),
      Col("RequesterTypeId", &P::RequesterTypeId),
      Col("RequesterId", &P::RequesterId),
      Col("TypeId", &P::TypeId),
      Col("DescFormatStrId", &P::DescFormatStrId),
      Col("StageId", &P::StageId),
      Col("DescShort", &P::DescShort),
      Col("KeyItemId", &P::KeyItemId),
      Col("KeyEquipId", &P::KeyEquipId),
      Col("KeyMaterialId", &P::KeyMaterialId),
      Col("KeyMonsterId", &P::KeyMonsterId),
      Col("KeyAmount", &P::KeyAmount),
      Col("KeyCharId", &P::KeyCharId),
      Col("KeyInfoId", &P::KeyInfoId, ColumnNeed::Optional),
      Col("RewardItemId", &P::RewardItemId),
      Col("RewardEquipId", &P::RewardEquipId),
      Col("RewardAmount", &P::RewardAmount),
      Col("RewardGold", &P::RewardGold),
      Col("RewardStone", &P::RewardStone),
      Col("CharaQuestClearLabel", &P::CharaQuestClearLabel),
      ColWith<P>("UnlockDayRange",
                 [](P& rec, std::string_view text, std::string& reason) {
                   // The range is read here only to reject a bad cell while the table loads. Both
                   // numbers are dropped and the trimmed text is kept, which InitString parses
                   // again.
                   int min = 0;
                   int max = 0;
                   if (!TableValue::ReadDayRange(text, min, max, reason)) return false;
                   rec.UnlockDayRange = std::string(TableValue::Trim(text));
                   return true;
                 }),
      Col("UnlockLevel", &P::UnlockLevel),
  };
  return columns;
}
