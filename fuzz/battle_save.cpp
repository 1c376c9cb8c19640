// A saved battle: "key=value" lines, the keys of the battle's saved form without the play-mode prefix
// (as BattleSaveData::ToText writes them). Read against the shipped monsters: whatever the text says, the
// battle read is one the battle can fight (known monsters only, at most three, HP within its maximum,
// turn lengths 1 to 7, indices inside the list, a won find only after a battle and with known ids), and it saves and reads back as itself without a repair.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/battle/BattleSaveData.h"
#include "game/battle/MonsterChoice.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const BattleSaveData::Loaded loaded =
      BattleSaveData::ReadText(fuzz::AsText(data, size), MonsterChoice::TableLookup, 30.0f);
  const BattleState& state = loaded.state;
  FUZZ_CHECK(state.GetMonsterCount() <= BattleState::MaxMonsters, "more than three monsters");
  FUZZ_CHECK(!loaded.isInBattle || state.GetMonsterCount() > 0, "a battle without monsters is resumed");
  FUZZ_CHECK(state.IsInBattle == loaded.isInBattle, "the state and the answer disagree");
  FUZZ_CHECK(state.lastDeadMonsterIndex >= -1 && state.lastDeadMonsterIndex < state.GetMonsterCount(),
             "the last destroyed monster is outside the list");
  for (int i = 0; i < state.GetMonsterCount(); ++i) {
    const auto& m = state.listMonsterInfo[static_cast<std::size_t>(i)].data;
    const Entity_MonsterData::Param* record = MonsterChoice::TableLookup(m.MonsterID);
    FUZZ_CHECK(record != nullptr && record->MonsterID == m.MonsterID, "a monster without its record");
    FUZZ_CHECK(state.listMonsterInfo[static_cast<std::size_t>(i)].slot == i, "a slot out of order");
    FUZZ_CHECK(m.HpMax >= 1 && m.MonsterHp >= 0 && m.MonsterHp <= m.HpMax, "HP outside 0..maximum");
    FUZZ_CHECK(m.TurnCountMax >= 1 && m.MaxTurn() <= 7 && m.TurnPlus >= 0, "a turn length outside 1..7");
    FUZZ_CHECK(m.TurnCount >= 0 && m.TurnCount <= m.MaxTurn(), "a turn count outside its length");
    FUZZ_CHECK(m.DownDefPercent >= 0.0f && m.DownDefPercent <= 1.0f, "a defence cut outside 0..1");
    FUZZ_CHECK(m.DropItemRandomPercent >= 0 && m.DropItemRandomPercent <= 99, "a drop roll outside 0..99");
    FUZZ_CHECK(m.MonsterAtk >= 0 && m.MonsterDef >= 0 && m.MonsterMag >= 0 && m.MonsterAgi >= 0, "a negative stat");
  }
  FUZZ_CHECK(state.getGold >= 0 && state.getExp >= 0, "negative totals");
  for (int counter : {state.countUsePhysicalCardLv, state.countUseMagicCardLv, state.countUseSkillCardLv}) {
    FUZZ_CHECK(counter >= 0 && counter <= 9, "a special-card counter outside 0..9");
  }
  // A won find waits only after a battle, of a known kind, with an id and the record of its monster.
  const TreasureRules::DropFind& drop = state.pendingDrop;
  if (!drop.IsNone()) {
    FUZZ_CHECK(!loaded.isInBattle, "a won find while a battle runs");
    FUZZ_CHECK(drop.id >= 0 && MonsterChoice::TableLookup(drop.monsterId) != nullptr, "a won find without its ids");
    FUZZ_CHECK(TreasureRules::ParseDrop(TreasureRules::DropText(drop), nullptr) == drop, "a won find reads back as another");
  }
  // What was read is clean: it writes and reads back unchanged, with nothing to repair.
  const std::string text = BattleSaveData::ToText(state);
  const BattleSaveData::Loaded again = BattleSaveData::ReadText(text, MonsterChoice::TableLookup, 30.0f);
  FUZZ_CHECK(again.problems.empty(), "a battle read back needs repairs");
  FUZZ_CHECK(BattleSaveData::ToText(again.state) == text, "a battle read back is not itself");
  FUZZ_CHECK(again.isInBattle == loaded.isInBattle, "a battle read back changes whether it runs");
  return 0;
}
