#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// Services of the device the game runs on: where saved files live, who the device is, the build's version,
// opening an address in the system's browser, and the UTC clock. All are process-wide; tests replace them.
class Platform {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  using UrlOpener = std::function<bool(const std::string&)>;

  // The persistent data folder: --data-dir when given, else $XDG_DATA_HOME/morvantis, else
  // ~/.local/share/morvantis. Created on first use.
  static std::filesystem::path DataDir();
  static void SetDataDir(const std::filesystem::path& dir);

  // A stable identifier of this device (the machine id, else one made once and kept in the data folder).
  static std::string DeviceId();

  static std::string Version();

  // Opens an https: or mailto: address with the desktop's opener, without a shell. Anything else is refused
  // with an error log. Returns whether the opener was started.
  static bool OpenUrl(const std::string& url);
  static void SetUrlOpener(UrlOpener opener);  // empty restores the desktop opener
  static bool IsOpenableUrl(const std::string& url);

  static std::chrono::system_clock::time_point UtcNow();
  static void SetClock(Clock clock);  // empty restores the system clock
};

}  // namespace engine
