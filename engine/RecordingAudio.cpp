/*
 * Holds the process-wide audio backend and implements the silent one that Audio::Get() creates
 * when nothing was installed. Play, stop and fade requests become text lines in `calls`, while the
 * public fields mirror the latest music clip and volumes. Clip queries look at real files unless
 * clips are assumed present.
 */
#include "engine/RecordingAudio.h"

#include <cstdio>

#include "engine/OggInfo.h"
#include "engine/Resources.h"
#include "engine/WavInfo.h"

namespace engine {
namespace {
std::unique_ptr<Audio>& Current() {
  static std::unique_ptr<Audio> audio;
  return audio;
}
}  // namespace

Audio& Audio::Get() {
  if (!Current()) Current() = std::make_unique<RecordingAudio>();
  return *Current();
}

void Audio::Install(std::unique_ptr<Audio> audio) { Current() = std::move(audio); }

void RecordingAudio::PlayMusic(const std::string& clip, bool loop, float volume) {
  // Recorded without checking that the clip exists, unlike PlayEffect.
  music = clip;
  musicVolume = volume;
  calls.push_back("music " + clip + (loop ? " loop" : ""));
}

void RecordingAudio::StopMusic() {
  music.clear();
  calls.emplace_back("stop-music");
}

void RecordingAudio::FadeOutMusic(float seconds) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "fade-music %.2f", static_cast<double>(seconds));
  // The channel counts as empty at once, not after `seconds` have passed; 1.5 is logged as
  // "fade-music 1.50".
  music.clear();
  calls.emplace_back(buffer);
}

void RecordingAudio::SetMusicVolume(float volume) { musicVolume = volume; }

int RecordingAudio::PlayEffect(const std::string& clip, bool loop, float volume) {
  effectVolume = volume;
  // A missing clip returns -1, adds no line and uses up no handle, though the volume above is
  // already stored.
  if (!HasClip(clip)) return -1;
  calls.push_back("effect " + clip + (loop ? " loop" : ""));
  return nextHandle_++;
}

void RecordingAudio::StopEffect(int handle) { calls.push_back("stop-effect " + std::to_string(handle)); }
void RecordingAudio::StopAllEffects() { calls.emplace_back("stop-effects"); }
void RecordingAudio::SetEffectVolume(float volume) { effectVolume = volume; }

bool RecordingAudio::HasClip(const std::string& clip) {
  return assumeAllClips || Resources::Resolve(clip, {".ogg", ".wav"}).has_value();
}

float RecordingAudio::ClipLength(const std::string& clip) {
  if (assumeAllClips) return assumedClipLength;
  auto file = Resources::Resolve(clip, {".ogg", ".wav"});
  if (!file) return 0.0f;
  // Within one root .ogg is tried before .wav, so a clip present in both forms is measured from
  // the .ogg.
  return file->extension() == ".ogg" ? OggInfo::Seconds(*file) : WavInfo::Seconds(*file);
}

}  // namespace engine
