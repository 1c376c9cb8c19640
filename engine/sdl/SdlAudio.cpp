/*
 * Plays one music stream and a set of effects through SDL_mixer. Clip names go through two caches,
 * one for chunks and one for music, which fill on first use and are freed in the destructor.
 * Starting an effect yields a handle from a rising counter; handles_ keeps the latest one per
 * channel, and ChannelOf turns a handle back into a channel. The device's rate, format and channel
 * count, read at opening, later turn a chunk's byte size into seconds.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/WavInfo.h"

namespace engine {
namespace {

// Clamps first, so out-of-range volumes become silence or full volume; with SDL_mixer's maximum of
// 128, 0.5 gives 64.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error(std::string("Sound: no audio device: ") + SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Error(std::string("Sound: cannot open the audio device: ") + Mix_GetError());
    return nullptr;
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // The device may run with other settings than those asked for. Loaded chunks are converted to
  // the real ones, so ClipLength has to count with these.
  Mix_QuerySpec(&frequency, &format, &channels);
  Mix_AllocateChannels(kEffectChannels);
  return std::unique_ptr<SdlAudio>(new SdlAudio(frequency, format, channels));
}

SdlAudio::SdlAudio(int frequency, Uint16 format, int channels)
    : frequency_(frequency), format_(format), channels_(channels), handles_(kEffectChannels, 0) {}

SdlAudio::~SdlAudio() {
  // Playback stops before the clips it reads from are freed, and the clips are freed before the
  // device closes.
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  for (auto& [clip, music] : music_) {
    if (music != nullptr) Mix_FreeMusic(music);
  }
  for (auto& [clip, chunk] : chunks_) {
    if (chunk != nullptr) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (auto file = Resources::Resolve(clip, {".ogg", ".wav"})) {
    chunk = Mix_LoadWAV(file->string().c_str());
    if (chunk == nullptr) Log::Error("Sound: cannot load " + file->string() + ": " + Mix_GetError());
  } else {
    Log::Error("Sound: not found = " + clip);
  }
  // A failed load is stored as null too, so later calls return at the lookup without searching the
  // disk or logging again.
  chunks_.emplace(clip, chunk);
  return chunk;
}

Mix_Music* SdlAudio::Music(const std::string& clip) {
  auto it = music_.find(clip);
  if (it != music_.end()) return it->second;
  Mix_Music* music = nullptr;
  if (auto file = Resources::Resolve(clip, {".ogg", ".wav"})) {
    music = Mix_LoadMUS(file->string().c_str());
    if (music == nullptr) Log::Error("Sound: cannot load " + file->string() + ": " + Mix_GetError());
  } else {
    Log::Error("Sound: not found = " + clip);
  }
  music_.emplace(clip, music);
  return music;
}

void SdlAudio::PlayMusic(const std::string& clip, bool loop, float volume) {
  Mix_Music* music = Music(clip);
  if (music == nullptr) {
    Mix_HaltMusic();
    return;
  }
  Mix_VolumeMusic(MixVolume(volume));
  if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) Log::Error("Sound: cannot play " + clip + ": " + Mix_GetError());
}

void SdlAudio::StopMusic() { Mix_HaltMusic(); }

void SdlAudio::FadeOutMusic(float seconds) {
  // Mix_FadeOutMusic answers 0 when it starts no fade; the music is then cut at once, as it is for
  // a length of zero or less.
  if (seconds <= 0.0f || Mix_FadeOutMusic(static_cast<int>(std::lround(seconds * 1000.0f))) == 0) Mix_HaltMusic();
}

void SdlAudio::SetMusicVolume(float volume) { Mix_VolumeMusic(MixVolume(volume)); }

int SdlAudio::PlayEffect(const std::string& clip, bool loop, float volume) {
  Mix_Chunk* chunk = Chunk(clip);
  if (chunk == nullptr) return -1;
  // Here the number counts repeats after the first play, so 0 plays once, while for Mix_PlayMusic
  // 1 does.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(handles_.size())) return -1;  // every channel busy
  // Volume belongs to the channel, not the clip: without this the effect would play at whatever
  // level the channel was left with.
  Mix_Volume(channel, MixVolume(volume));
  handles_[static_cast<std::size_t>(channel)] = nextHandle_;
  return nextHandle_++;
}

// A handle stays in handles_ after its effect has ended, so the channel must also be playing. If
// channel 3 started handle 7 and later handle 12, 7 is no longer found. Zero marks a channel not
// used yet, which is why handles below 1 are turned away first.
int SdlAudio::ChannelOf(int handle) const {
  if (handle <= 0) return -1;
  for (std::size_t c = 0; c < handles_.size(); ++c) {
    if (handles_[c] == handle && Mix_Playing(static_cast<int>(c)) != 0) return static_cast<int>(c);
  }
  return -1;
}

bool SdlAudio::IsEffectPlaying(int handle) const { return ChannelOf(handle) >= 0; }

void SdlAudio::StopEffect(int handle) {
  // A channel reused by a later effect carries a newer handle, so a stale handle stops nothing.
  const int channel = ChannelOf(handle);
  if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudio::StopAllEffects() { Mix_HaltChannel(-1); }

// Reaches the channels as they are now; PlayEffect sets its channel's volume again, so later
// effects keep their own.
void SdlAudio::SetEffectVolume(float volume) { Mix_Volume(-1, MixVolume(volume)); }

bool SdlAudio::HasClip(const std::string& clip) { return Resources::Resolve(clip, {".ogg", ".wav"}).has_value(); }

// Tries the sources in turn: the WAV file itself, a chunk already loaded, then the music stream,
// which loads the clip into the music cache as a side effect. 0 means the length is unknown.
float SdlAudio::ClipLength(const std::string& clip) {
  const auto file = Resources::Resolve(clip, {".ogg", ".wav"});
  if (!file) return 0.0f;
  if (file->extension() == ".wav") {
    const float seconds = WavInfo::Seconds(*file);
    if (seconds > 0.0f) return seconds;
  }
  // Decoded length of the chunk when it is loaded as an effect, else the stream's own duration.
  if (auto it = chunks_.find(clip); it != chunks_.end() && it->second != nullptr) {
    // For 16-bit stereo this is 4 bytes, so at 44100 Hz a chunk of 352800 bytes lasts 352800 /
    // 176400 = 2 seconds.
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format_) / 8) * channels_;
    if (bytesPerFrame > 0 && frequency_ > 0) {
      return static_cast<float>(it->second->alen) / static_cast<float>(bytesPerFrame * frequency_);
    }
  }
  Mix_Music* music = Music(clip);
  if (music == nullptr) return 0.0f;
  const double seconds = Mix_MusicDuration(music);
  return seconds > 0.0 ? static_cast<float>(seconds) : 0.0f;
}

}  // namespace engine
