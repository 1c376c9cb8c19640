/*
 * Describes one kind of consumable item as a table row. Effect and target are stored as integers
 * and read through Type and Target, which cast without a range check.
 */
#pragma once
#include <string>
#include <vector>

#include "game/data/TableReader.h"

// Table ItemData: one consumable item kind.
struct Entity_ItemData {
  struct Param {
    // Values start at 1, so a record left at the default ItemType of 0 matches no effect. The
    // table stores these numbers, so existing ones must keep their meaning.
    enum class EffectType : int {
      Healing = 1, Damage = 2, Antidote = 3, RecoverStone = 4, CurseCancelation = 5, Escape = 6,
      Blinding = 7, LevelUp = 8, CompleteRecovery = 9, RandomBox = 10, LevelUpCard = 11,
      PowerUpPhyAtk = 12, PowerUpEvasionRate = 13, ProtectCurseDead = 14, WitchEye = 15,
      WarpStone = 16, PowerUpHpMax = 17, RecoverStamina = 18, BossWeakning = 19, GrowthPointUp = 20
    };
    // Here 0 is a real value: a record without a set target aims at all enemies.
    enum class TargetType : int { EnemyAll = 0, Player = 1, PlayerInBattle = 2, EnemyRandom = 3 };

    int ItemID = 0;
    std::string ItemImage;
    std::string ItemName;
    int ItemRare = 0;
    int ItemType = 0;    // EffectType
    int ItemTarget = 0;  // TargetType
    int ItemAtt = 0;     // attribute of a damage item, compared with a monster's MonsterAtt
    int EffectVolume = 0;
    int ItemPrice = 0;
    std::string EffectPath;
    std::string ItemComment1, ItemComment2;
    std::string ItemNameEn, ItemComment1En, ItemComment2En;

    const std::string& Name() const;
    const std::string& Comment1() const;
    const std::string& Comment2() const;
    std::string ImagePath() const;
    // Rounded down: a price of 12 sells for 2.
    int SellPrice() const { return ItemPrice / 5; }
    EffectType Type() const { return static_cast<EffectType>(ItemType); }
    TargetType Target() const { return static_cast<TargetType>(ItemTarget); }

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
