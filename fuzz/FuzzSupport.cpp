/*
 * Prepares a process for fuzzing: a temporary data folder made on first use and a game installed
 * once, with helpers that cut the input into lines and end the process on a broken property.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/headless/HeadlessRunner.h"
#include "game/GameSetup.h"

namespace fuzz {

const std::string& DataDir() {
  // Never destroyed: the folder is removed at exit, after static destructors may have run.
  static const std::string* dir = [] {
    // Held in a writable string, because mkdtemp replaces the X's in place.
    auto* pattern = new std::string((std::filesystem::temp_directory_path() / "morvantis-fuzz-XXXXXX").string());
    if (mkdtemp(pattern->data()) == nullptr) Fail("cannot make a temporary data folder");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*dir, ec);
    });
    return pattern;
  }();
  return *dir;
}

void SilenceLog() {
  engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
}

void InstallGame() {
  static const bool installed = [] {
    SilenceLog();
    engine::Platform::SetDataDir(DataDir());
    // Reports success without opening anything.
    engine::Platform::SetUrlOpener([](const std::string&) { return true; });
    GameSetup::Install();
    return true;
  }();
  (void)installed;
}

// `text` is taken by value, so callers may pass one view as both arguments and peel off line after
// line. Without a newline the whole text is returned and `rest` ends empty.
std::string_view FirstLine(std::string_view text, std::string_view& rest) {
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) {
    rest = {};
    return text;
  }
  rest = text.substr(end + 1);
  return text.substr(0, end);
}

void Fail(std::string_view what) {
  std::fprintf(stderr, "fuzz: property broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz
