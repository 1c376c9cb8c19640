#include "game/GameSetup.h"

#include <iostream>

#include "engine/BehaviourRegistry.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessRunner.h"
#include "game/core/ContentReport.h"
#include "game/core/StringData.h"
#include "game/core/StringLoad.h"
#include "game/core/TitleManager.h"
#include "game/data/TableCheck.h"
#include "game/presentation/PresentationSetup.h"

namespace {

// A scene built from its layout file; a layout that cannot be built leaves a visible notice.
void BuildFromLayout(engine::Scene& scene, const std::string& layout) {
  if (engine::LayoutLoader::Instantiate(layout, scene.Root()) != nullptr) return;
  engine::Node& canvas = scene.Root().CreateChild("Canvas");
  canvas.rect = engine::RectTransform::Stretch();
  engine::Node& notice = canvas.CreateChild("LayoutError");
  notice.rect = engine::RectTransform::Stretch();
  notice.AddLabel().text = "Layout error: " + layout;
}

}  // namespace

void GameSetup::Install() {
  auto& behaviours = engine::BehaviourRegistry::Get();
  behaviours.Register<TitleManager>("TitleManager");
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
  scenes.Register("Title", [](engine::Scene& scene) { BuildFromLayout(scene, "Scenes/Title"); });
  PresentationSetup::Install();
}

void GameSetup::AddRunnerCommands(engine::HeadlessRunner& runner) { PresentationSetup::AddRunnerCommands(runner); }

const char* GameSetup::FirstScene() { return "Title"; }

int GameSetup::CheckContent() {
  ContentReport report;
  // Each content area adds its checks here: texts, tables, scripts, layouts, pictures.
  TableCheck::Check(report);
  for (const auto& problem : report.Problems()) std::cout << problem << "\n";
  if (!report.Empty()) {
    std::cout << report.Problems().size() << " content problem(s)\n";
    return 1;
  }
  std::cout << "content: no problems\n";
  return 0;
}
