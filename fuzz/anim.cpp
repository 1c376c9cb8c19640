// Frame animation files (Anims/*.json): read from memory, then played by a sprite animation for two
// thirds of a second of game time, so the intervals it reads run as well as the parser.
#include <string>

#include "engine/FrameAnimationData.h"
#include "engine/LayoutLoader.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "fuzz/FuzzSupport.h"

namespace {
constexpr const char* kScene = "FuzzAnim";
constexpr const char* kLayout = R"({"name": "Canvas", "rect": {"stretch": true}, "children": [
  {"name": "Anim", "behaviours": [{"type": "SpriteAnimation", "anim": "Fuzz/Input"}]}]})";
constexpr int kFrames = 40;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallGame();
  engine::Resources::SetText("Layouts/Fuzz/Anim", ".json", kLayout);
  engine::SceneManager::Get().Register(kScene,
                                       [](engine::Scene& scene) { engine::LayoutLoader::BuildScene(scene, "Fuzz/Anim"); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::AsText(data, size));
  const auto anim = engine::FrameAnimationData::Parse(text, "fuzz");
  if (anim) {
    FUZZ_CHECK(anim->frames.size() == anim->intervals.size(), "an animation's frames and intervals differ in count");
  }
  engine::Resources::SetText("Anims/Fuzz/Input", ".json", text);
  auto& scenes = engine::SceneManager::Get();
  scenes.LoadScene(kScene);
  scenes.ApplyPendingLoad();
  for (int i = 0; i < kFrames; ++i) scenes.Step(1.0 / 60.0);
  scenes.Unload();
  return 0;
}
