/*
 * Exercises the sound player by comparing what it reports about itself with the calls and channel
 * volumes recorded by the fixture's audio object. Time moves only when a test steps it, so clip
 * lengths, delayed stops and fades can be checked at exact moments. The player is reached as a
 * single shared instance that lives on across scene loads. Some tests therefore delete it, or load
 * a second scene, to see which state survives.
 */
#include "LogCapture.h"
#include "PresentationFixture.h"
#include "game/core/SettingData.h"
#include "game/presentation/SoundChanger.h"

namespace {

using SE = SoundManager::SE;
using BGM = SoundManager::BGM;

class SoundManagerTest : public PresentationTest {
 protected:
  // The base set-up comes first, then a scene is loaded. A test that needs its own nodes assigns
  // build and loads again.
  void SetUp() override {
    PresentationTest::SetUp();
    Load();
  }
  SoundManager& Sound() { return SoundManager::GetInstance(); }
  // Matches the whole recorded string, so a looped piece, recorded with a trailing " loop", is not
  // counted under its plain name.
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : audio->calls) n += c == call ? 1 : 0;
    return n;
  }
};

TEST_F(SoundManagerTest, NamesAreTheScriptNames) {
  EXPECT_EQ(SoundManager::kSECount, 60);
  EXPECT_EQ(SoundManager::kBGMCount, 13);
  EXPECT_EQ(SoundManager::FindSE("HpRecoverry"), SE::HpRecoverry);
  // The numbers are pinned as well as the names, so an entry inserted earlier in the list shows up
  // here as a shifted value.
  EXPECT_EQ(static_cast<int>(SoundManager::FindSE("MonserCry")), 32);
  EXPECT_EQ(static_cast<int>(SoundManager::FindSE("Training")), 59);
  EXPECT_EQ(SoundManager::FindSE("Max"), SE::Max);
  EXPECT_EQ(static_cast<int>(SoundManager::FindBGM("Town_Noon")), 12);
  EXPECT_EQ(SoundManager::FindBGM("Max"), BGM::Max);
}

TEST_F(SoundManagerTest, AnEffectRestartsOnlyWhenForcedOrDifferent) {
  // The second call finds Hit still sounding and is dropped, which leaves the count at 1; the
  // forced call below makes it 2.
  Sound().PlaySE(SE::Hit, false);
  Sound().PlaySE(SE::Hit, false);
  EXPECT_EQ(Count("effect Sounds/SE/Hit"), 1);
  Sound().PlaySE(SE::Hit, true);
  EXPECT_EQ(Count("effect Sounds/SE/Hit"), 2);
  SoundManager::PlayButtonSE();
  SoundManager::PlayButtonSE();
  EXPECT_EQ(Count("effect Sounds/SE/ButtonPush"), 2) << "button clicks always restart";
  Step(1.1);  // the 1 s clip has ended: the same effect plays again
  // ButtonPush is still the last effect asked for, yet this unforced call is not dropped. What
  // blocks a repeat is the clip still sounding, not merely the same name.
  Sound().PlaySE(SE::ButtonPush, false);
  EXPECT_EQ(Count("effect Sounds/SE/ButtonPush"), 3);
}

TEST_F(SoundManagerTest, SilentSlotsPlayNothingButCancelTheDelayedStop) {
  // Two lengths of a 1 s clip put the stop 2 s ahead, and the 3 s step further down runs well past
  // it.
  Sound().PlayLoopSE(SE::WinBattle, 2);
  ASSERT_TRUE(Sound().IsDelayStopPending());
  // Forgets the loop's own start, so that an empty list below proves the two silent slots sent
  // nothing.
  audio->calls.clear();
  Sound().PlaySE(SE::AttackItem, true);
  Sound().PlaySE(SE::DrumJapanese, true);
  EXPECT_TRUE(audio->calls.empty());
  EXPECT_FALSE(Sound().IsDelayStopPending());
  Step(3.0);
  EXPECT_TRUE(Sound().IsSEPlaying()) << "the loop was not stopped";
  EXPECT_EQ(Sound().GetCurrentSE(), SE::WinBattle);
  EXPECT_EQ(Sound().GetSELength(SE::AttackItem), 0.0f);
}

