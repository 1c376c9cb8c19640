#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "TempDir.h"
#include "engine/Audio.h"
#include "engine/InputDispatcher.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/RecordingAudio.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/GameSetup.h"
#include "game/core/PrefsStore.h"
#include "game/core/StringData.h"
#include "game/presentation/SoundManager.h"

// A fresh data folder and store, a recording audio fake that has every clip (1 s long), a fresh sound
// player and a scene "PresentationTest" whose "Canvas" the test fills through `build`.
class PresentationTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 1024.0;  // exact in binary, so scene times add up exactly

  void SetUp() override {
    dir.UseAsDataDir();
    engine::Resources::SetRoots({MORVANTIS_ASSETS});
    PrefsStore::Reopen();
    StringData::ResetInstance();
    auto fake = std::make_unique<engine::RecordingAudio>();
    fake->assumeAllClips = true;
    fake->assumedClipLength = 1.0f;
    audio = fake.get();
    engine::Audio::Install(std::move(fake));
    SoundManager::DeleteInstance();
    GameSetup::Install();
    engine::SceneManager::Get().Register("PresentationTest", [this](engine::Scene& scene) {
      canvas = &scene.Root().CreateChild("Canvas");
      canvas->rect = engine::RectTransform::Stretch();
      if (build) build(*canvas);
    });
  }

  void TearDown() override {
    engine::SceneManager::Get().Unload();
    SoundManager::DeleteInstance();
    engine::Audio::Install(nullptr);
    StringData::ResetInstance();
    PrefsStore::Reopen();
  }

  // Loads the test scene and runs its first frame (behaviours start).
  void Load() {
    engine::SceneManager::Get().LoadScene("PresentationTest");
    Step(kFrame);
  }
  engine::Scene& SceneNow() { return *engine::SceneManager::Get().Current(); }
  double Now() { return SceneNow().Time(); }

  void Step(double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < std::max(frames, 1); ++i) engine::SceneManager::Get().Step(kFrame);
  }
  // Steps frame by frame until `done` holds (at most `limit` seconds); answers the scene time then.
  double StepUntil(const std::function<bool()>& done, double limit = 10.0) {
    for (double t = 0; t < limit && !done(); t += kFrame) engine::SceneManager::Get().Step(kFrame);
    return Now();
  }

  // A press and release at the centre of the node, through the hit test, as a finger would.
  void Tap(engine::Node& node) {
    const engine::Vec2 at = node.WorldRect().Center();
    engine::InputDispatcher::Get().PointerDown(SceneNow(), at);
    engine::InputDispatcher::Get().PointerUp(SceneNow(), at);
  }

  bool Played(const std::string& call) const {
    for (const auto& c : audio->calls) {
      if (c == call) return true;
    }
    return false;
  }

  TempDir dir;
  engine::RecordingAudio* audio = nullptr;
  engine::Node* canvas = nullptr;
  std::function<void(engine::Node&)> build;
};
