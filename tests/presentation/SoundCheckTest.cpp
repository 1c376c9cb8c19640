/*
 * Runs SoundCheck over the real sounds, which must pass, and over a temporary root filled with
 * good and broken clips, layouts and animations. The helpers write those files, Problems() points
 * the engine's resource roots at them and returns what the check reports, and Count() looks for a
 * piece of text among the reports. Good files are mixed in to show that they draw no report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/Resources.h"
#include "game/core/ContentReport.h"
#include "game/presentation/SoundCheck.h"

namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV of `seconds` of a quiet tone.
void WriteWav(const fs::path& file, float seconds) {
  const std::uint32_t rate = 22050;
  const auto samples = static_cast<std::uint32_t>(static_cast<float>(rate) * seconds);
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  // Both writers copy the number as it lies in memory, which is the byte order WAV wants on a
  // little-endian machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The size leaves out the first 8 bytes of the 44-byte header, hence 36. For 0.3 s there are
  // 6615 samples, 13230 data bytes and 13266 here.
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
  // A square wave: 40 samples at 900, then 40 at 64636, which read as a signed 16-bit number is
  // -900. That is about 276 Hz at under 3% of full scale.
  for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 40) % 2 == 0 ? 900 : 64636));
}

void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::vector<char> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::vector<char>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class SoundCheckTest : public ::testing::Test {
 protected:
  // Problems() leaves its roots set, so they are put back here, where GoogleTest comes also after
  // a failed ASSERT.
  void TearDown() override { engine::Resources::SetRoots(engine::Resources::DefaultRoots()); }

  std::vector<std::string> Problems(const std::vector<fs::path>& roots) {
    engine::Resources::SetRoots(roots);
    ContentReport report;
    SoundCheck::Check(report);
    return report.Problems();
  }
  static int Count(const std::vector<std::string>& problems, const std::string& part) {
    return static_cast<int>(std::count_if(problems.begin(), problems.end(),
                                          [&](const std::string& p) { return p.find(part) != std::string::npos; }));
  }
  TempDir dir;
};

TEST_F(SoundCheckTest, TheShippedAndRenderedSoundsPass) {
  const auto problems = Problems(engine::Resources::DefaultRoots());
  // front() is evaluated only when the check fails, and then the list is not empty.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(SoundCheckTest, ReportsEachBrokenClipNameAndLength) {
  const fs::path root = dir.path();
  const fs::path rendered = engine::Resources::GeneratedRoot() / "Sounds" / "BGM" / "Title.ogg";
  ASSERT_TRUE(fs::exists(rendered)) << "the build renders the music first";
  WriteWav(root / "Sounds/SE/Hit.wav", 0.3f);                 // fine
  WriteWav(root / "Sounds/SE/ButtonPush.wav", 0.8f);          // a click that drags on
  WriteWav(root / "Sounds/SE/Warp.wav", 12.0f);               // an effect far too long
  WriteWav(root / "Sounds/SE/Tresurebomb.wav", 0.3f);         // letter case: not a slot name
  WriteWav(root / "Sounds/SE/AttackItem.wav", 0.3f);          // a slot that stays silent
  WriteWav(root / "Sounds/BGM/Bar1.wav", 3.0f);               // a music loop of three seconds
  auto wav = ReadBytes(root / "Sounds/SE/Hit.wav");
  // The 44-byte header still announces 13230 data bytes, but only 56 follow. The next clip stops
  // after the word WAVE, before its format chunk.
  WriteBytes(root / "Sounds/SE/Slash.wav", std::vector<char>(wav.begin(), wav.begin() + 100));  // cut short
  WriteBytes(root / "Sounds/SE/Stab.wav", std::vector<char>(wav.begin(), wav.begin() + 12));    // no chunks
  auto ogg = ReadBytes(rendered);
  WriteBytes(root / "Sounds/BGM/Title.ogg", ogg);             // fine
  std::vector<char> damaged = ogg;
  // Turns over every bit of 64 bytes in the middle. The start stays whole, so the file is still
  // taken for Ogg Vorbis and reported as damaged, unlike Dungeon.ogg, which holds WAV bytes.
  for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i) damaged[i] = static_cast<char>(~damaged[i]);
  WriteBytes(root / "Sounds/BGM/Battle.ogg", damaged);        // a damaged page in the middle
  WriteBytes(root / "Sounds/BGM/Dungeon.ogg", wav);           // a WAV under the wrong name
  WriteText(root / "Sounds/SE/Notes.txt", "not a sound");     // other files are left alone

  const auto problems = Problems({root});
  const std::vector<std::string> expected{
      "Sounds/SE/ButtonPush.wav: an interface sound must be under 0.5 s, this one is 0.80 s",
      "Sounds/SE/Warp.wav: an effect of 12.00 s (10 s at most)",
      "Sounds/SE/Tresurebomb.wav: not the name of any sound effect",
      "Sounds/SE/AttackItem.wav: this effect is kept silent, so the clip is never played",
      "Sounds/BGM/Bar1.wav: a music loop of only 3.00 s",
      "Sounds/SE/Slash.wav: the data chunk is cut short",
      "Sounds/SE/Stab.wav: no format chunk",
      "Sounds/BGM/Battle.ogg: damaged",
      "Sounds/BGM/Dungeon.ogg: not an Ogg Vorbis file",
  };
  for (const auto& part : expected) EXPECT_EQ(Count(problems, part), 1) << part;
  EXPECT_EQ(Count(problems, "Hit.wav"), 0);
  EXPECT_EQ(Count(problems, "Title.ogg"), 0);
  EXPECT_EQ(Count(problems, "Notes.txt"), 0);
  // Every slot without a file is reported, the silent ones never.
  EXPECT_EQ(Count(problems, "Sounds/SE/Blow: missing clip"), 1);
  EXPECT_EQ(Count(problems, "Sounds/BGM/Epilogue: missing clip"), 1);
  EXPECT_EQ(Count(problems, "Sounds/SE/Hit: missing clip"), 0);
  EXPECT_EQ(Count(problems, "DrumJapanese"), 0);
  // Of 60 effects, 2 are silent and 5 have a file here: Hit, ButtonPush, Warp, Slash and Stab. Of
  // 13 pieces, 4 have one: Bar1, Title, Battle and Dungeon. That leaves 53 + 9 = 62. A broken clip
  // still counts as present, Tresurebomb fills no slot and AttackItem is among the silent ones. A
  // new slot changes these numbers.
  EXPECT_EQ(Count(problems, "missing clip"), (60 - 2 - 5) + (13 - 4));
}

// Names must match in letter case too, so Town_Noon passes and town_noon does not. HpRecoverry is
// a known name in just this spelling, and an animation may name the silent AttackItem. The root
// holds no clips, so missing ones are reported as well; the total therefore counts only the
// reports with "unknown" in them.
TEST_F(SoundCheckTest, ReportsUnknownSoundNamesInLayoutsAndAnimations) {
  const fs::path root = dir.path();
  WriteText(root / "Layouts/Scenes/Story.json",
            R"({"name": "Canvas", "behaviours": [{"type": "StoryManager", "bgm": "HappyEnding"}],
                "children": [{"name": "A", "behaviours": [{"type": "SoundChanger", "bgm": "Town_Noon"}]},
                             {"name": "B", "behaviours": [{"type": "SoundChanger", "bgm": "town_noon"}]},
                             {"name": "C", "bgm": "NotASoundOwner"}]})");
  WriteText(root / "Anims/Effect/Hit.json", R"({"frames": ["Images/Effect/Hit01"], "intervals": [0.1], "se": "Hitt"})");
  WriteText(root / "Anims/Effect/Heal.json", R"({"frames": ["Images/Effect/Heal01"], "intervals": [0.1], "se": "HpRecoverry"})");
  WriteText(root / "Anims/Effect/Quiet.json", R"({"frames": ["Images/Effect/Heal01"], "intervals": [0.1], "se": "AttackItem"})");

  const auto problems = Problems({root});
  EXPECT_EQ(Count(problems, "Story.json: StoryManager: unknown music \"HappyEnding\""), 1);
  EXPECT_EQ(Count(problems, "Story.json: SoundChanger: unknown music \"town_noon\""), 1);
  EXPECT_EQ(Count(problems, "Hit.json: unknown sound effect \"Hitt\""), 1);
  EXPECT_EQ(Count(problems, "unknown"), 3) << "known names, and a bgm outside a sound behaviour, pass";
}

}  // namespace
