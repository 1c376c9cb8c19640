#pragma once
#include <functional>
#include <string>
#include <string_view>

// The play mode and the player's settings. The mode is not saved; the settings are store keys without the
// play-mode prefix, shared by both modes. Setters change the store in memory only.
class SettingData {
 public:
  enum class Mode { Story = 0, Challenge = 1 };

  static constexpr const char* KEY_TEXT_SPEED = "Setting.TextSpeed";
  static constexpr int DefaultTextSpeed = 2;
  static constexpr const char* KEY_ENABLE_BGM = "Setting.Bgm";
  static constexpr const char* KEY_ENABLE_SE = "Setting.Se";
  static constexpr const char* KEY_ENABLE_FLASH = "Setting.Flash";

  static Mode PlayMode();
  // Sets the mode, then reloads every per-mode singleton from the new mode's keys (the reloader).
  static void SetPlayMode(Mode mode);
  static bool IsStoryMode();
  static const char* ModeName(Mode mode);  // "Story", "Challenge"

  // The play-mode prefix: "Story.key" or "Challenge.key".
  static std::string GetKey(std::string_view key);

  static int GetTextSpeed();
  static void SetTextSpeed(int speed);  // 1 to 3; anything else is refused with an error log
  static bool IsEnableBGM();
  static void SetEnableBGM(bool isEnable);
  static bool IsEnableSE();
  static void SetEnableSE(bool isEnable);
  static bool IsEnableFlash();
  static void SetEnableFlash(bool isEnable);

  // What reloads the per-mode state on a mode change. The game installs PlayModeState::ReloadAll (the one
  // list of per-mode singletons); without one a mode change only switches the prefix.
  using Reloader = std::function<void()>;
  static void SetReloader(Reloader reloader);
};
