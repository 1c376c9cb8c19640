#pragma once
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "game/core/SettingData.h"

namespace engine {
class Node;
}

// The title screen. The story and challenge buttons start a game: on the very first choice the opening
// story plays first, then the mode is set (reloading that mode's state) and the town scene is loaded.
class TitleManager : public engine::Behaviour {
 public:
  static constexpr const char* KEY_FIRST_PLAY = "TitleManager.FirstPlay";

  void Start() override;

  void OnClickStoyMode();
  void OnClickChallengeMode();

  // Whether the opening story has been played through after a mode choice (shared by both modes).
  static bool IsFirstPlay();
  static void SetFirstPlay(bool isPlayed);  // no flush: the next save of the player state carries it
  // Sets the play mode, then moves to the town. Later calls while the game is starting are ignored.
  void StartWithPlayMode(SettingData::Mode mode);

  // Filled by the presentation subsystem; empty ones fall back as noted.
  struct Links {
    // Plays the opening story (StartShowStory). With isStart it ends with SetFirstPlay(true) and
    // StartWithPlayMode(modeStart). Empty: there is no story yet and the game starts at once.
    std::function<void(TitleManager&, bool isStart)> startShowStory;
    std::function<void(const std::string& scene)> moveScene;  // the fader; empty: load the scene at once
    std::function<void()> playClickSound;                     // the title click sound; empty: silent
  };
  static Links& Presentation();

  SettingData::Mode modeStart = SettingData::Mode::Story;

 private:
  void OnClickMode(SettingData::Mode mode);
  bool isStarting_ = false;
};
