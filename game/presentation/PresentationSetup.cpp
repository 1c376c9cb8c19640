/*
 * Connects the names used in layout files and scene loads to the C++ code that builds them.
 * Install fills the behaviour registry and the scene manager and hooks up the save failure notice,
 * so it has to run before a layout naming one of these behaviours is built. AddRunnerCommands adds
 * the test scene on top, for the headless runner.
 */
#include "game/presentation/PresentationSetup.h"

#include <memory>
#include <string>

#include "engine/BehaviourRegistry.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessRunner.h"
#include "game/presentation/AutoDestroy.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/DialogTestScene.h"
#include "game/presentation/DialogYesNo.h"
#include "game/presentation/ImageAnimation.h"
#include "game/presentation/PopupTextController.h"
#include "game/presentation/SaveFailureNotice.h"
#include "game/presentation/SceneFadeManager.h"
#include "game/presentation/SoundChanger.h"
#include "game/presentation/SpriteAnimation.h"
#include "game/presentation/StoryManager.h"
#include "game/presentation/TextMessageManager.h"
#include "game/presentation/UIManager.h"

namespace {

// For behaviours configured by their layout: the factory passes the JSON fields to T's
// constructor, so T must have one taking nlohmann::json. The node argument goes unused.
template <typename T>
void WithParams(engine::BehaviourRegistry& registry, const char* type) {
  registry.Register(type, [](engine::Node&, const nlohmann::json& params) { return std::make_unique<T>(params); });
}

}  // namespace

void PresentationSetup::Install() {
  SaveFailureNotice::Install();
  auto& behaviours = engine::BehaviourRegistry::Get();
  behaviours.Register<DialogOk>("DialogOk");
  behaviours.Register<DialogYesNo>("DialogYesNo");
  behaviours.Register<PopupTextController>("PopupTextController");
  behaviours.Register<UIManager>("UIManager");
  WithParams<AutoDestroy>(behaviours, "AutoDestroy");
  WithParams<ImageAnimation>(behaviours, "ImageAnimation");
  WithParams<SceneFadeManager>(behaviours, "SceneFadeManager");
  WithParams<SoundChanger>(behaviours, "SoundChanger");
  WithParams<StoryManager>(behaviours, "StoryManager");
  WithParams<TextMessageManager>(behaviours, "TextMessageManager");
  // SpriteAnimation takes a name instead of the JSON, hence its own factory. The type test matters
  // because get<std::string> throws on a non-string; a missing or wrong "anim" becomes an empty
  // name.
  behaviours.Register("SpriteAnimation", [](engine::Node&, const nlohmann::json& params) {
    auto it = params.find("anim");
    return std::make_unique<SpriteAnimation>(it != params.end() && it->is_string() ? it->get<std::string>() : "");
  });

  // Registering stores just the builder; the layout is read when the scene is built.
  engine::SceneManager::Get().Register("EndingScene", [](engine::Scene& scene) { engine::LayoutLoader::BuildScene(scene, "Scenes/EndingScene"); });
}

// The test scene the runner's load-scene reaches (load-scene itself is the runner's own command).
void PresentationSetup::AddRunnerCommands(engine::HeadlessRunner&) {
  // Kept out of Install, so a game started without the runner does not know the test behaviour or
  // its scene.
  engine::BehaviourRegistry::Get().Register<DialogTestScene>("DialogTestScene");
  engine::SceneManager::Get().Register(DialogTestScene::kSceneName,
                                       [](engine::Scene& scene) { engine::LayoutLoader::BuildScene(scene, "Scenes/DialogTest"); });
}
