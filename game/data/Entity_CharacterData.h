#pragma once
#include <array>
#include <string>
#include <vector>

#include "Str.h"
#include "game/data/TableReader.h"

// Table CharacterData: one character, playable or not.
struct Entity_CharacterData {
  struct Param {
    static constexpr int DefaultCharacterId = 50;  // always counts as unlocked

    int Id = 0;
    bool IsNPC = false;
    bool IsDLC = false;
    std::string ImagePath;
    std::string FacePath;
    std::string JumpName;  // scenario label of the character's scenes; also a name for finders
    // Names of Str ids, resolved by InitString.
    std::string NameId;
    std::string SecondNameId;
    std::string FirstLookNameId;
    std::string DescriptionId;
    std::string JobId;
    Str nameStringId = Str::DUMMY_TEXT;
    Str secondNameStringId = Str::DUMMY_TEXT;
    Str firstLookNameStringId = Str::DUMMY_TEXT;
    Str descriptionStringId = Str::DUMMY_TEXT;
    Str jobNameStringId = Str::DUMMY_TEXT;
    int GrowType = 0;  // PlayerData.GrowType: 0 none, 1..5 the growth curves
    int VIT = 0, STR = 0, INT = 0, AGI = 0, DEX = 0, MEN = 0;
    int growVIT = 0, growSTR = 0, growINT = 0, growAGI = 0, growDEX = 0, growMEN = 0;
    int percentPhysicalCard = 0;
    int percentMagicCard = 0;
    int charSkillId = -1;
    bool Street = false;
    bool BackStreet = false;
    bool Bar = false;
    std::array<bool, 24> Hours{};
    std::array<bool, 30> Days{};
    // Changed at run time and persisted by the character manager.
    int friendship = 0;
    bool isUnlock = false;

    void InitString();
    std::string Name() const;
    std::string SecondName() const;
    std::string FirstLookName() const;
    std::string JobName() const;
    std::string Description() const;
    std::string BarName() const { return friendship != 0 ? Name() : FirstLookName(); }
    std::string ImagePathLarge() const;
    std::string ImagePathFace() const;
    bool IsUnlockedCharacter() const { return isUnlock || Id == DefaultCharacterId; }
    bool IsStreet() const { return Street; }
    bool IsBackStreet() const { return BackStreet; }
    bool IsBar() const { return Bar; }

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
