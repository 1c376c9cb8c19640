#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Shared set-up of the fuzz targets; the same code runs under libFuzzer and under the replay driver.
namespace fuzz {

// Once per process: a fresh data folder (removed at exit), a silent log, and the game's scenes,
// behaviours, texts and runner commands installed as the app installs them.
void InstallGame();
// Drops every log line: the log is the costliest part of a bad input and nobody reads it here.
void SilenceLog();
// A fresh, empty data folder for this process, the same on every call.
const std::string& DataDir();

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
// Splits off the first line (without its "\n"); `rest` keeps what follows.
std::string_view FirstLine(std::string_view text, std::string_view& rest);

// A property the input broke: printed, then an abort, so both drivers report it as a crash.
[[noreturn]] void Fail(std::string_view what);

}  // namespace fuzz

#define FUZZ_CHECK(condition, what)             \
  do {                                          \
    if (!(condition)) ::fuzz::Fail(what);       \
  } while (false)
