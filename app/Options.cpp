/*
 * Turns the command line into an Options value in two passes. Parse takes the arguments one by
 * one, so it catches unknown flags, missing values and malformed numbers but touches no files.
 * Check works on the finished value and covers what needs the whole picture: flags that clash and
 * paths that cannot be read. Both stop at the first problem and hand it back as text for the
 * caller to print.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

std::optional<Options> Options::Parse(int argc, char** argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument as the flag's value and moves i onto it, so the loop does not read
    // it again as a flag. It is taken whatever it looks like: "--script --text" sets the script to
    // "--text" and leaves text false.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--headless") o.headless = true;
    else if (arg == "--text") o.text = true;
    else if (arg == "--check-content") o.checkContent = true;
    else if (arg == "--help" || arg == "-h") o.help = true;
    else if (arg == "--version") o.version = true;
    else if (arg == "--keep-going") o.keepGoing = true;
    else if (arg == "--monkey") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      // strtol sets errno on overflow but does not clear it on success, so an old error would
      // reject a good number. The test below also wants digits with nothing after them: "12x"
      // leaves end at the x, an empty value leaves it at the start.
      errno = 0;
      o.monkey = std::strtol(v.c_str(), &end, 10);
      if (end == v.c_str() || *end != '\0' || errno != 0 || o.monkey <= 0) {
        error = "--monkey needs a number of inputs above 0";
        return std::nullopt;
      }
    }
    else if (arg == "--script") { if (!value(o.script)) return std::nullopt; }
    else if (arg == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
    else if (arg == "--assets") { if (!value(o.assets)) return std::nullopt; }
    else if (arg == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
    else if (arg == "--font") { if (!value(o.font)) return std::nullopt; }
    else if (arg == "--after") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      const double after = std::strtod(v.c_str(), &end);
      o.after = after;
      // strtod also reads "nan", for which both range comparisons are false, so isfinite has to
      // turn it away. The bounds themselves pass: 0 and 3600 are accepted.
      if (end == v.c_str() || *end != '\0' || !std::isfinite(after) || after < 0 || after > 3600) {
        error = "--after needs seconds (0 to 3600)";
        return std::nullopt;
      }
    } else if (arg == "--seed") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      errno = 0;
      const unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
      // strtoull accepts a minus sign and wraps the value, so without the test of the first
      // character "-1" would become the largest seed.
      if (end == v.c_str() || *end != '\0' || errno != 0 || v[0] == '-') {
        error = "--seed needs a whole number";
        return std::nullopt;
      }
      o.seed = seed;
    } else {
      error = "unknown flag " + std::string(arg);
      return std::nullopt;
    }
  }
  return o;
}

namespace {
// Whether a file can be opened for reading (not a folder).
bool Readable(const std::string& path) {
  std::error_code ec;
  // POSIX lets a folder be opened for reading, so the stream alone would not tell it from a file.
  if (std::filesystem::is_directory(path, ec)) return false;
  return std::ifstream(path).good();
}
}  // namespace

std::string Options::Check() const {
  if (text && headless) return "--text and --headless cannot go together";
  if (text && !script.empty()) return "--text and --script cannot go together (--text reads what you type)";
  if (monkey > 0 && (text || !script.empty() || !screenshot.empty())) {
    return "--monkey plays alone (not with --text, --script or --screenshot)";
  }
  // A headless run has no player, so its inputs must come from a script or from the monkey.
  if (headless && script.empty() && monkey == 0) return "--headless needs --script FILE";
  if (!assets.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec)) return "the asset folder " + assets + " does not exist";
    // Opening the folder shows whether it can be listed; is_directory can be true for one without
    // read permission.
    std::filesystem::directory_iterator probe(assets, ec);
    if (ec) return "the asset folder " + assets + " cannot be read: " + ec.message();
  }
  if (!script.empty() && script != "-" && !Readable(script)) return "cannot read the script " + script;
  if (!font.empty() && !Readable(font)) return "cannot read the font " + font;
  return "";
}

const char* Options::Usage() {
  return "usage: morvantis [options]\n"
         "  (no options)               play in a window (SDL2)\n"
         "  --headless --script FILE   play a runner script without a window (FILE - = standard input)\n"
         "  --text                     play in the terminal by numbered choices\n"
         "  --monkey INPUTS            random play for robustness runs (scripts/monkey); the inputs are\n"
         "                             written to <data dir>/monkey.play, replayed with the same --seed\n"
         "  --keep-going               a --script goes on past failed lines (replaying monkey.play)\n"
         "  --screenshot FILE          render offscreen and write the frame as PNG\n"
         "      [--after SECONDS] [--script FILE]\n"
         "  --check-content            check every shipped table, script and layout\n"
         "  --data-dir DIR             where the save file lives\n"
         "  --assets DIR               play on another asset folder\n"
         "  --seed N                   seed the random source\n"
         "  --font PATH                font for the window (else \"font = PATH\" in window.cfg of the\n"
         "                             data folder, else IPA P Gothic)\n"
         "  --version                  print the version\n";
}
