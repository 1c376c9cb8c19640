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
#include "engine/headless/Monkey.h"
#include "game/GameSetup.h"
#ifdef MORVANTIS_HAVE_SDL
#include "engine/sdl/SdlApp.h"
#endif

namespace {

// Random play; the inputs go to <data dir>/monkey.play as they are made, so a crash leaves its reproducer.
int RunMonkey(const Options& options, engine::HeadlessRunner& runner) {
  const auto scriptPath = engine::Platform::DataDir() / "monkey.play";
  std::ofstream script(scriptPath, std::ios::trunc);
  if (!script) {
    std::cerr << "morvantis: cannot write " << scriptPath.string() << "\n";
    return 2;
  }
  const std::uint64_t seed = options.seed.value_or(1);
  script << "# morvantis --headless --keep-going --seed " << seed << " --script monkey.play\n";
  engine::Log::SetQuiet(true);  // a long run's information lines would fill the disk; errors stay
  engine::Monkey monkey(runner, seed, script, GameSetup::FirstScene());
  const bool ok = monkey.Run(options.monkey);
  monkey.Report(std::cout);
  if (ok) return 0;
  std::cout << "monkey: FAILED after " << monkey.InputsDone() << " inputs: " << monkey.Failure() << "\n"
            << "monkey: replay with: morvantis --headless --keep-going --seed " << seed << " --script "
            << scriptPath.string() << "\n";
  return 1;
}

int RunHeadless(const Options& options) {
  engine::HeadlessRunner runner(std::cout);
  GameSetup::AddRunnerCommands(runner);
  runner.SetKeepGoing(options.keepGoing);
  engine::SceneManager::Get().LoadNow(GameSetup::FirstScene());
  int code = 0;
  if (options.monkey > 0) {
    code = RunMonkey(options, runner);
  } else if (options.text) {
    code = runner.RunTextMode(std::cin, isatty(STDIN_FILENO) == 0);
  } else if (options.script == "-") {
    code = runner.RunScript(std::cin, "stdin");
  } else {
    std::ifstream script(options.script);
    if (script) {
      code = runner.RunScript(script, options.script);
    } else {
      std::cerr << "morvantis: cannot read " << options.script << "\n";
      code = 2;
    }
  }
  engine::SceneManager::Get().Unload();
  return code;
}

// In a terminal the screen is the player's: the debug log goes to a file in the data folder instead.
void LogToFileOnATerminal() {
  if (isatty(STDERR_FILENO) == 0) return;
  auto file = std::make_shared<std::ofstream>(engine::Platform::DataDir() / "morvantis.log", std::ios::app);
  if (!*file) return;
  engine::Log::SetSink([file](engine::Log::Level level, std::string_view message) {
    *file << (level == engine::Log::Level::Error ? "[error] " : "[info] ") << message << std::endl;
  });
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

  // Everything named on the command line is checked before anything opens.
  if (const std::string problem = options.Check(); !problem.empty()) {
    std::cerr << "morvantis: " << problem << "\n";
    return 2;
  }
  if (!options.dataDir.empty()) engine::Platform::SetDataDir(options.dataDir);
  // Another asset folder replaces assets/; the build's rendered pictures and sounds stay behind it.
  if (!options.assets.empty()) engine::Resources::SetRoots({options.assets, engine::Resources::GeneratedRoot()});
  if (options.text) LogToFileOnATerminal();
  if (options.seed) engine::Random::Install(std::make_unique<engine::SeededRandom>(*options.seed));
  // Headless, text and offscreen runs never open anything on the desktop.
  if (options.headless || options.text || options.checkContent || options.monkey > 0 || !options.screenshot.empty()) {
    engine::Platform::SetUrlOpener([](const std::string& url) {
      engine::Log::Info("OpenUrl (headless): " + url);
      return true;
    });
  }

  GameSetup::Install();

  if (options.checkContent) return GameSetup::CheckContent();
  if (options.headless || options.text || options.monkey > 0) return RunHeadless(options);
#ifdef MORVANTIS_HAVE_SDL
  engine::SdlApp::Config window;
  window.firstScene = GameSetup::FirstScene();
  window.screenshot = options.screenshot;
  window.after = options.after;
  window.script = options.script;
  window.font = options.font;
  window.addRunnerCommands = [](engine::HeadlessRunner& runner) { GameSetup::AddRunnerCommands(runner); };
  const int status = engine::SdlApp::Run(window);
  if (status != engine::SdlApp::kNoDisplay) return status;
  // Never an invisible window: without a display the game is played in the terminal.
  std::cerr << "morvantis: no display could be opened: playing in the terminal (--text)\n";
  Options text = options;
  text.text = true;
  LogToFileOnATerminal();
  return RunHeadless(text);
#else
  std::cerr << "morvantis: this build has no window; use --text or --headless\n";
  return 2;
#endif
}
