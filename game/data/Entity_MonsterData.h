#pragma once
#include <string>
#include <vector>

#include "game/data/TableReader.h"

// Table MonsterData: one monster kind, and also a monster in a running battle (battles work on copies
// made with CreateCopy, so the table rows keep their sheet values).
struct Entity_MonsterData {
  struct Param {
    enum class SizeType : int { S = 1, M = 2, L = 3 };
    enum class AttrType : int { None = 0, Ice = 1, Fire = 2, Light = 3, Dark = 4, Dragon = 5 };
    static constexpr int MaxTurnCap = 7;

    int MonsterID = 0;
    std::string MonsterImage;
    std::string MonsterName;
    int MonsterSize = 1;  // SizeType
    int MonsterAtt = 0;   // AttrType
    int MonsterHp = 0;    // in a battle copy: the current hit points
    int MonsterAtk = 0;
    int MonsterDef = 0;
    int MonsterMag = 0;
    int MonsterAgi = 0;
    int ActRate01 = 0, ActRate02 = 0, ActRate03 = 0, ActRate04 = 0, ActRate05 = 0;
    int ActRate06 = 0, ActRate07 = 0, ActRate08 = 0, ActRate09 = 0, ActRate10 = 0;
    int MonsterGold = 0;
    int MonsterExp = 0;
    int DropItemId = -1;
    int DropItemRate = 0;
    int DropEquipId = -1;
    int DropEquipRate = 0;
    int DropMaterialId = -1;
    int DropMaterialRate = 0;
    int DropCrystalRate = 0;
    std::string MonsterNameEn;
    int TurnCountMax = 0;  // turns needed before acting; reset for each battle
    // Battle fields of a copy.
    int TurnCount = 0;
    int TurnPlus = 0;
    int HpMax = 0;
    float DownDefPercent = 0.0f;
    int DropItemRandomPercent = 0;

    const std::string& Name() const;
    SizeType Size() const { return static_cast<SizeType>(MonsterSize); }
    AttrType Attr() const { return static_cast<AttrType>(MonsterAtt); }
    int ActRate(int index) const;  // 1..10, 0 outside

    // A battle copy: the sheet values, a fresh drop roll, HpMax = MonsterHp, counters at 0.
    Param CreateCopy() const;
    int DefCalced() const;
    void AddDownDefPercent(float percent);
    void AddDamage(int damage);
    int AddHp(int plus);  // the amount actually gained
    bool IsDead() const { return MonsterHp <= 0; }
    bool IsHpFull() const { return HpMax == MonsterHp; }
    int MaxTurn() const { return TurnCountMax + TurnPlus; }
    void InitMaxTurn(int turn);
    void AddTurn();
    bool IsMyTurn() const { return MonsterHp > 0 && TurnCount >= MaxTurn(); }
    void SetMyTurn() { TurnCount = MaxTurn(); }
    void ResetTurn() {
      TurnCount = 0;
      TurnPlus = 0;
    }
    int AddMaxTurn(int turn);  // delays the monster; the turns actually added

    // At most one drop holds; the bands are cumulative in column order.
    bool IsHaveDropItem() const;
    bool IsHaveDropEquip() const;
    bool IsHaveDropMaterial() const;
    bool IsHaveDropCrystal() const;
    bool IsHaveDropTreasure() const;

    static AttrType GetWeakAttrType(AttrType monsterAttr) { return monsterAttr; }
    bool IsEffectiveAttackType(AttrType type) const {
      return Attr() != AttrType::None && Attr() == type;
    }

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
