/*
 * Plays effects on one channel and music on another, and keeps the volume level they share.
 * Requests pass through the clip check first, so a missing file is logged once and leads to
 * silence. Timed work, such as ending a loop or fading the music, runs as sequences on the scene
 * manager's persistent clock and goes on across scene changes. Those sequences are owned by the
 * instance, so DeleteInstance can cancel them before it frees the object. The level is loaded in
 * the constructor and written back by SetVolume.
 */
#include "game/presentation/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio.h"
#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Task.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"

namespace {

// The index is the enum value, so the order must follow SE. The spelling counts too, odd ones
// included, because SEPath builds the clip's file name from it. A list one entry short would still
// compile and leave a null pointer at the end.
constexpr std::array<const char*, SoundManager::kSECount + 1> kSENames{
    "Slash", "Blow", "Stab", "Guard", "HpRecoverry", "Magic_Thunder", "Magic_Flame", "Magic_Ice", "CardMatch",
    "SkillUse", "AttackItem", "LvUp", "Gameover", "WinBattle", "MonsterAttack", "MonsterSpell", "AttackMiss",
    "Monster_Cry", "Monster_Cut", "Monster_Curse", "Monster_palaly", "Monster_Poison", "Monster_Stone",
    "TresureBomb", "FootStep", "FootStepShort", "ButtonPush", "BlackSmith", "TresureGet", "DrumJapanese",
    "Equipping", "MagicChime01", "MonserCry", "Quest", "SoulTransfer", "TitleMenuClick", "Unlock", "WaterDrink",
    "Hit", "Fire01", "Fire02", "Fire03", "Ice01", "Ice02", "Ice03", "Thunder01", "Thunder02", "Thunder03",
    "Arrow", "Axe", "Knife", "Spell", "Sword", "Trap_FallRock", "Trap_MagicWall", "FloorTrap", "Water",
    "DoorOpen", "Warp", "Training", "Max"};

// listBGMNames: the names in value order, Max included.
constexpr std::array<const char*, SoundManager::kBGMCount + 1> kBGMNames{
    "Battle", "BossBattle", "Dungeon", "Title", "LastBossBattle", "Bar1", "Bar2", "Dungeon_Last", "Emergency",
    "Epilogue", "HappyEnd", "Town_Night", "Town_Noon", "Max"};

std::unique_ptr<SoundManager>& Instance() {
  static std::unique_ptr<SoundManager> instance;
  return instance;
}

engine::Sequencer& Clock() { return engine::SceneManager::Get().PersistentSequences(); }
double Now() { return engine::SceneManager::Get().RunTime(); }

engine::Task DelayStop(float seconds, std::uint64_t token, std::function<void(std::uint64_t)> stop) {
  co_await engine::Wait{seconds};
  stop(token);
}

engine::Task WaitThen(float seconds, std::function<void()> action) {
  co_await engine::Wait{seconds};
  if (action) action();
}

}  // namespace

SoundManager& SoundManager::GetInstance() {
  // The instance is stored after its constructor returns, so nothing called from Load may use
  // GetInstance: it would start building a second one.
  if (!Instance()) Instance().reset(new SoundManager());
  return *Instance();
}

void SoundManager::DeleteInstance() {
  if (Instance()) Clock().CancelOwner(Instance().get());  // its timers point at it
  Instance().reset();
}

SoundManager::SoundManager() { Load(); }

// Nothing here may reach the scene manager: at process exit it can be gone already.
SoundManager::~SoundManager() = default;

const char* SoundManager::GetSEName(SE type) {
  const int i = static_cast<int>(type);
  // The count itself is allowed as an index, since the last entry is "Max"; values outside the
  // table give the same name.
  return i >= 0 && i <= kSECount ? kSENames[static_cast<std::size_t>(i)] : "Max";
}

const char* SoundManager::GetBGMName(BGM type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i <= kBGMCount ? kBGMNames[static_cast<std::size_t>(i)] : "Max";
}

// The end marker is not searched, so the name "Max" is as unknown as any other wrong name.
SoundManager::SE SoundManager::FindSE(std::string_view name) {
  for (int i = 0; i < kSECount; ++i) {
    if (name == kSENames[static_cast<std::size_t>(i)]) return static_cast<SE>(i);
  }
  return SE::Max;
}

SoundManager::BGM SoundManager::FindBGM(std::string_view name) {
  for (int i = 0; i < kBGMCount; ++i) {
    if (name == kBGMNames[static_cast<std::size_t>(i)]) return static_cast<BGM>(i);
  }
  return BGM::Max;
}

std::string SoundManager::SEPath(SE type) { return std::string("Sounds/SE/") + GetSEName(type); }
std::string SoundManager::BGMPath(BGM type) { return std::string("Sounds/BGM/") + GetBGMName(type); }

