/*
 * Runs the start work behind two guards: a flag for the process and a stored key for the data
 * wipe.
 */
#include "game/core/StartUp.h"

#include "engine/Log.h"
#include "game/core/PrefsStore.h"

namespace {

std::function<void()>& SoundPlayerStarter() {
  static std::function<void()> starter;
  return starter;
}

}  // namespace

void StartUp::RuntimeInit() {
  static bool done = false;
  if (done) return;
  done = true;
  ResetBetaData();
  if (SoundPlayerStarter()) SoundPlayerStarter()();
}

void StartUp::ResetBetaData() {
  if (PrefsStore::HasKey(KEY_IS_RELEASE_VERSION)) return;
  PrefsStore::DeleteAll();
  engine::Log::Error("Beta version data is Clear!");
  // Written after DeleteAll, which would remove it; with the key stored, later starts keep their
  // data.
  PrefsStore::SetBool(KEY_IS_RELEASE_VERSION, true);
  PrefsStore::Save();
}

void StartUp::SetSoundPlayerStarter(std::function<void()> starter) { SoundPlayerStarter() = std::move(starter); }
