// Runner scripts, played from the title on a fresh save as `morvantis --headless --script` plays them.
// Inputs that would wait long (a wait over 5 s, more than 300 frames, more than 60 lines, a repeat of
// more than 3 passes or more than two repeats) are passed over: they search nothing a short one does not,
// at a hundred times the cost.
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/SceneManager.h"
#include "engine/headless/HeadlessRunner.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameSetup.h"
#include "game/core/PrefsStore.h"

namespace {

bool Short(std::string_view script) {
  int lines = 0;
  int repeats = 0;
  std::string_view rest = script;
  while (!rest.empty()) {
    std::string line(fuzz::FirstLine(rest, rest));
    if (++lines > 60) return false;
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    line.erase(0, first);
    if (line.starts_with("repeat")) {
      if (++repeats > 2 || !(std::strtod(line.c_str() + 6, nullptr) <= 3.0)) return false;
      continue;
    }
    const bool wait = line.starts_with("wait");
    if (!wait && !line.starts_with("frames")) continue;
    const double value = std::strtod(line.c_str() + (wait ? 4 : 6), nullptr);
    if (!(value <= (wait ? 5.0 : 300.0))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script = fuzz::AsText(data, size);
  if (!Short(script)) return -1;
  PrefsStore::ReadText("");
  std::ostringstream out;
  engine::HeadlessRunner runner(out);
  GameSetup::AddRunnerCommands(runner);
  auto& scenes = engine::SceneManager::Get();
  scenes.LoadScene(GameSetup::FirstScene());
  scenes.ApplyPendingLoad();
  std::istringstream in{std::string(script)};
  runner.RunScript(in, "fuzz");
  scenes.Unload();
  return 0;
}
