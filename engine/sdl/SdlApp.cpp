#include "engine/sdl/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/sdl/FontSettings.h"
#include "engine/sdl/OffscreenCanvas.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlWindow.h"

namespace engine {
namespace {

// Starts and stops the SDL libraries around one run.
struct Libraries {
  explicit Libraries(Uint32 systems) {
    ok = SDL_Init(systems) == 0;
    if (!ok) Log::Error(std::string("SDL: cannot start: ") + SDL_GetError());
    if (TTF_WasInit() == 0 && TTF_Init() != 0) Log::Error(std::string("Font: cannot start: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG);
  }
  ~Libraries() {
    IMG_Quit();
    if (TTF_WasInit() != 0) TTF_Quit();
    SDL_Quit();
  }
  Libraries(const Libraries&) = delete;
  Libraries& operator=(const Libraries&) = delete;
  bool ok = false;
};

// SDL falls back to drivers that draw nowhere when no display answers; one of them counts only when the
// user asked for it by name (SDL_VIDEODRIVER), as the tests do.
bool HasRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked != nullptr && name == asked;
}

}  // namespace

int SdlApp::Prepare(const Config& config) {
  SceneManager& scenes = SceneManager::Get();
  if (!config.firstScene.empty()) scenes.LoadScene(config.firstScene);
  scenes.ApplyPendingLoad();
  HeadlessRunner runner(std::cout);
  if (config.addRunnerCommands) config.addRunnerCommands(runner);
  if (!config.script.empty()) {
    std::ifstream script(config.script);
    if (!script) {
      std::cerr << "morvantis: cannot read " << config.script << "\n";
      return HeadlessRunner::kScriptError;
    }
    const int code = runner.RunScript(script, config.script);
    if (code != HeadlessRunner::kOk) return code;
  }
  if (!config.after) {
    if (!runner.Idle()) Log::Error("Screenshot: the screen did not settle within 120 s; taken as it stands");
    return HeadlessRunner::kOk;
  }
  // At least one frame, so every behaviour has started before the picture is taken.
  const int frames = std::max(1, static_cast<int>(std::ceil(*config.after / HeadlessRunner::kFrameSeconds - 1e-6)));
  runner.Advance(frames);
  return HeadlessRunner::kOk;
}

int SdlApp::Screenshot(const Config& config) {
  // Software drawing into memory: no display and no sound device are needed.
  Libraries libraries(0);
  if (!libraries.ok) return 2;
  // A failed script still leaves its screen: write it, then report the failure.
  const int code = Prepare(config);
  int status = 0;
  {
    OffscreenCanvas canvas(FontSettings::Choose(config.font));
    Scene* scene = SceneManager::Get().Current();
    if (!canvas.IsReady() || scene == nullptr) {
      Log::Error("Screenshot: nothing to draw");
      status = 2;
    } else {
      canvas.Draw(scene->Root());
      status = canvas.SavePng(config.screenshot) ? 0 : 2;
    }
  }
  if (code != HeadlessRunner::kOk) status = code;
  SceneManager::Get().Unload();
  return status;
}

int SdlApp::Run(const Config& config) {
  if (!config.screenshot.empty()) return Screenshot(config);
  Libraries libraries(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (!libraries.ok) return kNoDisplay;
  if (!HasRealDisplay()) return kNoDisplay;
  int status = 0;
  {
    SdlWindow window(FontSettings::Choose(config.font));
    if (!window.IsOpen()) {
      std::cerr << "morvantis: no window could be opened; use --text or --headless\n";
      return 2;
    }
    if (auto audio = SdlAudio::Open()) Audio::Install(std::move(audio));
    const int code = Prepare(Config{config.firstScene, "", 0.0, config.script, config.font, config.addRunnerCommands});
    if (code != HeadlessRunner::kOk) status = code;
    else window.RunLoop();
    // Behaviours may still call the audio while they go: the scene first, then the sound device.
    SceneManager::Get().Unload();
    Audio::Install(nullptr);
  }
  return status;
}

}  // namespace engine
