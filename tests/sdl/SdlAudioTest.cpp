/*
 * Plays generated WAV files through the engine's SDL audio and checks effect handles, clip lengths
 * and error logging. Each test gets its own temporary asset root holding a two second clip and a
 * half second one, and the audio object opens on SDL's dummy driver, so no sound device is needed.
 * The resource roots are static state that outlives a test, so they are set again once it ends.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/Resources.h"
#include "engine/sdl/SdlAudio.h"

namespace {

// A mono 16-bit PCM WAV of `seconds` of a quiet square wave.
void WriteWav(const std::filesystem::path& file, float seconds) {
  const std::uint32_t rate = 22050;
  const auto samples = static_cast<std::uint32_t>(static_cast<float>(rate) * seconds);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts what follows it: 36 header bytes plus two bytes a sample, so 88236 for
  // the 44100 samples of the 2 second clip.
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  // The value flips every 50 samples, a period of 100 samples or about 220 Hz; 63536 is -2000 when
  // read as signed 16 bits.
  for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 50) % 2 == 0 ? 2000 : 63536));
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks the driver when audio starts, so the variable must be set before Open.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::create_directories(dir.path() / "Sounds" / "SE");
    WriteWav(dir.path() / "Sounds" / "SE" / "Long.wav", 2.0f);
    WriteWav(dir.path() / "Sounds" / "SE" / "Short.wav", 0.5f);
    engine::Resources::SetRoots({dir.path()});
    audio = engine::SdlAudio::Open();
  }
  void TearDown() override {
    // The audio object goes before the subsystem under it is shut down.
    audio.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    engine::Resources::SetRoots({MORVANTIS_ASSETS});
  }
  TempDir dir;
  std::unique_ptr<engine::SdlAudio> audio;
};

TEST_F(SdlAudioTest, PlaysAndStopsEffectsByHandle) {
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->HasClip("Sounds/SE/Long"));
  EXPECT_NEAR(audio->ClipLength("Sounds/SE/Long"), 2.0f, 0.01f);
  EXPECT_NEAR(audio->ClipLength("Sounds/SE/Short"), 0.5f, 0.01f);

  const int first = audio->PlayEffect("Sounds/SE/Long", true, 0.8f);
  ASSERT_GT(first, 0);
  EXPECT_TRUE(audio->IsEffectPlaying(first));
  audio->StopEffect(first);
  EXPECT_FALSE(audio->IsEffectPlaying(first));

  // The freed channel plays the next effect; the old handle must not stop it.
  const int second = audio->PlayEffect("Sounds/SE/Long", false, 1.0f);
  ASSERT_GT(second, 0);
  EXPECT_NE(second, first);
  audio->StopEffect(first);
  EXPECT_TRUE(audio->IsEffectPlaying(second));
  audio->StopAllEffects();
  EXPECT_FALSE(audio->IsEffectPlaying(second));

  audio->PlayMusic("Sounds/SE/Long", true, 0.5f);
  audio->SetMusicVolume(0.2f);
  audio->FadeOutMusic(0.1f);
  audio->StopMusic();
}

TEST_F(SdlAudioTest, MissingClipsPlayNothingAndAreLoggedOnce) {
  ASSERT_NE(audio, nullptr);
  LogCapture log;
  EXPECT_FALSE(audio->HasClip("Sounds/SE/Nope"));
  EXPECT_EQ(audio->PlayEffect("Sounds/SE/Nope", false, 1.0f), -1);
  EXPECT_EQ(audio->PlayEffect("Sounds/SE/Nope", false, 1.0f), -1);
  audio->PlayMusic("Sounds/BGM/Nope", true, 1.0f);
  EXPECT_EQ(audio->ClipLength("Sounds/SE/Nope"), 0.0f);
  // Five calls asked for a missing clip, but under only two paths, hence two errors.
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_TRUE(log.HasError("Sounds/SE/Nope"));
  EXPECT_TRUE(log.HasError("Sounds/BGM/Nope"));
}

}  // namespace
