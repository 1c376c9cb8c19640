#pragma once
#include "game/core/PrefsStore.h"

// Tells the player, once per run and in their language, that progress cannot be saved and why (a folder
// that refuses writing, a full disk); the game goes on. The save store reports every failed flush; the
// notice waits for a screen with a Canvas to show its dialog on.
class SaveFailureNotice {
 public:
  // Makes the notice the save store's failure handler.
  static void Install();
  static void Report(const PrefsStore::WriteFailure& failure);
  // The text shown for a failure, in the current language.
  static std::string Text(const PrefsStore::WriteFailure& failure);
  // Whether the player was told in this run; tests start a new "run" with Forget.
  static bool Told();
  static void Forget();
};
