/*
 * Picks the font path from three sources in falling order of priority, reading the config file
 * afresh whenever the flag is empty. An empty string means "not set" throughout, and that is what
 * lets one source hand over to the next.
 */
#include "engine/sdl/FontSettings.h"

#include <fstream>

#include "engine/Platform.h"

namespace engine {
namespace {

std::string Trim(const std::string& s) {
  const auto begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  const auto end = s.find_last_not_of(" \t\r\n");
  return s.substr(begin, end - begin + 1);
}

}  // namespace

std::string FontSettings::FromConfig(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    // The value runs from the first '=' to the end of the line, so "font = a=b.ttf # x" gives
    // "a=b.ttf # x". The first "font" line ends the search, even with nothing after its '='.
    if (Trim(line.substr(0, eq)) == "font") return Trim(line.substr(eq + 1));
  }
  return "";
}

std::string FontSettings::Choose(const std::string& commandLineFont) {
  if (!commandLineFont.empty()) return commandLineFont;
  std::string configured = FromConfig(Platform::DataDir() / kConfigFile);
  if (!configured.empty()) return configured;
  return kDefaultFont;
}

}  // namespace engine
