#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Which font file the window draws text with. The first that is set wins: the --font flag, then the
// "font" line of "window.cfg" in the data folder ("font = /path/to/font.ttf", "#" starts a comment),
// then the default that scripts/setup installs.
class FontSettings {
 public:
  static constexpr const char* kDefaultFont = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
  static constexpr const char* kConfigFile = "window.cfg";

  static std::string Choose(const std::string& commandLineFont);
  // The "font" value of a config file; empty when the file or the line is missing.
  static std::string FromConfig(const std::filesystem::path& file);
};

}  // namespace engine
