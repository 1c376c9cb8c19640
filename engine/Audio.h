#pragma once
#include <memory>
#include <string>

namespace engine {

// Music and effect channels. Clips are resource paths ("Sounds/BGM/Town"); a backend resolves them.
class Audio {
 public:
  virtual ~Audio() = default;

  virtual void PlayMusic(const std::string& clip, bool loop, float volume) = 0;
  virtual void StopMusic() = 0;
  virtual void FadeOutMusic(float seconds) = 0;
  virtual void SetMusicVolume(float volume) = 0;

  // Returns a handle for StopEffect, or -1 when nothing plays (missing clip, no free channel).
  virtual int PlayEffect(const std::string& clip, bool loop, float volume) = 0;
  virtual void StopEffect(int handle) = 0;
  virtual void StopAllEffects() = 0;
  virtual void SetEffectVolume(float volume) = 0;

  // Length of the clip in seconds; 0 when it cannot be found.
  virtual float ClipLength(const std::string& clip) = 0;
  virtual bool HasClip(const std::string& clip) = 0;

  // The backend in use; the recording fake until another is installed.
  static Audio& Get();
  static void Install(std::unique_ptr<Audio> audio);
};

}  // namespace engine
