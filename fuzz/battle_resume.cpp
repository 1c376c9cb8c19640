// A game closed in a battle and started again: the input is the saved battle as "key=value" lines (the
// battle's keys without the play-mode prefix), saved with a player standing at the start of the Mossy
// Cellar. The town screen is built, resumes into the dungeon and the battle, and is played for a few
// seconds with presses of the turn-end button. Whatever the save says, the battle that runs is a sound
// one, and the player ends in the dungeon or in town as the screen says.
#include <memory>
#include <string>

#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "fuzz/FuzzSupport.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/HeatGaugeManager.h"
#include "game/core/PlayerData.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/dungeon/DungeonAreaManager.h"
#include "game/dungeon/DungeonController.h"

namespace {

void Play(double seconds) {
  for (double t = 0; t < seconds; t += 1.0 / 30.0) engine::SceneManager::Get().Step(1.0 / 30.0);
}

void CheckBattle() {
  const BattleEvent* battle = BattleEvent::GetInstance();
  FUZZ_CHECK(battle != nullptr, "the town screen has no battle");
  if (!battle->IsInBattle()) return;
  // The list is empty for a moment after the last monster ran away, until the battle's end; never in a
  // player's turn.
  FUZZ_CHECK(battle->GetMonsterCount() <= 3, "a battle of more than 3 monsters");
  FUZZ_CHECK(!battle->CanEndTurn() || battle->GetMonsterCount() >= 1, "a player's turn without monsters");
  for (int i = 0; i < battle->GetMonsterCount(); ++i) {
    const auto& m = battle->GetMonsterInfo(i)->data;
    FUZZ_CHECK(m.MonsterHp >= 0 && m.MonsterHp <= m.HpMax, "a monster's HP outside 0..maximum");
    FUZZ_CHECK(m.MaxTurn() >= 1 && m.MaxTurn() <= 7, "a monster's turn length outside 1..7");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PrefsStore::DeleteAll();
  engine::Random::Install(std::make_unique<engine::SeededRandom>(1));  // the same input plays the same
  SettingData::SetPlayMode(SettingData::Mode::Story);
  std::string_view rest = fuzz::AsText(data, size);
  while (!rest.empty()) {
    const std::string_view line = fuzz::FirstLine(rest, rest);
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    PrefsStore::SetString(SettingData::GetKey(line.substr(0, eq)), line.substr(eq + 1));
  }
  PlayerData::ResetInstance();
  DungeonAreaManager::ResetInstance();
  PlayerData& player = PlayerData::GetInstance();
  player.isInDungeon = true;
  player.dungeonId = 1;
  player.dungeonAreaIndex = 0;
  player.SetIsShownFirstDungeonPopup(true);
  player.Save(false);
  PlayerData::ResetInstance();  // the new start reads what was saved

  auto& scenes = engine::SceneManager::Get();
  scenes.LoadScene("Town");
  scenes.ApplyPendingLoad();
  Play(2.0);
  CheckBattle();
  for (int press = 0; press < 3; ++press) {
    if (HeatGaugeManager* gauge = HeatGaugeManager::GetInstance()) gauge->OnClickHeatButton();
    Play(6.0);
    CheckBattle();
  }
  const DungeonController* dungeon = DungeonController::GetInstance();
  FUZZ_CHECK(dungeon != nullptr, "the town screen has no dungeon controller");
  FUZZ_CHECK(PlayerData::GetInstance().IsInDungeon() == dungeon->IsInDungeon(),
             "the saved position disagrees with the screen");
  scenes.Unload();
  return 0;
}
