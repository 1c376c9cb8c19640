// A game saved inside a dungeon and started again: the input's first lines are the saved position
// (dungeon id, area index, HP, then "1" for poisoned), the rest the floors of that dungeon as the save store
// holds them (area list, mapping list, marker, previous area). The town screen is built, resumes into the
// dungeon and is played for a few seconds with presses of the four command buttons and the marker. Whatever
// the save says, the player must end on an area of the dungeon or in town, and the saved position says which.
#include <charconv>
#include <string>

#include "engine/SceneManager.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/PlayerData.h"
#include "game/core/PrefsStore.h"
#include "game/dungeon/DungeonAreaManager.h"
#include "game/dungeon/DungeonController.h"

namespace {

int IntOr(std::string_view text, int fallback) {
  int value = fallback;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void Play(double seconds) {
  for (double t = 0; t < seconds; t += 1.0 / 30.0) engine::SceneManager::Get().Step(1.0 / 30.0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest = fuzz::AsText(data, size);
  const int dungeonId = IntOr(fuzz::FirstLine(rest, rest), 1);
  const int areaIndex = IntOr(fuzz::FirstLine(rest, rest), 0);
  const int hp = IntOr(fuzz::FirstLine(rest, rest), 30);
  const bool poisoned = fuzz::FirstLine(rest, rest) == "1";
  using M = DungeonAreaManager;
  PrefsStore::SetString(M::GetKey(M::KEY_LIST_AREA, dungeonId), fuzz::FirstLine(rest, rest));
  PrefsStore::SetString(M::GetKey(M::KEY_MAPPING_AREA, dungeonId), fuzz::FirstLine(rest, rest));
  PrefsStore::SetInt(M::GetKey(M::KEY_MARKER_INDEX, dungeonId), IntOr(fuzz::FirstLine(rest, rest), -1));
  PrefsStore::SetInt(M::GetKey(M::KEY_OLD_AREA_INDEX, dungeonId), IntOr(fuzz::FirstLine(rest, rest), -1));

  PlayerData::ResetInstance();
  DungeonAreaManager::ResetInstance();
  PlayerData& player = PlayerData::GetInstance();
  player.isInDungeon = true;
  player.dungeonId = dungeonId;
  player.dungeonAreaIndex = areaIndex;
  player.playerHp = hp;
  player.SetPoison(poisoned);
  player.SetIsShownFirstDungeonPopup(true);
  player.Save(false);
  PlayerData::ResetInstance();  // the new start reads what was saved

  auto& scenes = engine::SceneManager::Get();
  scenes.LoadScene("Town");
  scenes.ApplyPendingLoad();
  Play(2.0);
  for (int press = 0; press < 4; ++press) {
    if (DungeonController* dungeon = DungeonController::GetInstance()) dungeon->OnClickSelection(press);
    Play(1.5);
  }
  if (DungeonController* dungeon = DungeonController::GetInstance()) dungeon->OnClickMarkerButton();
  Play(4.0);

  const DungeonController* dungeon = DungeonController::GetInstance();
  FUZZ_CHECK(dungeon != nullptr, "the town screen has no dungeon controller");
  if (dungeon->IsInDungeon()) {
    const DungeonArea* here = dungeon->CurrentDungeonArea();
    FUZZ_CHECK(here != nullptr, "in a dungeon without an area");
    FUZZ_CHECK(M::GetInstance().GetArea(here->Index) == here, "standing on an area the dungeon does not hold");
    FUZZ_CHECK(PlayerData::GetInstance().dungeonAreaIndex == here->Index, "the saved area is not where the player stands");
  }
  FUZZ_CHECK(PlayerData::GetInstance().IsInDungeon() == dungeon->IsInDungeon(),
             "the saved position disagrees with the screen");
  scenes.Unload();
  return 0;
}
