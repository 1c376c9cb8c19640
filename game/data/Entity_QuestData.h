#pragma once
#include <array>
#include <string>
#include <vector>

#include "Str.h"
#include "engine/Color.h"
#include "game/data/TableReader.h"

// Table QuestData: one quest.
struct Entity_QuestData {
  enum class RequesterType : int { Bar = 0, PlayableCharacter = 1 };

  struct Param {
    enum class QuestType : int { Collection = 0, Examination = 1, Search = 2, Information = 3 };
    static constexpr int NoDayLimit = 99999;

    int Id = 0;
    int Level = 0;
    std::string NameStrId;      // Str name of the quest name
    int RequesterTypeId = 0;    // RequesterType
    std::string RequesterId;    // bar quest: Str name of the requester; character quest: the character id
    int TypeId = 0;             // QuestType
    std::string DescFormatStrId;
    int StageId = -1;           // dungeon id
    std::string DescShort;      // Str name of the short description format
    int KeyItemId = -1, KeyEquipId = -1, KeyMaterialId = -1;
    int KeyMonsterId = -1;
    int KeyAmount = 0;
    int KeyCharId = -1;
    int KeyInfoId = -1;
    int RewardItemId = -1, RewardEquipId = -1;
    int RewardAmount = 0;
    int RewardGold = 0;
    int RewardStone = 0;
    std::string CharaQuestClearLabel;
    std::string UnlockDayRange;  // "<min>-<max>" or "<min>"
    int UnlockLevel = 0;
    // Filled by InitString at load time.
    Str strRequesterName = Str::DUMMY_TEXT;
    Str strName = Str::DUMMY_TEXT;
    Str strDescFormat = Str::DUMMY_TEXT;
    Str strDescShortFormat = Str::DUMMY_TEXT;
    int UnlockDayMin = 0;
    int UnlockDayMax = NoDayLimit;
    int countKeyAmount = 0;  // progress, persisted by the quest manager

    static const std::array<Str, 4> listStyQuestType;

    void InitString();
    int CountKeyAmount() const { return countKeyAmount; }
    void SetCountKeyAmount(int count) { countKeyAmount = count; }
    bool AddKeyAmount(int count) {
      countKeyAmount += count;
      return IsCompleteKeyAmount();
    }
    bool IsCompleteKeyAmount() const { return countKeyAmount >= KeyAmount; }
    QuestType Type() const { return static_cast<QuestType>(TypeId); }
    std::string TypeName() const;  // a TypeId outside 0..3 gives the dummy text with a log
    RequesterType GetRequesterType() const { return static_cast<RequesterType>(RequesterTypeId); }
    bool IsBarQuest() const { return RequesterTypeId == 0; }
    bool IsCharacterQuest() const { return RequesterTypeId == 1; }
    int RequestCharacterId() const;  // -1 when RequesterId is no number
    std::string Name() const;
    std::string RequesterName() const;
    bool IsUnlock(int day, int level) const;

    // Names of what the quest is about; an id that names nothing gives the empty name.
    static std::string GetItemName(int itemId, int equipId, int materialId);
    std::string NameKeyItem() const;
    std::string NameRewardItem() const;
    std::string NameMonster() const;
    std::string NameCharacter() const;
    std::string GetDesc(const engine::Color& colorKeyItem, const engine::Color& colorStage,
                        const engine::Color& colorItem, const engine::Color& colorAmount) const;
    std::string GetDescShort(const engine::Color& colorKeyItem, const engine::Color& colorStage,
                             const engine::Color& colorItem, const engine::Color& colorAmount) const;
    std::string RewardDesc() const;
    std::string GetClearText() const;
    // The treasure display kind of the reward: 6 equipment, 5 item, 0 anything else (the treasure
    // event's EquipReplace, ItemReplace and Normal).
    int GetRewardItemType() const { return RewardEquipId != -1 ? 6 : (RewardItemId != -1 ? 5 : 0); }

    static const std::vector<TableColumn<Param>>& Columns();

   private:
    std::string FormatDesc(Str format, const engine::Color& colorKeyItem, const engine::Color& colorStage,
                           const engine::Color& colorItem, const engine::Color& colorAmount) const;
  };
};
