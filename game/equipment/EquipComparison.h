#pragma once
#include "game/equipment/EquipManager.h"

// What the equipment window compares for the selected piece: the equipment totals (physical and magical
// attack and defence of every equipped piece) and the evasion rate now and after equipping it, and the
// hands' weight check. For a piece that is worn, "now" is without it and "after" with it, so the numbers
// show what the piece gives. Plain numbers from the manager and the player; nothing changes.
//
// After equipping: the piece in the slot it goes to leaves, a two-handed weapon also takes the off hand
// away, and an off-hand piece a two-handed weapon. The weight check (weapons and off-hand pieces) holds
// the load of the hands against STR: a main weapon with the off hand's piece, a two-handed weapon alone,
// an off-hand piece with the weapon unless that is two-handed. A two-handed weapon that would push both
// hands' pieces out also needs a free bag place.
class EquipComparison {
 public:
  using EquipType = EquipManager::EquipType;
  enum class Place { Equipped, Bag, Elsewhere };  // Elsewhere: a shop's or the storage's piece

  struct Totals {
    int atk = 0, mag = 0, def = 0, mdef = 0;
    float evasion = 0;  // percent points, as the status shows it
  };
  struct Result {
    Totals now, after;
    EquipType slot = EquipType::Max;  // the slot compared with (Max: none)
    bool hasWeightLine = false;       // weapons and off-hand pieces
    float excess = 0;                 // the load over STR; 0 when the hands can carry it
    bool needsBagPlace = false;       // a two-handed weapon with both hands full and no bag place
    bool isCanEquip = false;          // the window's isCanEquipSelectItem
  };

  // piece: the selected piece; equippedSlot: its slot when place is Equipped.
  static Result Compare(const EquipManager& equip, const EquipItemInfo& piece, Place place,
                        EquipType equippedSlot = EquipType::Max);
  // The evasion rate with an agility change and a total weight (PlayerStatus's formula).
  static float Evasion(int equipAgi, float totalWeight);
};