bool SoundManager::CheckClip(const std::string& path) {
  if (engine::Audio::Get().HasClip(path)) return true;
  // insert reports whether the path is new, which limits the log to one line per clip however
  // often it is asked for.
  if (reportedMissing_.insert(path).second) engine::Log::Error("SoundManager: missing clip " + path);
  return false;
}

bool SoundManager::HasSEClip(SE type) {
  // Silent effects are turned away before CheckClip, so they are not logged as missing.
  if (type == SE::Max || IsSilent(type)) return false;
  if (static_cast<int>(type) < 0 || static_cast<int>(type) > kSECount) return false;
  return CheckClip(SEPath(type));
}

bool SoundManager::HasBGMClip(BGM type) {
  if (static_cast<int>(type) < 0 || static_cast<int>(type) >= kBGMCount) return false;
  return CheckClip(BGMPath(type));
}

bool SoundManager::IsSEPlaying() const {
  if (seHandle_ < 0) return false;
  // A loop counts as playing until it is stopped. A single effect is judged by the clock: a clip
  // of 0.8 s started at 12.0 plays until 12.8.
  return seLoop_ || Now() < seEndTime_;
}

void SoundManager::StopSEChannel() {
  if (seHandle_ >= 0) engine::Audio::Get().StopEffect(seHandle_);
  seHandle_ = -1;
  seType_ = SE::Max;
  seLoop_ = false;
}

void SoundManager::CancelDelayStop() {
  isDelayStopEnable = false;
  ++delayStopToken_;  // a timer already running no longer matches
}

void SoundManager::PlaySE(SE type, bool isForce) {
  // Drops the timer of an earlier PlayLoopSE, which would otherwise cut off the effect started
  // here.
  CancelDelayStop();
  if (!HasSEClip(type)) return;
  if (IsSEPlaying()) {
    // Without force, Slash asked for during Slash is ignored, while Blow asked for during Slash
    // cuts it off.
    if (!isForce && seType_ == type) return;
    StopSEChannel();
  }
  engine::Audio& audio = engine::Audio::Get();
  const std::string path = SEPath(type);
  seHandle_ = audio.PlayEffect(path, false, CurrentSETarget());
  // A negative handle means the effect did not start, so no type is remembered for it.
  seType_ = seHandle_ >= 0 ? type : SE::Max;
  seLoop_ = false;
  seEndTime_ = Now() + audio.ClipLength(path);
}

void SoundManager::PlaySE(std::string_view name, bool isPlayForce) {
  const SE type = FindSE(name);
  if (type == SE::Max) {
    engine::Log::Error("PlaySE: unknown name = " + std::string(name));
    return;
  }
  PlaySE(type, isPlayForce);
}

// Forced, so quick presses each start the sound afresh.
void SoundManager::PlayButtonSE() { GetInstance().PlaySE(SE::ButtonPush, true); }

void SoundManager::PlayLoopSE(SE type, int count) {
  CancelDelayStop();
  // Stops the channel before looking for the clip, so a missing loop leaves silence instead of the
  // previous effect.
  StopSEChannel();
  if (!HasSEClip(type)) return;
  engine::Audio& audio = engine::Audio::Get();
  const std::string path = SEPath(type);
  seHandle_ = audio.PlayEffect(path, true, CurrentSETarget());
  if (seHandle_ < 0) return;
  seType_ = type;
  seLoop_ = true;
  // The loop ends by time: a clip of 0.4 s with a count of 3 is stopped after 1.2 s. A negative
  // count is treated as 0.
  const float seconds = audio.ClipLength(path) * static_cast<float>(std::max(count, 0));
  // Each delayed stop carries its own token: only the newest request may stop the channel.
  isDelayStopEnable = true;
  const std::uint64_t token = ++delayStopToken_;
  // The lambda holds a bare this; it is safe to call because the sequence is owned by this and
  // cancelled in DeleteInstance.
  Clock().Start(DelayStop(seconds, token, [this](std::uint64_t t) {
                  if (!isDelayStopEnable || t != delayStopToken_) return;
                  isDelayStopEnable = false;
                  StopSEChannel();
                }),
                this);
}

float SoundManager::GetSELength(SE type) {
  // A silent or missing effect has length 0, so code waiting for its end does not wait.
  if (!HasSEClip(type)) return 0.0f;
  return engine::Audio::Get().ClipLength(SEPath(type));
}

void SoundManager::PlayBGM(BGM type, bool isPlayForce, bool isLoop) {
  // Lets the same piece run on across scenes; force restarts it from the beginning.
  if (type == oldBGM && !isPlayForce) return;
  if (static_cast<int>(type) < 0 || type >= BGM::Max) {
    engine::Log::Error(std::string("PlayBGM: unknown name = ") + GetBGMName(type));
    return;
  }
  // Remembered before the clip check, so RestartBGM will try this piece again even if its clip is
  // missing now.
  oldBGM = type;
  if (!HasBGMClip(type)) {
    // Silence rather than the previous piece.
    if (bgmPlaying_) engine::Audio::Get().StopMusic();
    bgmPlaying_ = false;
    return;
  }
  bgmVolume_ = CurrentBGMTarget();
  engine::Audio::Get().PlayMusic(BGMPath(type), isLoop, bgmVolume_);
  bgmPlaying_ = true;
}