TEST_F(SoundManagerTest, DelayedStopsDoNotCutALaterSound) {
  // The jingle then a click inside its length: the click is not cut.
  Sound().PlayLoopSE(SE::WinBattle, 1);
  // The jingle's stop is due at 1.0 s. The click starts at 0.5 s and lasts until 1.5 s, so the
  // check at 1.1 s falls after the old stop time but inside the click.
  Step(0.5);
  Sound().PlaySE(SE::ButtonPush, true);
  Step(0.6);
  EXPECT_EQ(Sound().GetCurrentSE(), SE::ButtonPush);
  // Loop A, then loop B inside A's time: A's timer must not stop B early.
  Sound().PlayLoopSE(SE::Water, 1);
  // Counted from Water's start, its stop is due at 1.0 s, while Warp starts at 0.5 s and should
  // end at 2.5 s. The checks fall at 1.5 s and 2.6 s, one on each side of Warp's own end.
  Step(0.5);
  Sound().PlayLoopSE(SE::Warp, 2);
  Step(1.0);  // A's time is over
  EXPECT_TRUE(Sound().IsSEPlaying());
  EXPECT_EQ(Sound().GetCurrentSE(), SE::Warp);
  Step(1.1);  // B's two lengths are over
  EXPECT_FALSE(Sound().IsSEPlaying());
}

TEST_F(SoundManagerTest, MusicOfTheSamePieceIsNotRestartedUnlessForced) {
  Sound().PlayBGM(BGM::Dungeon, false, true);
  EXPECT_TRUE(Played("music Sounds/BGM/Dungeon loop"));
  Sound().StopBGM();
  // The stopped piece still counts as the current one, so an unforced request for it does nothing.
  // RestartBGM does start it, which makes the second recorded call.
  Sound().PlayBGM(BGM::Dungeon, false, true);
  EXPECT_FALSE(Sound().IsBGMPlaying()) << "stopped music stays stopped";
  Sound().RestartBGM();
  EXPECT_TRUE(Sound().IsBGMPlaying());
  EXPECT_EQ(Count("music Sounds/BGM/Dungeon loop"), 2);
  Sound().PlayBGM("Bar1", false);
  EXPECT_EQ(Sound().GetCurrentBGM(), BGM::Bar1);
  // From here on each request names no real sound. They log errors and leave Bar1 current, even
  // where the restart is forced.
  LogCapture log;
  Sound().PlayBGM("Max", false);
  Sound().PlayBGM(BGM::Max, true, true);
  Sound().PlaySE("NoSuchSound", true);
  EXPECT_TRUE(log.HasError("PlayBGM: unknown name = Max"));
  EXPECT_TRUE(log.HasError("NoSuchSound"));
  EXPECT_EQ(Sound().GetCurrentBGM(), BGM::Bar1);
}

TEST_F(SoundManagerTest, ChannelVolumeFollowsTheLevelAndTheSwitches) {
  // A level is clamped to 0..3 and divided by 3, the same for both channels: 9 becomes 3 and gives
  // 1.0, -1 becomes 0 and gives silence.
  const std::pair<int, float> levels[] = {{0, 0.0f}, {1, 1.0f / 3}, {2, 2.0f / 3}, {3, 1.0f}, {9, 1.0f}, {-1, 0.0f}};
  Sound().PlayBGM(BGM::Town_Noon, false, true);
  for (const auto& [level, expected] : levels) {
    Sound().SetVolume(level);
    EXPECT_NEAR(audio->musicVolume, expected, 1e-6f) << level;
    EXPECT_NEAR(audio->effectVolume, expected, 1e-6f) << level;
  }
  Sound().SetVolume(2);
  EXPECT_EQ(PrefsStore::GetInt(SoundManager::KEY_VOLUME), 2);
  SettingData::SetEnableBGM(false);
  Sound().UpdateBGMVolume();
  EXPECT_EQ(audio->musicVolume, 0.0f);
  EXPECT_TRUE(Sound().IsBGMPlaying()) << "muted music plays on silently";
  SettingData::SetEnableBGM(true);
  Sound().UpdateBGMVolume();
  // Muting did not touch the stored level, so switching music back on returns to 2/3 and not to
  // full volume.
  EXPECT_NEAR(audio->musicVolume, 2.0f / 3, 1e-6f);
  // No update call follows for effects: the next PlaySE applies the switch by itself.
  SettingData::SetEnableSE(false);
  Sound().PlaySE(SE::Hit, true);
  EXPECT_EQ(audio->effectVolume, 0.0f);
}

