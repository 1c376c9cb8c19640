#include "game/GameSetup.h"

#include <iostream>

#include "engine/BehaviourRegistry.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessRunner.h"
#include "game/PlayModeState.h"
#include "game/battle/BattleSetup.h"
#include "game/battle/TutorialManager.h"
#include "game/core/ContentReport.h"
#include "game/core/DebugCommands.h"
#include "game/core/PrefsStore.h"
#include "game/core/StartUp.h"
#include "game/core/StringCheck.h"
#include "game/core/StringData.h"
#include "game/core/StringLoad.h"
#include "game/core/TitleManager.h"
#include "game/data/TableCheck.h"
#include "game/dungeon/DungeonSetup.h"
#include "game/equipment/EquipCheck.h"
#include "game/equipment/EquipmentSetup.h"
#include "game/items/ItemCheck.h"
#include "game/items/ItemSetup.h"
#include "game/presentation/PictureCheck.h"
#include "game/presentation/PresentationSetup.h"
#include "game/presentation/SoundCheck.h"
#include "game/presentation/SoundManager.h"
#include "game/town/ScenarioCheck.h"
#include "game/town/TownSetup.h"

void GameSetup::Install() {
  auto& behaviours = engine::BehaviourRegistry::Get();
  behaviours.Register("TitleManager", [](engine::Node&, const nlohmann::json& params) {
    return std::make_unique<TitleManager>(params);
  });
  behaviours.Register<TutorialManager>("TutorialManager");
  behaviours.Register("StringLoad", [](engine::Node&, const nlohmann::json& params) {
    auto load = std::make_unique<StringLoad>();
    if (params.contains("stringIdName") && params["stringIdName"].is_string()) {
      load->stringIdName = params["stringIdName"].get<std::string>();
    }
    return load;
  });

  // A label's "textKey" names a Str id; its text follows the current language. Unknown names give none.
  engine::LayoutLoader::SetTextResolver([](std::string_view key) -> std::optional<std::string> {
    const auto str = StringData::FindStr(key);
    if (!str) return std::nullopt;
    return StringData::Get(*str);
  });

  auto& scenes = engine::SceneManager::Get();
  // Start-up runs once, before the first scene (the title) is built.
  StartUp::SetSoundPlayerStarter([] { SoundManager::GetInstance(); });
  TitleManager::RegisterDebugCommands();
  PlayModeState::Install();
  scenes.Register("Title", [](engine::Scene& scene) {
    // Once per process, before the first title: start-up, then every designer table (a missing or empty
    // one is reported here rather than when it is first needed).
    static const bool started = [] {
      StartUp::RuntimeInit();
      return TableCheck::LoadAll();
    }();
    (void)started;
    engine::LayoutLoader::BuildScene(scene, "Scenes/Title");
  });
  scenes.Register("Town", [](engine::Scene& scene) { engine::LayoutLoader::BuildScene(scene, "Scenes/Town"); });
  PresentationSetup::Install();
  DungeonSetup::Install();
  ItemSetup::Install();
  TownSetup::Install();
  EquipmentSetup::Install();
  BattleSetup::Install();
}

void GameSetup::AddRunnerCommands(engine::HeadlessRunner& runner) {
  PresentationSetup::AddRunnerCommands(runner);
  DebugCommands::AddTo(runner);
  // value KEY: the stored value of KEY in its text form; nothing when the key is absent.
  runner.RegisterCommand("value", [](engine::HeadlessRunner& r, const std::string& key) {
    if (key.empty()) {
      return engine::HeadlessRunner::Result{engine::HeadlessRunner::kScriptError, "value: needs a key", false};
    }
    if (const auto text = PrefsStore::GetString(key)) r.Out() << *text << "\n";
    return engine::HeadlessRunner::Result{};
  });
}

const char* GameSetup::FirstScene() { return "Title"; }

int GameSetup::CheckContent() {
  ContentReport report;
  // Each content area adds its checks here: texts, tables, scripts, layouts, pictures, sounds.
  StringCheck::Check(report);
  TableCheck::Check(report);
  EquipCheck::Check(report);
  EquipCheck::CheckDefaultStock(report);
  ItemCheck::Check(report);
  PictureCheck::Check(report);
  SoundCheck::Check(report);
  ScenarioCheck::Check(report);
  for (const auto& problem : report.Problems()) std::cout << problem << "\n";
  if (!report.Empty()) {
    std::cout << report.Problems().size() << " content problem(s)\n";
    return 1;
  }
  std::cout << "content: no problems\n";
  return 0;
}
