#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class Behaviour;
}

// The one sound player of the run: a music channel and an effect channel over engine::Audio. Clips are
// resource paths "Sounds/SE/<name>" and "Sounds/BGM/<name>"; a slot whose file is missing logs an error
// once and stays silent. Its timed actions (delayed effect stop, music fade) run on the persistent
// sequences of the scene manager, so scene changes do not cut them.
class SoundManager {
 public:
  enum class SE {
    Slash, Blow, Stab, Guard, HpRecoverry, Magic_Thunder, Magic_Flame, Magic_Ice, CardMatch, SkillUse,
    AttackItem, LvUp, Gameover, WinBattle, MonsterAttack, MonsterSpell, AttackMiss, Monster_Cry, Monster_Cut,
    Monster_Curse, Monster_palaly, Monster_Poison, Monster_Stone, TresureBomb, FootStep, FootStepShort,
    ButtonPush, BlackSmith, TresureGet, DrumJapanese, Equipping, MagicChime01, MonserCry, Quest, SoulTransfer,
    TitleMenuClick, Unlock, WaterDrink, Hit, Fire01, Fire02, Fire03, Ice01, Ice02, Ice03, Thunder01,
    Thunder02, Thunder03, Arrow, Axe, Knife, Spell, Sword, Trap_FallRock, Trap_MagicWall, FloorTrap, Water,
    DoorOpen, Warp, Training, Max
  };
  enum class BGM {
    Battle, BossBattle, Dungeon, Title, LastBossBattle, Bar1, Bar2, Dungeon_Last, Emergency, Epilogue,
    HappyEnd, Town_Night, Town_Noon, Max
  };
  static constexpr int kSECount = static_cast<int>(SE::Max);
  static constexpr int kBGMCount = static_cast<int>(BGM::Max);
  static constexpr const char* KEY_VOLUME = "SoundManager.volume";

  static SoundManager& GetInstance();
  // Drops the instance (tests start each case from a fresh one; the next GetInstance loads again).
  static void DeleteInstance();

  static const char* GetSEName(SE type);
  static const char* GetBGMName(BGM type);
  // The value of that exact name; none (Max) when there is none.
  static SE FindSE(std::string_view name);
  static BGM FindBGM(std::string_view name);
  // AttackItem and DrumJapanese are never given a clip.
  static bool IsSilent(SE type) { return type == SE::AttackItem || type == SE::DrumJapanese; }
  // Resource paths of the clips ("Sounds/SE/Hit", "Sounds/BGM/Title").
  static std::string SEPath(SE type);
  static std::string BGMPath(BGM type);

  void PlaySE(SE type, bool isForce = false);
  void PlaySE(std::string_view name, bool isPlayForce = false);
  static void PlayButtonSE();
  void PlayLoopSE(SE type, int count);
  float GetSELength(SE type);

  void PlayBGM(BGM type, bool isPlayForce = false, bool isLoop = true);
  void PlayBGM(std::string_view name, bool isPlayForce = false);
  void StopBGM();
  void RestartBGM();
  BGM GetCurrentBGM() const { return oldBGM; }
  void FadeOutBGM(float interval);

  // Runs `action` once after `interval` seconds. With an owner the wait is one of the owner's sequences
  // and is dropped with it; without one it runs on the sound player's own clock.
  void WaitCallback(float interval, std::function<void()> action, engine::Behaviour* owner = nullptr);

  int GetVolume() const { return volume; }
  void SetVolume(int level);  // clamps, applies both channels, saves
  float GetRealVolume(int level) const;
  void UpdateBGMVolume();
  void UpdateSEVolume();
  void Save();
  void Load();

  // What the channels hold (tests and the screen view).
  bool IsSEPlaying() const;
  SE GetCurrentSE() const { return seType_; }
  bool IsBGMPlaying() const { return bgmPlaying_; }
  float GetBGMVolume() const { return bgmVolume_; }
  bool IsDelayStopPending() const { return isDelayStopEnable; }

  float volumeRateSE = 1.0f;
  float volumeRateBGM = 1.0f;
  int MaxVolume = 3;
  int DefaultVolume = 3;
  int volume = 3;
  BGM oldBGM = BGM::Max;
  bool isDelayStopEnable = false;
  float intervalFadeTick = 0.025f;

  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

 private:
  SoundManager();
  bool HasSEClip(SE type);
  bool HasBGMClip(BGM type);
  bool CheckClip(const std::string& path);
  void StopSEChannel();
  void CancelDelayStop();
  float CurrentBGMTarget() const;
  float CurrentSETarget() const;
  void ApplyBGMVolume(float v);

  int seHandle_ = -1;
  SE seType_ = SE::Max;
  bool seLoop_ = false;
  double seEndTime_ = 0.0;
  std::uint64_t delayStopToken_ = 0;
  bool bgmPlaying_ = false;
  float bgmVolume_ = 0.0f;
  std::set<std::string> reportedMissing_;
};
