// Saved dungeon floors: the input's lines are what the save store holds for one dungeon (the area list,
// then optionally the mapping list, the marker and the previous area), restored as a resumed game does.
// A restored layout must save back as the text it was restored from, and the walks over its links
// (distance, marker, event re-arming) must end.
#include <charconv>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/core/PrefsStore.h"
#include "game/dungeon/DungeonAreaManager.h"

namespace {
constexpr int kDungeon = 2;  // a shipped dungeon of four floors

int IntOr(std::string_view text, int fallback) {
  int value = fallback;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest = fuzz::AsText(data, size);
  const std::string_view areas = fuzz::FirstLine(rest, rest);
  const std::string_view mapping = fuzz::FirstLine(rest, rest);
  const int marker = IntOr(fuzz::FirstLine(rest, rest), -1);
  const int old = IntOr(fuzz::FirstLine(rest, rest), -1);
  using M = DungeonAreaManager;
  PrefsStore::SetString(M::GetKey(M::KEY_LIST_AREA, kDungeon), areas);
  PrefsStore::SetString(M::GetKey(M::KEY_MAPPING_AREA, kDungeon), mapping);
  PrefsStore::SetInt(M::GetKey(M::KEY_MARKER_INDEX, kDungeon), marker);
  PrefsStore::SetInt(M::GetKey(M::KEY_OLD_AREA_INDEX, kDungeon), old);

  M& manager = M::GetInstance();
  if (manager.Load(kDungeon)) {
    const std::string saved = manager.GetSaveText();
    for (const auto& area : manager.ListDungeonArea()) {
      manager.GetMeter(area->Index);
      manager.GetMarkerIcon(area->Index);
      manager.IsMappingArea(area->Index);
    }
    for (int floor = 0; floor < manager.MaxFloor(); ++floor) manager.SetMarkerFrontOfGoalArea(floor);
    manager.ResetDungeonEvent();
    FUZZ_CHECK(manager.LoadAreaList(saved, manager.MaxFloor()), "a restored floor does not read back");
    FUZZ_CHECK(manager.GetSaveText() == saved, "a restored floor saves back different");
  }
  manager.Clear();
  return 0;
}
