#pragma once
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace engine {

// Plays nothing and writes down what it was asked to play, one line a call ("music Sounds/BGM/Town loop",
// "effect Sounds/SE/ButtonPush", "stop-effect 3"). Headless runs and tests use it. A clip counts as present
// when its file resolves (.ogg or .wav), unless `assumeAllClips` is set.
class RecordingAudio : public Audio {
 public:
  void PlayMusic(const std::string& clip, bool loop, float volume) override;
  void StopMusic() override;
  void FadeOutMusic(float seconds) override;
  void SetMusicVolume(float volume) override;
  int PlayEffect(const std::string& clip, bool loop, float volume) override;
  void StopEffect(int handle) override;
  void StopAllEffects() override;
  void SetEffectVolume(float volume) override;
  float ClipLength(const std::string& clip) override;
  bool HasClip(const std::string& clip) override;

  std::vector<std::string> calls;
  std::string music;  // clip now playing on the music channel, "" when none
  float musicVolume = 1.0f;
  float effectVolume = 1.0f;
  bool assumeAllClips = false;
  float assumedClipLength = 1.0f;

 private:
  int nextHandle_ = 1;
};

}  // namespace engine
