// A scenario table: the whole input is its CSV text. The content checker must report, never fault,
// whatever the rows hold; the interpreter, played from the opening, from row 0 and from the first label
// with every wait answered at once and the choices pressed in turn, must always hand back control. The
// dungeon's scene interpreter, from the first label as a boss scene with its choices pressed in turn,
// must end its scene at most once, and the boss scene check must walk it without fault.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Platform.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/ContentReport.h"
#include "game/core/PlayerData.h"
#include "game/core/PrefsStore.h"
#include "game/core/ShopItemGrid.h"
#include "game/data/ScenarioData.h"
#include "game/dungeon/DungeonManager.h"
#include "game/dungeon/DungeonSceneHost.h"
#include "game/dungeon/DungeonScenarioManager.h"
#include "game/town/ScenarioCheck.h"
#include "game/town/ScenarioHost.h"
#include "game/town/ScenarioManager.h"

namespace {

constexpr int kSteps = 24;
constexpr int kRowsPerChain = 50;  // a stored value writes the save file: keep loops short

// A screen that keeps every callback for the driver, which runs them one by one.
class FuzzHost : public ScenarioHost {
 public:
  void SetMessage(const std::string&) override {}
  void SetSelectionText(const std::string&, int index, bool) override {
    FUZZ_CHECK(index >= 0 && index < 4, "a choice slot outside 0..3");
  }
  void ClearSelection() override {}
  void EnableSelection() override {}
  void SetCharaImage(const std::string&) override {}
  void SetBGImage(const std::string&) override {}
  void FadeScreen(bool, std::function<void()> action) override { pending.push_back(std::move(action)); }
  void MovePlace(TownData::Place, bool, bool, std::function<void()> arrived) override {
    pending.push_back(std::move(arrived));
  }
  void UpdateStatus() override {}
  void EnableBottomButtons(bool) override {}
  void PlayBGM(const std::string&) override {}
  void PlaySE(const std::string&) override {}
  void Delay(float, std::function<void()> action) override { pending.push_back(std::move(action)); }
  void AskYesNo(const std::string&, std::function<void(bool)> answer) override {
    const bool yes = (++asked % 2) == 1;
    pending.push_back([answer = std::move(answer), yes] { answer(yes); });
  }
  void InnRest(int, int, bool) override { pending.push_back([this] { manager->BackPlaceForDialog(); }); }
  void WarpToTown() override { pending.push_back([this] { manager->RestoreScenario(); }); }
  void OpenServiceWindow(ServiceWindow window, const std::string& ids, bool) override {
    const ShopItemGrid grid = ShopItemGrid::Parse(ids);  // the shop windows read the list so
    FUZZ_CHECK(grid.GroupMax() >= 1 && grid.Width() <= ShopItemGrid::MaxWidth, "a shop list outside its grid");
    const bool isDialog = window == ServiceWindow::WeaponStore || window == ServiceWindow::WeaponStorage;
    pending.push_back([this, isDialog] {
      if (isDialog) {
        manager->BackPlaceForDialog();
      } else {
        manager->BackPlace();
      }
    });
  }
  void SetEnableBottomEquipOnly() override {}
  void ShowOk(const std::string&, std::function<void()> closed) override {
    if (closed) pending.push_back(std::move(closed));
  }
  void FadeScreenOver(bool, float, std::function<void()> action) override { pending.push_back(std::move(action)); }
  void SetInputDisable(bool) override {}
  void UpdateBGImage() override {}
  void ClearMessage() override {}
  void RestartBGM() override {}
  void StartEnding() override {}
  bool StartScenarioBattle(int, int) override {
    pending.push_back([this] { manager->RestoreScenario(); });
    return true;
  }

  ScenarioManager* manager = nullptr;
  std::vector<std::function<void()>> pending;
  int asked = 0;
};

void Play(const ScenarioData& script, const std::string& label) {
  FuzzHost host;
  ScenarioManager manager(host, PlayerData::GetInstance(), &script);
  manager.maxRowsPerChain = kRowsPerChain;
  host.manager = &manager;
  manager.JumpScenario(label);
  for (int step = 0; step < kSteps; ++step) {
    if (!host.pending.empty()) {
      auto next = std::move(host.pending.front());
      host.pending.erase(host.pending.begin());
      next();
    } else {
      manager.SelectJump(step % ScenarioManager::MaxSelection);
    }
  }
}

class FuzzSceneHost : public DungeonSceneHost {
 public:
  void SetVisible(bool) override {}
  void SetMessage(const std::string&) override {}
  void SetCharaImage(const std::string&) override {}
  void SetChoice(int index, const std::string&, bool) override {
    FUZZ_CHECK(index >= 0 && index < DungeonScenarioManager::ButtonCount, "a scene's button outside 0..1");
  }
  void ClearChoices() override {}
  void EnableChoices() override {}
  void UpdateStatus() override {}
  void PlayBGM(const std::string&) override {}
};

void PlayScene(const ScenarioData& script, const std::string& label) {
  FuzzSceneHost host;
  DungeonScenarioManager scene(host, PlayerData::GetInstance(), &script);
  scene.maxRowsPerChain = kRowsPerChain;
  int ended = 0;
  scene.StartScenario(label, [&ended] { ++ended; });
  for (int step = 0; step < kSteps && scene.IsRunning(); ++step) scene.OnClickSelection(step % 2);
  FUZZ_CHECK(ended <= 1, "a scene's end action ran twice");
  FUZZ_CHECK(scene.IsRunning() || ended == 1, "a scene stopped without its end action");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallGame();
  // Scripts store values, and every stored value syncs the save file: a folder in memory keeps that
  // cheap where there is one.
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec)) {
    // Never destroyed: the folder is removed at exit, after static destructors may have run.
    static const std::string* dir = [] {
      auto* pattern = new std::string("/dev/shm/morvantis-fuzz-scenario-XXXXXX");
      if (mkdtemp(pattern->data()) == nullptr) {
        *pattern = fuzz::DataDir();
        return pattern;
      }
      std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(*dir, ignored);
      });
      return pattern;
    }();
    engine::Platform::SetDataDir(*dir);
    PrefsStore::Reopen();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto script = ScenarioData::FromText(fuzz::AsText(data, size), "ScenarioData.csv");
  ContentReport report;
  ScenarioCheck::CheckScript(*script, report);

  // Every input starts from a new game.
  PrefsStore::DeleteAll();
  PlayerData::ResetInstance();
  DungeonManager::ResetInstance();
  Play(*script, "Opening");
  Play(*script, script->Max() > 0 ? script->Row(0)->Name : "");
  for (const auto& row : script->List()) {
    if (!row.Name.empty()) {
      Play(*script, row.Name);
      PlayScene(*script, row.Name);
      Entity_DungeonEvent::Param floor;
      floor.BossScenarioLabelStart = row.Name;
      ScenarioCheck::CheckBossScenes(*script, {floor}, "DungeonEvent.csv", {2}, report);
      break;
    }
  }
  return 0;
}
