#pragma once
#include <functional>

// Runs once per process before the first scene: clears the data of test builds once, then creates the
// sound player.
class StartUp {
 public:
  static void RuntimeInit();  // only the first call in a process does anything
  static void ResetBetaData();

  // Creates the sound player; installed by the game when its sound subsystem exists.
  static void SetSoundPlayerStarter(std::function<void()> starter);

  static constexpr const char* KEY_IS_RELEASE_VERSION = "StartUp.isReleaseVersion";
};
