#pragma once

// The one list of singletons that keep per-mode state. Choosing a play mode reloads each of them, in
// order, from the new mode's keys; a subsystem with per-mode state adds its line to ReloadAll.
class PlayModeState {
 public:
  static void ReloadAll();
  // Makes SettingData::SetPlayMode run ReloadAll (done by GameSetup::Install).
  static void Install();
};