void SoundManager::PlayBGM(std::string_view name, bool isPlayForce) {
  const BGM type = FindBGM(name);
  if (type == BGM::Max) {
    engine::Log::Error("PlayBGM: unknown name = " + std::string(name));
    return;
  }
  PlayBGM(type, isPlayForce, true);
}

// Leaves oldBGM as it is, which is what lets RestartBGM bring the piece back.
void SoundManager::StopBGM() {
  engine::Audio::Get().StopMusic();
  bgmPlaying_ = false;
}

void SoundManager::RestartBGM() {
  if (oldBGM == BGM::Max) return;
  PlayBGM(oldBGM, true, true);
}

namespace {
// Lowers the mixer volume step by step, stops the music, then restores the level. With a volume of
// 0.8, an interval of 1 s and a tick of 0.1 s, each step takes off 0.08. The steps go through
// apply, which leaves the saved level and the effects alone.
engine::Task FadeOutSequence(SoundManager* self, float interval, std::function<void(float)> apply,
                             std::function<float()> present) {
  const int remembered = self->GetVolume();
  float v = present();
  const float tick = self->intervalFadeTick;
  // A fade of no length (or a broken one) ends at once instead of dividing by zero.
  const float step = interval > 0.0f && tick > 0.0f ? v / (interval / tick) : v;
  for (;;) {
    if (!(v > 0.0f)) {
      // Stopping comes first; restoring the volume before it would let the piece sound again at
      // full strength.
      self->StopBGM();
      self->SetVolume(remembered);
      co_return;
    }
    v = std::max(v - step, 0.0f);
    apply(v);
    // With no interval the first turn brings v to 0 and the second stops the music, both without a
    // wait.
    if (interval > 0.0f) co_await engine::Wait{tick};
  }
}
}  // namespace

void SoundManager::FadeOutBGM(float interval) {
  Clock().Start(FadeOutSequence(
                    this, interval, [this](float v) { ApplyBGMVolume(v); }, [this] { return bgmVolume_; }),
                this);
}

void SoundManager::WaitCallback(float interval, std::function<void()> action, engine::Behaviour* owner) {
  if (owner != nullptr) {
    // On the owner's sequence the action is dropped if the owner goes first, so it may point at
    // the owner. On the persistent clock below it can outlive the scene that asked for it.
    owner->StartSequence(WaitThen(interval, std::move(action)));
    return;
  }
  Clock().Start(WaitThen(interval, std::move(action)), this);
}

void SoundManager::SetVolume(int level) {
  // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined with
  // crossed bounds.
  volume = std::clamp(level, 0, std::max(MaxVolume, 0));
  // Both updates derive their target from the new level, so it has to be set before them.
  UpdateBGMVolume();
  UpdateSEVolume();
  Save();
}

float SoundManager::GetRealVolume(int level) const {
  // Level 7 of a MaxVolume of 10 gives 0.7; the casts prevent an integer division, which would
  // give 0.
  return MaxVolume > 0 ? static_cast<float>(level) / static_cast<float>(MaxVolume) : 0.0f;
}

float SoundManager::CurrentBGMTarget() const {
  // Switched-off music is set to volume 0 and not stopped, so it can be heard again once the
  // setting is back on and the volume is updated.
  return SettingData::IsEnableBGM() ? volumeRateBGM * GetRealVolume(volume) : 0.0f;
}

float SoundManager::CurrentSETarget() const {
  return SettingData::IsEnableSE() ? volumeRateSE * GetRealVolume(volume) : 0.0f;
}

void SoundManager::ApplyBGMVolume(float v) {
  // Keeps a copy of what the mixer was given; a fade-out starts from this value.
  bgmVolume_ = v;
  engine::Audio::Get().SetMusicVolume(v);
}

void SoundManager::UpdateBGMVolume() { ApplyBGMVolume(CurrentBGMTarget()); }

void SoundManager::UpdateSEVolume() { engine::Audio::Get().SetEffectVolume(CurrentSETarget()); }

void SoundManager::Save() { PrefsStore::SetInt(KEY_VOLUME, volume); }

void SoundManager::Load() {
  const int stored = PrefsStore::GetInt(KEY_VOLUME, DefaultVolume);
  if (stored < 0 || stored > MaxVolume) {
    engine::Log::Error("SoundManager.Load: volume out of range = " + std::to_string(stored));
  }
  // An out-of-range level is clamped here and saved back: with a MaxVolume of 10, a stored 25
  // becomes 10. The call also hands the volumes to the audio engine for the first time.
  SetVolume(stored);
}
