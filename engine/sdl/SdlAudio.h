#pragma once
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace engine {

// The engine's audio over SDL_mixer: one music stream and a pool of effect channels. Clips resolve to
// .ogg or .wav files under the asset roots and stay loaded once played; a missing clip is logged once and
// plays nothing.
class SdlAudio : public Audio {
 public:
  static constexpr int kEffectChannels = 16;

  // Opens the sound device; null (with an error log) when there is none.
  static std::unique_ptr<SdlAudio> Open();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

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

  bool IsEffectPlaying(int handle) const;

 private:
  SdlAudio(int frequency, Uint16 format, int channels);
  Mix_Chunk* Chunk(const std::string& clip);
  Mix_Music* Music(const std::string& clip);
  int ChannelOf(int handle) const;

  int frequency_;
  Uint16 format_;
  int channels_;
  std::map<std::string, Mix_Chunk*> chunks_;  // null: could not be loaded
  std::map<std::string, Mix_Music*> music_;
  std::vector<int> handles_;  // the handle last started on each channel
  int nextHandle_ = 1;
};

}  // namespace engine
