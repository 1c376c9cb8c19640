/*
 * Holds the current play mode in process memory and keeps text speed, sound and flash settings in
 * PrefsStore. GetKey puts the mode's name before a key, so modes can have separate entries; the
 * settings here use their keys unprefixed and are shared by the modes. Setters change only the
 * store's table, so the file needs a later flush.
 */
#include "game/core/SettingData.h"

#include "engine/Log.h"
#include "game/core/PrefsStore.h"

namespace {

SettingData::Mode& CurrentMode() {
  static SettingData::Mode mode = SettingData::Mode::Story;
  return mode;
}

SettingData::Reloader& InstalledReloader() {
  static SettingData::Reloader reloader;
  return reloader;
}

}  // namespace

SettingData::Mode SettingData::PlayMode() { return CurrentMode(); }

void SettingData::SetPlayMode(Mode mode) {
  CurrentMode() = mode;
  // Runs after the assignment so that the callback sees the new mode, and also when the mode is
  // unchanged.
  if (InstalledReloader()) InstalledReloader()();
}

bool SettingData::IsStoryMode() { return CurrentMode() == Mode::Story; }

const char* SettingData::ModeName(Mode mode) { return mode == Mode::Challenge ? "Challenge" : "Story"; }

std::string SettingData::GetKey(std::string_view key) {
  std::string out = ModeName(CurrentMode());
  out += '.';
  out += key;
  return out;
}

// The first read also stores the default, so a later change of DefaultTextSpeed leaves existing
// saves alone.
int SettingData::GetTextSpeed() { return PrefsStore::GetInt(KEY_TEXT_SPEED, DefaultTextSpeed); }

void SettingData::SetTextSpeed(int speed) {
  if (speed < 1 || speed > 3) {
    engine::Log::Error("SetTextSpeed: invalid speed = " + std::to_string(speed));
    return;
  }
  PrefsStore::SetInt(KEY_TEXT_SPEED, speed);
}

bool SettingData::IsEnableBGM() { return PrefsStore::GetBool(KEY_ENABLE_BGM, true); }
void SettingData::SetEnableBGM(bool isEnable) { PrefsStore::SetBool(KEY_ENABLE_BGM, isEnable); }
bool SettingData::IsEnableSE() { return PrefsStore::GetBool(KEY_ENABLE_SE, true); }
void SettingData::SetEnableSE(bool isEnable) { PrefsStore::SetBool(KEY_ENABLE_SE, isEnable); }
bool SettingData::IsEnableFlash() { return PrefsStore::GetBool(KEY_ENABLE_FLASH, true); }
void SettingData::SetEnableFlash(bool isEnable) { PrefsStore::SetBool(KEY_ENABLE_FLASH, isEnable); }

void SettingData::SetReloader(Reloader reloader) { InstalledReloader() = std::move(reloader); }
