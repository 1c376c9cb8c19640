// morvantis: the game in a window, headless with a script, in a terminal, or as the content checker.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/Options.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/RecordingAudio.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessRunner.h"
#include "game/GameSetup.h"
#ifdef MORVANTIS_HAVE_SDL
#include "engine/sdl/SdlApp.h"
#endif

namespace {

int RunHeadless(const Options& options) {
  engine::HeadlessRunner runner(std::cout);
  GameSetup::AddRunnerCommands(runner);
  engine::SceneManager::Get().LoadScene(GameSetup::FirstScene());
  engine::SceneManager::Get().ApplyPendingLoad();
  if (options.text) {
    if (!options.script.empty()) {
      std::ifstream script(options.script);
      if (!script) {
        std::cerr << "morvantis: cannot read " << options.script << "\n";
        return 2;
      }
      const int code = runner.RunScript(script, options.script);
      if (code != 0) return code;
    }
    const int code = runner.RunTextMode(std::cin);
    engine::SceneManager::Get().Unload();
    return code;
  }
  if (options.script == "-") return runner.RunScript(std::cin, "stdin");
  std::ifstream script(options.script);
  if (!script) {
    std::cerr << "morvantis: cannot read " << options.script << "\n";
    return 2;
  }
  const int code = runner.RunScript(script, options.script);
  engine::SceneManager::Get().Unload();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto parsed = Options::Parse(argc, argv, error);
  if (!parsed) {
    std::cerr << "morvantis: " << error << "\n" << Options::Usage();
    return 2;
  }
  const Options& options = *parsed;
  if (options.help) {
    std::cout << Options::Usage();
    return 0;
  }
  if (options.version) {
    std::cout << "morvantis " << engine::Platform::Version() << "\n";
    return 0;
  }

  if (!options.dataDir.empty()) engine::Platform::SetDataDir(options.dataDir);
  // Another asset folder replaces assets/; the build's rendered pictures and sounds stay behind it.
  if (!options.assets.empty()) engine::Resources::SetRoots({options.assets, engine::Resources::GeneratedRoot()});
  // In a terminal the screen is the player's: the debug log goes to a file in the data folder instead.
  if (options.text && !options.headless && isatty(STDERR_FILENO) != 0) {
    auto file = std::make_shared<std::ofstream>(engine::Platform::DataDir() / "morvantis.log", std::ios::app);
    if (*file) {
      engine::Log::SetSink([file](engine::Log::Level level, std::string_view message) {
        *file << (level == engine::Log::Level::Error ? "[error] " : "[info] ") << message << std::endl;
      });
    }
  }
  if (options.seed) engine::Random::Install(std::make_unique<engine::SeededRandom>(*options.seed));
  // Headless and text runs never open anything on the desktop.
  if (options.headless || options.text || options.checkContent) {
    engine::Platform::SetUrlOpener([](const std::string& url) {
      engine::Log::Info("OpenUrl (headless): " + url);
      return true;
    });
  }

  GameSetup::Install();

  if (options.checkContent) return GameSetup::CheckContent();
  if (options.headless || options.text) {
    if (options.headless && options.script.empty()) {
      std::cerr << "morvantis: --headless needs --script FILE\n";
      return 2;
    }
    return RunHeadless(options);
  }
#ifdef MORVANTIS_HAVE_SDL
  engine::SdlApp::Config window;
  window.firstScene = GameSetup::FirstScene();
  window.screenshot = options.screenshot;
  window.after = options.after;
  window.script = options.script;
  window.font = options.font;
  window.addRunnerCommands = [](engine::HeadlessRunner& runner) { GameSetup::AddRunnerCommands(runner); };
  return engine::SdlApp::Run(window);
#else
  std::cerr << "morvantis: this build has no window; use --text or --headless\n";
  return 2;
#endif
}
