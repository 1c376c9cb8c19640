// Layouts and prefabs: the input is a layout file's JSON, served from memory as a scene's layout, built
// with the game's behaviours and stepped for a second of game time, so the tuning values behaviours read
// from a layout (fades, animation intervals, typing speeds) run as well as the loader's own fields.
#include <string>

#include "engine/LayoutLoader.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "fuzz/FuzzSupport.h"

namespace {
constexpr const char* kScene = "FuzzLayout";
constexpr const char* kLayout = "Fuzz/Input";
constexpr int kFrames = 20;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallGame();
  engine::SceneManager::Get().Register(kScene,
                                       [](engine::Scene& scene) { engine::LayoutLoader::BuildScene(scene, kLayout); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Resources::SetText(std::string("Layouts/") + kLayout, ".json", std::string(fuzz::AsText(data, size)));
  auto& scenes = engine::SceneManager::Get();
  scenes.LoadScene(kScene);
  scenes.ApplyPendingLoad();
  for (int i = 0; i < kFrames; ++i) scenes.Step(1.0 / 60.0);
  scenes.Unload();
  return 0;
}