TEST_F(SoundManagerTest, StoredVolumeIsLoadedClamped) {
  PrefsStore::SetInt(SoundManager::KEY_VOLUME, 7);
  // The stored level is read when the instance is created. Deleting it makes the next Sound()
  // build a new one, which turns the stored 7 into 3.
  SoundManager::DeleteInstance();
  EXPECT_EQ(Sound().GetVolume(), 3);
  PrefsStore::SetInt(SoundManager::KEY_VOLUME, 1);
  SoundManager::DeleteInstance();
  EXPECT_EQ(Sound().GetVolume(), 1);
}

TEST_F(SoundManagerTest, FadeOutFallsInEqualStepsStopsAndRestoresTheVolume) {
  Sound().PlayBGM(BGM::Title, false, true);
  Sound().FadeOutBGM(1.0f);
  // The first step is taken inside the call itself. One second is cut into 40 steps of 0.025 s, so
  // the volume is 0.975 before any time has passed.
  EXPECT_NEAR(Sound().GetBGMVolume(), 1.0f - 1.0f / 40, 1e-5f);
  // Steps fall at 0, 0.025 and so on, which puts the 20th at 0.475 s and the 21st at 0.5 s.
  // Stopping one frame short keeps the 21st out.
  Step(0.5 - kFrame);
  EXPECT_NEAR(Sound().GetBGMVolume(), 0.5f, 1e-4f);  // 20 steps of 1/40
  Step(0.5);
  EXPECT_NEAR(Sound().GetBGMVolume(), 0.0f, 1e-4f);
  EXPECT_TRUE(Sound().IsBGMPlaying()) << "silent after about a second, stopped one step later";
  // Silence came with the 40th step at 0.975 s and the stop is due at 1.0 s, one frame ahead of
  // this point; 0.03 s carries the clock past it.
  Step(0.03);
  EXPECT_FALSE(Sound().IsBGMPlaying());
  EXPECT_FLOAT_EQ(audio->musicVolume, 1.0f) << "the channel is back at its volume";
  // No length: straight to the end instead of dividing by zero.
  Sound().PlayBGM(BGM::Battle, false, true);
  Sound().FadeOutBGM(0.0f);
  EXPECT_FALSE(Sound().IsBGMPlaying());
  EXPECT_FLOAT_EQ(audio->musicVolume, 1.0f);
}

TEST_F(SoundManagerTest, TimersOfTheSoundPlayerOutliveScenesButOwnedCallbacksDoNot) {
  int ran = 0;
  engine::Node& owner = canvas->CreateChild("Owner");
  auto* behaviour = owner.AddBehaviour<SoundChanger>();
  Step(kFrame);
  Sound().WaitCallback(0.5f, [&] { ran += 1; });
  // The weights 1 and 10 show which callback ran: a total of 1 means only the one without an
  // owner, 11 would mean both.
  Sound().WaitCallback(0.5f, [&] { ran += 10; }, behaviour);
  Sound().PlayLoopSE(SE::WinBattle, 1);
  engine::SceneManager::Get().Register("Empty", [](engine::Scene&) {});
  engine::SceneManager::Get().LoadScene("Empty");
  // Covers both the 0.5 s waits and the 1 s jingle, all of which were started before the old scene
  // went away.
  Step(1.2);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(Sound().IsSEPlaying()) << "the jingle's stop ran across the scene change";
}

TEST_F(SoundManagerTest, AMissingClipIsLoggedOnceAndSilent) {
  audio->assumeAllClips = false;
  LogCapture log;
  Sound().PlaySE(SE::Hit, true);
  Sound().PlaySE(SE::Hit, true);
  Sound().PlayBGM(BGM::Epilogue, true, true);
  // Two errors for three requests: the second Hit adds none, while the music clip has its own.
  EXPECT_EQ(log.errors.size(), 2u);
  EXPECT_TRUE(log.HasError("Sounds/SE/Hit"));
  EXPECT_TRUE(log.HasError("Sounds/BGM/Epilogue"));
  EXPECT_FALSE(Sound().IsSEPlaying());
  EXPECT_FALSE(Sound().IsBGMPlaying());
}

TEST_F(SoundManagerTest, SoundChangerStartsItsMusicWhenTheSceneStarts) {
  // Another piece is playing first, so the change to Town_Night can only come from the new scene's
  // behaviour.
  Sound().PlayBGM(BGM::Title, false, true);
  build = [](engine::Node& c) {
    c.AddBehaviour<SoundChanger>(nlohmann::json{{"bgm", "Town_Night"}, {"loop", false}});
  };
  Load();
  EXPECT_EQ(Sound().GetCurrentBGM(), BGM::Town_Night);
  EXPECT_TRUE(Played("music Sounds/BGM/Town_Night"));
}

}  // namespace
