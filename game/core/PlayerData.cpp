/*
 * Keeps the one player state, mirrors it in PrefsStore and applies the game rules to it: clock,
 * fatigue, HP, bad statuses, battle boosts, experience and growth points. GetInstance creates the
 * object and Load fills it, brings damaged values into range and writes the result back. Level,
 * base parameters, HP, experience and fatigue are stored per character id, so a change of
 * character has to save the old one before it loads the new one. Other systems are reached through
 * the optional callbacks of Subsystems, each tested before it is called. Several changes, such as
 * AddGold and AddDamage, stay in memory until a later Save.
 */
#include "game/core/PlayerData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Log.h"
#include "game/core/Lib.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/data/CharacterData.h"
#include "game/data/LevelData.h"

namespace {

// The static inside the function is built on first use, so it does not depend on the start-up
// order of globals. GetInstance, HasInstance and ResetInstance all work on this one slot.
std::unique_ptr<PlayerData>& Slot() {
  static std::unique_ptr<PlayerData> instance;
  return instance;
}

// Callers add or subtract in 64 bits and clamp afterwards, so a sum such as 2147483647 + 1 ends at
// hi instead of overflowing. lo must not be greater than hi, as std::clamp requires.
int ClampInt(std::int64_t value, int lo, int hi) {
  return static_cast<int>(std::clamp<std::int64_t>(value, lo, hi));
}

// A value read from the save that is out of its range is brought into it, with an error log.
int Ranged(const char* name, int value, int lo, int hi) {
  if (value >= lo && value <= hi) return value;
  const int fixed = std::clamp(value, lo, hi);
  engine::Log::Error(std::string("PlayerData.Load: ") + name + " = " + std::to_string(value) + " is out of range, " +
                     std::to_string(fixed) + " is used");
  return fixed;
}

// A boost read from the save that is not a number (or infinite) is 0, with an error log.
float Finite(const char* name, float value) {
  // The magic and avoid boosts grow by +=, and a NaN or an infinity loaded here would spoil each
  // later sum.
  if (std::isfinite(value)) return value;
  engine::Log::Error(std::string("PlayerData.Load: ") + name + " is not a finite number, 0 is used");
  return 0.0f;
}

// Cuts by length without comparing, so the caller must have checked that name starts with prefix.
// A name shorter than the prefix would make substr throw. The result is a view into name.
std::string_view Rest(std::string_view name, std::string_view prefix) { return name.substr(prefix.size()); }

// These texts are part of the save format. If one is changed, Load no longer finds the value
// stored under the old text and falls back to the default.
constexpr const char* kName = "PlayerData.playerName";
constexpr const char* kCharacterId = "PlayerData.characterId";
constexpr const char* kLv = "PlayerData.playerLv";
constexpr const char* kGp = "PlayerData.playerGp";
constexpr const char* kUsedGp = "PlayerData.playerUsedGp";
constexpr const char* kHp = "PlayerData.playerHp";
constexpr const char* kExp = "PlayerData.playerExp";
constexpr const char* kVit = "PlayerData.playerVit";
constexpr const char* kStr = "PlayerData.playerStr";
constexpr const char* kInt = "PlayerData.playerInt";
constexpr const char* kAgi = "PlayerData.playerAgi";
constexpr const char* kDex = "PlayerData.playerDex";
// The stored text says playerChm although the field is playerMen. It has to stay so for existing
// saves to keep the parameter.
constexpr const char* kMen = "PlayerData.playerChm";
constexpr const char* kTired = "PlayerData.tired";
constexpr const char* kCoin = "PlayerData.coinCount";
constexpr const char* kStone = "PlayerData.stoneCount";
constexpr const char* kStorage = "PlayerData.storagePageNum";
constexpr const char* kElapsed = "PlayerData.elapsedSecond";
constexpr const char* kTownPlace = "PlayerData.currentTownPlace";
constexpr const char* kOldTired = "PlayerData.oldTiredSecond";
constexpr const char* kUseItem = "PlayerData.isUseItem";
constexpr const char* kPoison = "PlayerData.IsPoison";
constexpr const char* kParalysis = "PlayerData.IsParalysis";
constexpr const char* kCountParalysis = "PlayerData.CountParalysis";
// Key of the bad status flag isStone, while kStone above is the key of the stoneCount currency.
constexpr const char* kStoneStatus = "PlayerData.IsStone";
constexpr const char* kCountStone = "PlayerData.CountStone";
constexpr const char* kCountStonePhase = "PlayerData.CountStonePhase";
constexpr const char* kCurse = "PlayerData.IsCurse";
constexpr const char* kCountCurse = "PlayerData.CountCurse";
constexpr const char* kCursedInBattle = "PlayerData.isCursedInThisBattle";
constexpr const char* kBleed = "PlayerData.IsBleed";
constexpr const char* kCountBleed = "PlayerData.CountBleed";
constexpr const char* kConfuse = "PlayerData.IsConfuse";
constexpr const char* kCountConfuse = "PlayerData.CountConfuse";
constexpr const char* kGotClearItem = "PlayerData.IsGotClearItem";
constexpr const char* kMaxDamage = "PlayerData.MaxDamage";
constexpr const char* kPlayerTurn = "PlayerData.PlayerTurn";
constexpr const char* kClearCount = "PlayerData.ClearCount";
constexpr const char* kBoostAtk = "PlayerData.SkillUpPercentAtk";
constexpr const char* kBoostDef = "PlayerData.SkillUpPercentDef";
constexpr const char* kBoostMagic = "PlayerData.SkillUpPercentMagic";
constexpr const char* kBoostAvoid = "PlayerData.SkillUpPercentAvoid";
constexpr const char* kBoostMaxHp = "PlayerData.SkillUpMaxHp";
constexpr const char* kInDungeon = "PlayerData.IsInDungeon";
constexpr const char* kDungeonId = "PlayerData.dungeonId";
constexpr const char* kDungeonAreaIndex = "PlayerData.dungeonAreaIndex";
constexpr const char* kFirstDungeonPopup = "PlayerData.isShownFirstDungeonPopup";  // shared by both modes

}  // namespace

// The links live apart from the PlayerData object, so callbacks set here are still in place after
// ResetInstance and serve the next instance too.
PlayerData::Links& PlayerData::Subsystems() {
  static Links links;
  return links;
}

// ---- creation and persistence -----------------------------------------------------------------------

PlayerData& PlayerData::GetInstance() {
  auto& slot = Slot();
  if (!slot) {
    // The slot is filled before Init runs, so code that asks for GetInstance during loading gets
    // this object instead of starting a second construction.
    slot.reset(new PlayerData());
    slot->Init();
  }
  return *slot;
}

bool PlayerData::HasInstance() { return Slot() != nullptr; }
// References obtained from GetInstance dangle after this call. Nothing is saved here, so changes
// that must survive need a Save first.
void PlayerData::ResetInstance() { Slot().reset(); }

void PlayerData::Init() {
  levelData = &LevelData::GetInstance();
  Load();
}

std::string PlayerData::GetKey(std::string_view key) { return SettingData::GetKey(key); }

// The id is added after GetKey has done its part, so for character 3 the key ends in ".3". Each
// character thereby has its own set of the values written by SaveCharacterData.
std::string PlayerData::GetCharaKey(std::string_view key, int charaId) {
  return GetKey(key) + "." + std::to_string(charaId);
}

void PlayerData::Load() {
  playerName = PrefsStore::GetString(GetKey(kName), DefaultPlayerName);
  characterId = PrefsStore::GetInt(GetKey(kCharacterId), DefaultCharacterId);
  // The id is checked before LoadCharacterData because the keys of the character's values are
  // built from it.
  if (!CharacterData::GetInstance().Exists(characterId)) {
    engine::Log::Error("PlayerData.Load: no character " + std::to_string(characterId) + ", character " +
                       std::to_string(DefaultCharacterId) + " is used");
    characterId = DefaultCharacterId;
  }
  LoadCharacterData(characterId);
  coinCount = Ranged("coinCount", PrefsStore::GetInt(GetKey(kCoin), DefaultGoldCount), 0, MaxGoldCount);
  stoneCount = Ranged("stoneCount", PrefsStore::GetInt(GetKey(kStone), DefaultStoneCount), 0,
                      std::numeric_limits<int>::max());
  storagePageNum =
      Ranged("storagePageNum", PrefsStore::GetInt(GetKey(kStorage), DefaultStoragePageNum), 0, MaxStoragePageNum);
  elapsedSecond =
      Ranged("elapsedSecond", PrefsStore::GetInt(GetKey(kElapsed), 0), 0, std::numeric_limits<int>::max());
  currentTownPlace = PrefsStore::GetString(GetKey(kTownPlace), DefaultTownPlace);
  // The default is the elapsedSecond read just above, so this line must stay after it. A save
  // without this key then starts with no fatigue interval pending.
  oldTiredSecond = Ranged("oldTiredSecond", PrefsStore::GetInt(GetKey(kOldTired), elapsedSecond), 0,
                          std::numeric_limits<int>::max());
  isUseItem = PrefsStore::GetBool(GetKey(kUseItem), false);
  isPoison = PrefsStore::GetBool(GetKey(kPoison), false);
  isParalysis = PrefsStore::GetBool(GetKey(kParalysis), false);
  countParalysis = Ranged("countParalysis", PrefsStore::GetInt(GetKey(kCountParalysis), 0), 0, MaxTurnParalysis);
  isStone = PrefsStore::GetBool(GetKey(kStoneStatus), false);
  countStone = Ranged("countStone", PrefsStore::GetInt(GetKey(kCountStone), 0), 0, MaxTurnStone);
  countStonePhase = Ranged("countStonePhase", PrefsStore::GetInt(GetKey(kCountStonePhase), 0), 0, MaxStonePhase);
  isCurse = PrefsStore::GetBool(GetKey(kCurse), false);
  countCurse = Ranged("countCurse", PrefsStore::GetInt(GetKey(kCountCurse), 0), 0, MaxTurnCurse);
  isCursedInThisBattle = PrefsStore::GetBool(GetKey(kCursedInBattle), false);
  isBleed = PrefsStore::GetBool(GetKey(kBleed), false);
  countBleed = Ranged("countBleed", PrefsStore::GetInt(GetKey(kCountBleed), 0), 0, MaxTurnBleed);
  isConfuse = PrefsStore::GetBool(GetKey(kConfuse), false);
  countConfuse = Ranged("countConfuse", PrefsStore::GetInt(GetKey(kCountConfuse), 0), 0, MaxTurnConfuse);
  isGotClearItem = PrefsStore::GetBool(GetKey(kGotClearItem), false);
  maxDamage = PrefsStore::GetInt(GetKey(kMaxDamage), 0);
  playerTurn = PrefsStore::GetInt(GetKey(kPlayerTurn), 0);
  clearCount = PrefsStore::GetInt(GetKey(kClearCount), 0);
  skillUpPercentAtk = Finite("skillUpPercentAtk", PrefsStore::GetFloat(GetKey(kBoostAtk), 0.0f));
  skillUpPercentDef = Finite("skillUpPercentDef", PrefsStore::GetFloat(GetKey(kBoostDef), 0.0f));
  skillUpPercentMagic = Finite("skillUpPercentMagic", PrefsStore::GetFloat(GetKey(kBoostMagic), 0.0f));
  skillUpPercentAvoid = Finite("skillUpPercentAvoid", PrefsStore::GetFloat(GetKey(kBoostAvoid), 0.0f));
  skillUpMaxHp = PrefsStore::GetInt(GetKey(kBoostMaxHp), 0);
  isInDungeon = PrefsStore::GetBool(GetKey(kInDungeon), false);
  dungeonId = PrefsStore::GetInt(GetKey(kDungeonId), -1);
  dungeonAreaIndex = PrefsStore::GetInt(GetKey(kDungeonAreaIndex), -1);
  isShownFirstDungeonPopup = PrefsStore::GetBool(kFirstDungeonPopup, false);
  // The character info first, so that the file written now already holds a new character's parameters.
  UpdateCharacterInfo(false);
  // This also stores the values that Ranged and Finite corrected, so the same damage is not
  // reported again at the next load.
  Save(true);
}

// Writes the whole state each time, and isFlush only decides whether PrefsStore is told to flush
// as well. A new saved field needs a line here and a matching one in Load, with the same key. Of
// the per-character values only those of the current character are written.
void PlayerData::Save(bool isFlush) {
  PrefsStore::SetString(GetKey(kName), playerName);
  PrefsStore::SetInt(GetKey(kCharacterId), characterId);
  SaveCharacterData(characterId);
  PrefsStore::SetInt(GetKey(kCoin), coinCount);
  PrefsStore::SetInt(GetKey(kStone), stoneCount);
  PrefsStore::SetInt(GetKey(kStorage), storagePageNum);
  PrefsStore::SetInt(GetKey(kElapsed), elapsedSecond);
  PrefsStore::SetString(GetKey(kTownPlace), currentTownPlace);
  PrefsStore::SetInt(GetKey(kOldTired), oldTiredSecond);
  PrefsStore::SetBool(GetKey(kUseItem), isUseItem);
  PrefsStore::SetBool(GetKey(kPoison), isPoison);
  PrefsStore::SetBool(GetKey(kParalysis), isParalysis);
  PrefsStore::SetInt(GetKey(kCountParalysis), countParalysis);
  PrefsStore::SetBool(GetKey(kStoneStatus), isStone);
  PrefsStore::SetInt(GetKey(kCountStone), countStone);
  PrefsStore::SetInt(GetKey(kCountStonePhase), countStonePhase);
  PrefsStore::SetBool(GetKey(kCurse), isCurse);
  PrefsStore::SetInt(GetKey(kCountCurse), countCurse);
  PrefsStore::SetBool(GetKey(kCursedInBattle), isCursedInThisBattle);
  PrefsStore::SetBool(GetKey(kBleed), isBleed);
  PrefsStore::SetInt(GetKey(kCountBleed), countBleed);
  PrefsStore::SetBool(GetKey(kConfuse), isConfuse);
  PrefsStore::SetInt(GetKey(kCountConfuse), countConfuse);
  PrefsStore::SetBool(GetKey(kGotClearItem), isGotClearItem);
  PrefsStore::SetInt(GetKey(kMaxDamage), maxDamage);
  PrefsStore::SetInt(GetKey(kPlayerTurn), playerTurn);
  PrefsStore::SetInt(GetKey(kClearCount), clearCount);
  PrefsStore::SetFloat(GetKey(kBoostAtk), skillUpPercentAtk);
  PrefsStore::SetFloat(GetKey(kBoostDef), skillUpPercentDef);
  PrefsStore::SetFloat(GetKey(kBoostMagic), skillUpPercentMagic);
  PrefsStore::SetFloat(GetKey(kBoostAvoid), skillUpPercentAvoid);
  PrefsStore::SetInt(GetKey(kBoostMaxHp), skillUpMaxHp);
  PrefsStore::SetBool(GetKey(kInDungeon), isInDungeon);
  PrefsStore::SetInt(GetKey(kDungeonId), dungeonId);
  PrefsStore::SetInt(GetKey(kDungeonAreaIndex), dungeonAreaIndex);
  PrefsStore::SetBool(kFirstDungeonPopup, isShownFirstDungeonPopup);
  if (isFlush) PrefsStore::Flush(false);
  engine::Log::Info(std::string("PlayerData.Save: isFlush = ") + (isFlush ? "True" : "False") +
                    "  : townPlace = " + currentTownPlace);
}

// Writes the fields now in memory under whatever id is given. The id must be that of the character
// they belong to, or another character's saved values are overwritten.
void PlayerData::SaveCharacterData(int charaId) {
  PrefsStore::SetInt(GetCharaKey(kLv, charaId), playerLv);
  PrefsStore::SetInt(GetCharaKey(kGp, charaId), playerGp);
  PrefsStore::SetInt(GetCharaKey(kUsedGp, charaId), playerUsedGp);
  PrefsStore::SetInt(GetCharaKey(kHp, charaId), playerHp);
  PrefsStore::SetInt(GetCharaKey(kExp, charaId), playerExp);
  PrefsStore::SetInt(GetCharaKey(kVit, charaId), playerVit);
  PrefsStore::SetInt(GetCharaKey(kStr, charaId), playerStr);
  PrefsStore::SetInt(GetCharaKey(kInt, charaId), playerInt);
  PrefsStore::SetInt(GetCharaKey(kAgi, charaId), playerAgi);
  PrefsStore::SetInt(GetCharaKey(kDex, charaId), playerDex);
  PrefsStore::SetInt(GetCharaKey(kMen, charaId), playerMen);
  PrefsStore::SetInt(GetCharaKey(kTired, charaId), tired);
}

void PlayerData::LoadCharacterData(int charaId) {
  playerLv = LoadCharacterLv(charaId);
  playerGp = Ranged("playerGp", PrefsStore::GetInt(GetCharaKey(kGp, charaId), 0), 0, MaxGp);
  playerUsedGp = Ranged("playerUsedGp", PrefsStore::GetInt(GetCharaKey(kUsedGp, charaId), 0), 0, MaxGp);
  playerHp = Ranged("playerHp", PrefsStore::GetInt(GetCharaKey(kHp, charaId), 0), 0, MaxHpMax);
  playerExp = Ranged("playerExp", PrefsStore::GetInt(GetCharaKey(kExp, charaId), 0), 0,
                     std::numeric_limits<int>::max());
  // The parameters are read with isInitParam false, so a character never saved gives 0 here.
  // UpdateCharacterInfo takes a playerVit of 0 as the sign of a new character and then sets all
  // parameters and HP. Table values at this point would hide that sign and leave playerHp at 0.
  playerVit = LoadCharacterVit(charaId, false);
  playerStr = LoadCharacterStr(charaId, false);
  playerInt = LoadCharacterInt(charaId, false);
  playerAgi = LoadCharacterAgi(charaId, false);
  playerDex = LoadCharacterDex(charaId, false);
  playerMen = LoadCharacterMen(charaId, false);
  tired = Ranged("tired", PrefsStore::GetInt(GetCharaKey(kTired, charaId), 0), 0, Const::Param::MaxStamina);
}

int PlayerData::LoadCharacterLv(int id) {
  return Ranged("playerLv", PrefsStore::GetInt(GetCharaKey(kLv, id), 1), 1, PlayerLvMax);
}

namespace {

// The stored parameter; 0 and isInitParam give the character table's value.
int LoadParam(const char* key, int id, bool isInitParam, int CharacterData::Param::*tableValue) {
  // The pointer to member lets one routine serve all six parameters. A stored 0 counts as not set:
  // with 12 in the table, a stored 0 gives 12 if isInitParam is true and 0 if not, while a stored
  // 15 gives 15 both times.
  const int stored = Ranged(key, PrefsStore::GetInt(PlayerData::GetCharaKey(key, id), 0), 0, PlayerData::MaxParam);
  if (stored != 0 || !isInitParam) return stored;
  const CharacterData::Param* record = CharacterData::GetInstance().GetCharacterByIndex(id);
  return record != nullptr ? record->*tableValue : 0;
}

}  // namespace

// This and the five readers below return the base value of any character without making it the
// current one. Equipment is not included.
int PlayerData::LoadCharacterVit(int id, bool isInitParam) {
  return LoadParam(kVit, id, isInitParam, &CharacterParam::VIT);
}
int PlayerData::LoadCharacterStr(int id, bool isInitParam) {
  return LoadParam(kStr, id, isInitParam, &CharacterParam::STR);
}
int PlayerData::LoadCharacterInt(int id, bool isInitParam) {
  return LoadParam(kInt, id, isInitParam, &CharacterParam::INT);
}
int PlayerData::LoadCharacterAgi(int id, bool isInitParam) {
  return LoadParam(kAgi, id, isInitParam, &CharacterParam::AGI);
}
int PlayerData::LoadCharacterDex(int id, bool isInitParam) {
  return LoadParam(kDex, id, isInitParam, &CharacterParam::DEX);
}
int PlayerData::LoadCharacterMen(int id, bool isInitParam) {
  return LoadParam(kMen, id, isInitParam, &CharacterParam::MEN);
}

// ---- character --------------------------------------------------------------------------------------

const PlayerData::CharacterParam* PlayerData::GetCurrentCharacter() const {
  return CharacterData::GetInstance().GetCharacterByIndex(characterId);
}

// Refreshes the cached table record after characterId has changed. For an unknown id the cached
// pointer becomes null and the other fields keep their values. Otherwise the table's name replaces
// the loaded one.
void PlayerData::UpdateCharacterInfo(bool isForceInitParam) {
  currentCharacterData = GetCurrentCharacter();
  if (currentCharacterData == nullptr) return;
  playerName = currentCharacterData->Name();
  // Either a new character, whose stored VIT was 0, or a forced return to the table values. Saved
  // parameters are left alone in the other case.
  if (playerVit == 0 || isForceInitParam) {
    playerVit = currentCharacterData->VIT;
    playerStr = currentCharacterData->STR;
    playerInt = currentCharacterData->INT;
    playerAgi = currentCharacterData->AGI;
    playerDex = currentCharacterData->DEX;
    playerMen = currentCharacterData->MEN;
    // Must follow the parameters, since the maximum is derived from VIT. With VIT 12 and no
    // bonuses, HP becomes 120.
    playerHp = PlayerMaxHp();
  }
}

bool PlayerData::ChangeCharacter(int charaId) {
  if (!CharacterData::GetInstance().Exists(charaId)) {
    engine::Log::Error("ChangeCharacter: no character " + std::to_string(charaId));
    return false;
  }
  // The old character is saved while characterId still names it, because LoadCharacterData
  // overwrites the same fields.
  Save(true);
  characterId = charaId;
  LoadCharacterData(charaId);
  UpdateCharacterInfo(false);
  // Fatigue intervals are counted from now on, so time spent with the previous character is not
  // charged to the new one.
  oldTiredSecond = elapsedSecond;
  if (Subsystems().initializeAllQuest) Subsystems().initializeAllQuest();
  if (Subsystems().initializeAllFriendShip) Subsystems().initializeAllFriendShip();
  // Character flags are removed together with the quest and friendship progress reset above. The
  // Save that follows then flushes the new state in one go.
  ResetAllCharacterFlag();
  Save(true);
  return true;
}

std::string PlayerData::PlayerDescription() const {
  return currentCharacterData != nullptr ? currentCharacterData->Description() : "";
}

std::string PlayerData::PlayerJob() const {
  return currentCharacterData != nullptr ? currentCharacterData->JobName() : "";
}

int PlayerData::EquipTotal(Param param) const {
  return Subsystems().equipTotal ? Subsystems().equipTotal(param) : 0;
}

// Equipment may also lower a parameter: a base of 5 with a total of -8 gives 0, not a negative
// number. The sum never exceeds MaxParam.
int PlayerData::WithEquip(int base, Param param) const {
  return ClampInt(static_cast<std::int64_t>(base) + EquipTotal(param), 0, MaxParam);
}

// The fields such as playerVit hold the base value, and the methods such as PlayerVit() add
// equipment. Growth and saving work on the fields, while limits such as maximum HP and allowable
// weight use the methods.
int PlayerData::PlayerVit() const { return WithEquip(playerVit, Param::Vit); }
int PlayerData::PlayerStr() const { return WithEquip(playerStr, Param::Str); }
int PlayerData::PlayerInt() const { return WithEquip(playerInt, Param::Int); }
int PlayerData::PlayerAgi() const { return WithEquip(playerAgi, Param::Agi); }
int PlayerData::PlayerDex() const { return WithEquip(playerDex, Param::Dex); }
int PlayerData::PlayerMen() const { return WithEquip(playerMen, Param::Men); }

// ---- counters, money, stones, storage ---------------------------------------------------------------

void PlayerData::RegisterMaxDamage(int damage) {
  // An equal or smaller hit returns before Save, so the state is written only for a new record.
  if (damage <= maxDamage) return;
  maxDamage = damage;
  engine::Log::Info("max damage was updated. " + std::to_string(maxDamage));
  Save(false);
}

void PlayerData::AddTurn() {
  // The test stops the count at the largest int, since overflow of a signed integer is undefined.
  if (playerTurn < std::numeric_limits<int>::max()) ++playerTurn;
  Save(false);
}

void PlayerData::AddClearCount() {
  if (clearCount < std::numeric_limits<int>::max()) ++clearCount;
  Save(false);
}

// Changes memory and the status display but does not save, unlike AddCrystal. Reaching
// MaxGoldCount drops the surplus silently.
void PlayerData::AddGold(int gold) {
  coinCount = ClampInt(static_cast<std::int64_t>(coinCount) + gold, 0, MaxGoldCount);
  ShowStatus();
}

// Does not refuse a price that is too high: 50 coins minus 80 leaves 0. The caller has to compare
// with coinCount beforehand.
void PlayerData::MinusGold(int gold) {
  coinCount = ClampInt(static_cast<std::int64_t>(coinCount) - gold, 0, MaxGoldCount);
  ShowStatus();
}

// Stones are saved and flushed at once. isUpdateStatus lets the caller leave out the refresh of
// the status display, but not the saving.
void PlayerData::AddCrystal(int num, bool isUpdateStatus) {
  stoneCount = ClampInt(static_cast<std::int64_t>(stoneCount) + num, 0, std::numeric_limits<int>::max());
  Save(true);
  if (isUpdateStatus) ShowStatus();
}

void PlayerData::MinusStone(int num) {
  stoneCount = ClampInt(static_cast<std::int64_t>(stoneCount) - num, 0, std::numeric_limits<int>::max());
  Save(true);
  ShowStatus();
}

void PlayerData::ShowStatus() {
  if (Subsystems().updateStatus) Subsystems().updateStatus();
}

bool PlayerData::AddStoragePageNum() {
  // At the limit nothing changes and nothing is saved, and false tells the caller that no page was
  // added.
  if (storagePageNum >= MaxStoragePageNum) return false;
  ++storagePageNum;
  Save(true);
  return true;
}

void PlayerData::SetStoragePageNum(int num) {
  // A number out of range is refused, not clamped, and the old one stays. An accepted number is
  // only in memory until the next Save.
  if (num < 0 || num > MaxStoragePageNum) {
    engine::Log::Error("SetStoragePageNum: error = " + std::to_string(num));
    return;
  }
  storagePageNum = num;
}

// ---- named values -----------------------------------------------------------------------------------

std::string PlayerData::GetKeyValue(std::string_view name) {
  return GetKey(std::string(KEY_VALUE_PREFIX) + std::string(name));
}

// Names that GetValue answers itself are not read back from here: after SetValue("_gold", 5),
// GetValue("_gold") still returns coinCount.
void PlayerData::SetValue(std::string_view name, int value) {
  PrefsStore::SetInt(GetKeyValue(name), value);
  Save(true);
}

// Tries the sources in a fixed order: built-in names, friendship, the three character prefixes,
// the stored values and last the name itself read as a number. An earlier source hides a later
// one, so a new built-in name would hide a stored value of the same name.
int PlayerData::GetValue(std::string_view name) {
  if (name == "_day") return GetDay();
  if (name == "_trueday") return GetTrueDay();
  if (name == "_hour") return GetHour();
  if (name == "_minute") return GetMinute();
  if (name == "_isNight") return IsNight() ? 1 : 0;
  if (name == "_isTired") return IsTired() ? 1 : 0;
  if (name == "_isTiredLittle") return 0;
  if (name == "_isNoTired") return IsTired() ? 0 : 1;
  if (name == "_gold") return coinCount;
  if (name == "_stonenum") return stoneCount;
  if (name == "_storage_page_num") return storagePageNum;
  if (name == "_is_storage_max_page") return storagePageNum > MaxStoragePageNum - 1 ? 1 : 0;
  if (name == "_isRewardAdLoaded") return adManager && adManager() ? 1 : 0;
  // -1 means that the name is no friendship name or that its character is unknown. In both cases
  // the search goes on below.
  if (const int friendship = GetFriendShipValueName(name); friendship != -1) return friendship;
  if (IsValueClearCharacterQuest(name)) return IsClearCharacterQuest(name) ? 1 : 0;
  if (IsValueWorkingCharacterQuest(name)) return IsWorkingCharacterQuest(name) ? 1 : 0;
  if (IsValuePlayer(name)) return IsPlayer(name) ? 1 : 0;
  const std::string key = GetKeyValue(name);
  if (PrefsStore::HasKey(key)) return PrefsStore::GetInt(key);
  // Lets a literal stand where a name is expected: "12" gives 12 when nothing is stored under it.
  // A misspelt built-in name such as "_dya" also comes here, so StringToInt logs it and gives 0.
  // Other names that were never set give 0 without a log.
  if (name.empty() || name[0] == '_' || (name[0] >= '0' && name[0] <= '9')) return Lib::StringToInt(name);
  return 0;
}

// This and the two tests below look at the prefix only. Whether the rest names a real character is
// checked later, in IsPlayer and its siblings.
bool PlayerData::IsValuePlayer(std::string_view name) { return name.starts_with(PREFIX_CHAR_PLAYER); }
bool PlayerData::IsValueWorkingCharacterQuest(std::string_view name) {
  return name.starts_with(PREFIX_CHAR_QUEST_WORKING);
}
bool PlayerData::IsValueClearCharacterQuest(std::string_view name) { return name.starts_with(PREFIX_CHAR_QUEST_CLEAR); }

bool PlayerData::IsPlayer(std::string_view name) {
  if (!IsValuePlayer(name)) return false;
  const auto* character = CharacterData::GetInstance().GetCharacterByNameId(Rest(name, PREFIX_CHAR_PLAYER));
  if (character == nullptr) {
    engine::Log::Error("IsPlayer: invalid value name: " + std::string(name));
    return false;
  }
  // The name carries a text id while the state holds a number, so the character table translates
  // between them before the comparison.
  return characterId == character->Id;
}

bool PlayerData::IsWorkingCharacterQuest(std::string_view name) {
  if (!IsValueWorkingCharacterQuest(name)) return false;
  const auto* character = CharacterData::GetInstance().GetCharacterByNameId(Rest(name, PREFIX_CHAR_QUEST_WORKING));
  if (character == nullptr) {
    engine::Log::Error("IsWorkingCharacterQuest: invalid value name: " + std::string(name));
    return false;
  }
  // Without the callback the answer is false, as if the quest were not in progress.
  return Subsystems().isWorkingCharacterQuest && Subsystems().isWorkingCharacterQuest(character->Id);
}

bool PlayerData::IsClearCharacterQuest(std::string_view name) {
  if (!IsValueClearCharacterQuest(name)) return false;
  const auto* character = CharacterData::GetInstance().GetCharacterByNameId(Rest(name, PREFIX_CHAR_QUEST_CLEAR));
  if (character == nullptr) {
    engine::Log::Error("IsClearClearCharacterQuest: invalid value name: " + std::string(name));
    return false;
  }
  return Subsystems().isClearCharacterQuest && Subsystems().isClearCharacterQuest(character->Id);
}

// The rest of the name after the prefix is the character's name id, and the result comes from its
// record. Callers have to treat -1 as "no value", not as a level of friendship.
int PlayerData::GetFriendShipValueName(std::string_view name) {
  if (!name.starts_with(PREFIX_FRIENDSHIP)) return -1;
  const std::string_view nameId = Rest(name, PREFIX_FRIENDSHIP);
  const auto* character = CharacterData::GetInstance().GetCharacterByNameId(nameId);
  if (character == nullptr) {
    engine::Log::Error("GetFriendShipValueName: " + std::string(nameId) + " is unknown character");
    return -1;
  }
  return character->friendship;
}

// The prefix goes through GetKeyValue, as names do in SetValue, so that it is compared with keys
// in their stored form.
void PlayerData::ResetAllCharacterFlag() { PrefsStore::RemoveFindKeyPrefix(GetKeyValue(PREFIX_CHARACTER_FLAG)); }

// ---- clock and fatigue ------------------------------------------------------------------------------

void PlayerData::AddTimeMinutes(int minutes) {
  // Both factors are widened before the multiplication, so a large number of minutes cannot
  // overflow. Negative minutes turn the clock back, but not below 0.
  const std::int64_t next =
      static_cast<std::int64_t>(elapsedSecond) + static_cast<std::int64_t>(minutes) * SECOND_OF_MINUTE;
  elapsedSecond = ClampInt(next, 0, std::numeric_limits<int>::max());
}

// Days count from 1 and the clock is set to the start of the day: day 3 gives two full days of
// seconds. The time is rebuilt from the day alone, so months already passed are forgotten and
// GetTrueDay starts again from day - 1.
void PlayerData::MoveDay(int day) {
  if (day < 1 || day > DaysOfMonth) {
    engine::Log::Error("MoveDay: invalid day = " + std::to_string(day));
    day = std::clamp(day, 1, DaysOfMonth);
  }
  elapsedSecond = (day - 1) * SECOND_OF_DAY;
}

// Counts whole days from 0 without a limit. GetMoonAge wraps this within a month, and GetDay
// shifts it to start at 1: when the true day reaches DaysOfMonth, the moon age is 0 and the day is
// 1 again.
int PlayerData::GetTrueDay() const { return elapsedSecond / SECOND_OF_DAY; }
int PlayerData::GetMoonAge() const { return GetTrueDay() % DaysOfMonth; }
int PlayerData::GetDay() const { return GetMoonAge() + 1; }
int PlayerData::GetHour() const { return (elapsedSecond % SECOND_OF_DAY) / SECOND_OF_HOUR; }
int PlayerData::GetMinute() const { return (elapsedSecond % SECOND_OF_HOUR) / SECOND_OF_MINUTE; }

bool PlayerData::IsNight() const {
  const int second = elapsedSecond % SECOND_OF_DAY;
  // Night spans midnight, from 18:00 up to but not including 6:00, hence "or" between the two
  // tests. IsMidNight covers only the part after midnight.
  return second < 6 * SECOND_OF_HOUR || second >= 18 * SECOND_OF_HOUR;
}

bool PlayerData::IsMidNight() const { return elapsedSecond % SECOND_OF_DAY < 6 * SECOND_OF_HOUR; }

// Depends on the weight carried, not on the tired counter. With PlayerVit 10 and PlayerStr 8 the
// limit is 18: a weight of 18 is still fine and anything above it is too much. Bonuses from
// equipment raise the limit.
bool PlayerData::IsTired() const {
  if (!Subsystems().totalEquipWeight) return false;
  return Subsystems().totalEquipWeight() > GetAllowableWeight();
}

float PlayerData::GetAllowableWeight() const { return static_cast<float>(PlayerVit() + PlayerStr()); }

void PlayerData::ResetTired() {
  tired = 0;
  oldTiredSecond = elapsedSecond;
}

void PlayerData::AddTiredByTime() {
  // Whole intervals at once, in 64 bits: the two seconds may be far apart.
  const std::int64_t behind = static_cast<std::int64_t>(elapsedSecond) - oldTiredSecond;
  // The unfinished part of an interval stays pending: when two and a half intervals have passed,
  // oldTiredSecond moves on by two. If the clock was turned back, behind is negative and nothing
  // happens.
  if (behind >= TiredIntervalSecond) {
    oldTiredSecond = ClampInt(oldTiredSecond + behind / TiredIntervalSecond * TiredIntervalSecond,
                              std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  }
}

// Returns false when the maximum stamina is unknown or there is no fatigue, so the caller can tell
// that the recovery had no use. The amount is a share of the maximum, not of the present fatigue:
// with a maximum of 100, 25 percent takes 40 down to 15.
bool PlayerData::RecoverTired(float percent) {
  const auto maxStamina = Subsystems().statusMaxStamina ? Subsystems().statusMaxStamina() : std::nullopt;
  if (!maxStamina || tired == 0) return false;
  tired = std::max(0, tired - static_cast<int>(percent / 100.0f * static_cast<float>(*maxStamina)));
  return true;
}

// A third of the maximum, cut to a whole number: 33 percent of 120 gives 39 HP.
void PlayerData::RecoveryRestInDungeon() { RecoveryHpPercent(33); }

// Narrower than RecoveryAllStatus: a curse stays, and neither fatigue nor HP changes.
void PlayerData::RecoverBySpring() {
  SetBleed(false);
  isConfuse = false;
  SetStone(false);
  SetPoison(false);
  SetParalysis(false);
  countStonePhase = 0;
}

// ---- HP ---------------------------------------------------------------------------------------------

int PlayerData::PlayerMaxHp() const {
  // Ten HP for each point of VIT including equipment, plus the battle bonus: VIT 12 and a bonus of
  // 30 give 150. Putting equipment on or off therefore moves the maximum, while playerHp is
  // adjusted elsewhere.
  return ClampInt(static_cast<std::int64_t>(skillUpMaxHp) + static_cast<std::int64_t>(PlayerVit()) * 10, 0, MaxHpMax);
}

// Returns the HP really gained: 100 of 120 plus 50 gives 120 and returns 20. If playerHp lies
// above a maximum that has dropped, it is pulled down and the result is negative, which
// ResetBattleParameter makes use of.
int PlayerData::RecoveryHpByItem(int plusHp) {
  const int before = playerHp;
  playerHp = ClampInt(std::min<std::int64_t>(static_cast<std::int64_t>(playerHp) + plusHp, PlayerMaxHp()), 0,
                      MaxHpMax);
  return playerHp - before;
}

void PlayerData::RecoveryHpPercent(float percent) {
  RecoveryHpByItem(static_cast<int>(percent / 100.0f * static_cast<float>(PlayerMaxHp())));
}

void PlayerData::RecoveryHpFull() {
  playerHp = PlayerMaxHp();
  ShowStatus();
}

int PlayerData::GetMaxHpPercent(float percent) const { return MaxHpPercentOf(PlayerMaxHp(), percent); }

// Takes the maximum as an argument and uses no player state. The fraction is cut off: 10 percent
// of 125 gives 12.
int PlayerData::MaxHpPercentOf(int maxHp, float percent) {
  return static_cast<int>(static_cast<float>(maxHp) * percent / 100.0f);
}

// Returns the HP left, not the damage done, and stops at 0. It neither saves nor refreshes the
// status display, so the caller has to do both if needed.
int PlayerData::AddDamage(int damage) {
  playerHp = ClampInt(static_cast<std::int64_t>(playerHp) - damage, 0, PlayerMaxHp());
  return playerHp;
}

// ---- bad statuses -----------------------------------------------------------------------------------

void PlayerData::SetParalysis(bool isEnable) {
  // Enabling it again refills the count, so a second hit prolongs the paralysis. SetStone and
  // SetCurse ignore a second hit instead.
  isParalysis = isEnable;
  countParalysis = isEnable ? MaxTurnParalysis : 0;
}

bool PlayerData::SetStone(bool isEnable) {
  // Refusing a repeat keeps the count and the phase already reached. Clearing always goes through
  // and returns true, even if the status was not set.
  if (isEnable && isStone) return false;
  isStone = isEnable;
  countStone = isEnable ? MaxTurnStone : 0;
  countStonePhase = 0;
  return true;
}

bool PlayerData::SetCurse(bool isEnable) {
  if (!isEnable) {
    isCurse = false;
    return true;
  }
  if (isCurse) return false;
  isCurse = true;
  countCurse = MaxTurnCurse;
  // Tells a curse caught in the present battle from one brought into it. ResetStatusForBattleEnd
  // lifts only the former.
  isCursedInThisBattle = true;
  return true;
}

void PlayerData::SetBleed(bool isEnable) {
  isBleed = isEnable;
  countBleed = isEnable ? MaxTurnBleed : 0;
}

// Can only switch confusion on. The recoveries clear isConfuse directly, and the next call refills
// the count.
void PlayerData::SetConfuse() {
  isConfuse = true;
  countConfuse = MaxTurnConfuse;
}

// False means there was nothing to cure, and in that case the display is not refreshed either.
bool PlayerData::RecoverPoisonByItem() {
  if (!isPoison) return false;
  SetPoison(false);
  ShowStatus();
  return true;
}

bool PlayerData::RecoveryStoneByItem() {
  if (!isStone) return false;
  // countStone may keep its old number, because ChangeStatusByTurn ignores it while isStone is
  // false and SetStone(true) refills it.
  isStone = false;
  countStonePhase = 0;
  ShowStatus();
  return true;
}

bool PlayerData::RecoveryCurseByItem() {
  if (!isCurse) return false;
  SetCurse(false);
  ShowStatus();
  return true;
}

// To be called once per turn, since each call takes one from the running counts. Poison has no
// count, and confusion is not counted down here.
void PlayerData::ChangeStatusByTurn() {
  if (isStone) {
    countStone = std::max(0, countStone - 1);
    // Stone does not wear off when its count runs out. The count is refilled and the phase rises
    // by one, up to MaxStonePhase, so the status gets deeper every MaxTurnStone calls until
    // something cures it.
    if (countStone == 0) {
      countStone = MaxTurnStone;
      countStonePhase = std::min(countStonePhase + 1, MaxStonePhase);
    }
  }
  // Only the count falls; isCurse stays set when it reaches 0, and SetCurse(false) is what ends
  // the curse.
  if (isCurse) countCurse = std::max(0, countCurse - 1);
  if (isBleed) {
    // The count falls before the test, so bleeding ends in the MaxTurnBleed-th call after it was
    // set. Paralysis below works the same way with its own limit.
    countBleed = std::max(0, countBleed - 1);
    if (countBleed == 0) isBleed = false;
  }
  if (isParalysis) {
    countParalysis = std::max(0, countParalysis - 1);
    if (countParalysis == 0) isParalysis = false;
  }
  engine::Log::Info("countStone:" + std::to_string(countStone) + " countCurse:" + std::to_string(countCurse) +
                    " countBleed:" + std::to_string(countBleed));
}

void PlayerData::ResetStatusForBattleEnd(bool isEscape) {
  SetParalysis(false);
  // After an escape the curse stays. As the mark is cleared below in either case, a curse carried
  // out of a battle is not lifted at the end of a later one. Paralysis ends however the battle
  // ended.
  if (!isEscape && isCursedInThisBattle && isCurse) {
    SetCurse(false);
    ShowStatus();
  }
  isCursedInThisBattle = false;
}

// ---- big recoveries ---------------------------------------------------------------------------------

bool PlayerData::RecoveryComplete() {
  // Checked before anything changes, so false reports that there was nothing to heal, and the
  // display is left alone.
  if (isHpFull() && !isPoison && !isStone && !isCurse && !isConfuse && !isBleed && !isParalysis && tired == 0) {
    return false;
  }
  playerHp = PlayerMaxHp();
  RecoveryAllStatus(true);
  ShowStatus();
  return true;
}

// Covers each bad status including the curse, and resets fatigue only when isTired is true. The
// result is always true and does not tell whether anything was cured.
bool PlayerData::RecoveryAllStatus(bool isTired) {
  SetBleed(false);
  isConfuse = false;
  SetCurse(false);
  SetStone(false);
  SetPoison(false);
  SetParalysis(false);
  countStonePhase = 0;
  if (isTired) ResetTired();
  return true;
}

void PlayerData::RecoveryResurrection() {
  RecoveryAllStatus(true);
  // Comes last because RecoveryHpFull refreshes the display, which then shows the cleared statuses
  // as well.
  RecoveryHpFull();
}

// Level, parameters, money and stones are kept, while quests, friendship and character flags start
// over. The state is handed to the store without a flush.
void PlayerData::RestartFromFirstDay() {
  RecoveryResurrection();
  ResetTimeToFirstDay();
  if (Subsystems().initializeAllQuest) Subsystems().initializeAllQuest();
  if (Subsystems().initializeAllFriendShip) Subsystems().initializeAllFriendShip();
  ResetAllCharacterFlag();
  Save(false);
}

void PlayerData::LostHalfGold() {
  // Integer division favours the player: 5 coins lose 2 and keep 3, and a single coin is kept.
  coinCount -= coinCount / 2;
  Save(false);
}

// ---- battle boosts ----------------------------------------------------------------------------------

void PlayerData::SkillUpAtk(float percent) {
  // Replaces the boost, as SkillUpDef does, so a repeated use does not stack. SkillUpMagic and
  // SkillUpAvoid add to theirs.
  skillUpPercentAtk = percent;
  ShowStatus();
}

void PlayerData::SkillUpDef(float percent) {
  skillUpPercentDef = percent;
  ShowStatus();
}

// Ends the defence boost alone; the other boosts last until ResetBattleParameter.
void PlayerData::RestBoostParameter() {
  skillUpPercentDef = 0;
  ShowStatus();
}

void PlayerData::SkillUpMagic(float percent) {
  skillUpPercentMagic += percent;
  // In double: a float too large for an integer type cannot be cast to one.
  if (PlayerInt() + std::trunc(static_cast<double>(skillUpPercentMagic)) >= MaxBoostMag + 1) {
    // Cuts the boost so that it and PlayerInt together stay within MaxBoostMag. With PlayerInt 40
    // below the limit, a boost of 40.9 still passes, because only its whole part counts, and 41 is
    // cut to 40. A PlayerInt already above the limit leaves a boost of 0.
    skillUpPercentMagic = static_cast<float>(std::max(0, MaxBoostMag - PlayerInt()));
  }
  ShowStatus();
}

void PlayerData::SkillUpAvoid(float percent) {
  skillUpPercentAvoid += percent;
  ShowStatus();
}

void PlayerData::SetUpMaxHp(float percent) {
  // The old bonus goes first because GetMaxHpPercent includes it, and repeated uses would build on
  // each other. With VIT 12 and 50 percent, the bonus is 60 each time and the maximum stays at
  // 180, not 270 after the second use.
  skillUpMaxHp = 0;
  const int plus = GetMaxHpPercent(percent);
  skillUpMaxHp = plus;
  RecoveryHpByItem(plus);
}

void PlayerData::ResetBattleParameter() {
  skillUpPercentDef = 0;
  ShowStatus();
  skillUpPercentAtk = 0;
  skillUpPercentMagic = 0;
  skillUpPercentAvoid = 0;
  skillUpMaxHp = 0;
  // Adds nothing but trims playerHp to the lower maximum, so it must follow the reset of
  // skillUpMaxHp. With a maximum falling from 180 to 120, 170 HP become 120.
  RecoveryHpByItem(0);
  SetParalysis(false);
  ShowStatus();
}

// ---- experience and growth --------------------------------------------------------------------------

void PlayerData::AddExp(int exp) {
  // Only collects experience. Levels do not rise until LevelUp is called, for which isCanLeveUp
  // gives the condition.
  playerExp = ClampInt(static_cast<std::int64_t>(playerExp) + exp, 0, std::numeric_limits<int>::max());
  Save(false);
  ShowStatus();
}

bool PlayerData::HasLevelRow(int level) const { return levelData != nullptr && levelData->GetData(level) != nullptr; }

int PlayerData::GetNextExperienceByLevelUp() const {
  // Without a table the answer is 0, which any amount of experience satisfies. Callers therefore
  // check HasLevelRow first.
  return levelData != nullptr ? levelData->GetNextExperienceByLevelUp(playerLv) : 0;
}

bool PlayerData::isCanLeveUp() const {
  return playerLv <= PlayerLvMax - 1 && HasLevelRow(playerLv) && playerExp >= GetNextExperienceByLevelUp();
}

// Raises as many levels as the experience pays for and returns their number. It does not save, so
// the caller has to.
int PlayerData::LevelUp() {
  const bool wasHpFull = isHpFull();
  const int growType = currentCharacterData != nullptr ? currentCharacterData->GrowType : 0;
  int gained = 0;
  while (playerLv < PlayerLvMax) {
    // A missing row would need no experience and hand out every level up to the cap.
    if (!HasLevelRow(playerLv)) {
      engine::Log::Error("LevelUp: the level table has no row for level " + std::to_string(playerLv));
      break;
    }
    const int needed = GetNextExperienceByLevelUp();
    if (playerExp < needed) break;
    // The rest carries over to the next level: 250 experience with needs of 100 and then 120 gives
    // two levels and leaves 30.
    playerExp -= needed;
    playerLv = std::min(playerLv + 1, PlayerLvMax);
    // Looked up after the level has risen, so the points are those of the level just reached.
    // levelData cannot be null here, since HasLevelRow returned true.
    const int points = levelData->GetGrowPointByGrowTypeAndLevel(growType, playerLv);
    playerGp = ClampInt(static_cast<std::int64_t>(playerGp) + points, 0, MaxGp);
    if (wasHpFull) playerHp = PlayerMaxHp();
    ShowStatus();
    ++gained;
  }
  return gained;
}

int PlayerData::LevelUpByItem() {
  if (playerLv < PlayerLvMax && !HasLevelRow(playerLv)) {
    engine::Log::Error("LevelUpByItem: the level table has no row for level " + std::to_string(playerLv));
    return 0;
  }
  // Experience is set to exactly what the level costs, not added to. LevelUp then spends it all on
  // that level, and progress made before is gone.
  playerExp = GetNextExperienceByLevelUp();
  return LevelUp();
}

int PlayerData::PlusGp(int num) {
  playerGp = ClampInt(static_cast<std::int64_t>(playerGp) + num, 0, MaxGp);
  return playerGp;
}

// With 3 points held, MinusGp(5) leaves 0 and adds 3 to playerUsedGp. Returns the points left.
int PlayerData::MinusGp(int num) {
  const int before = playerGp;
  playerGp = ClampInt(static_cast<std::int64_t>(playerGp) - num, 0, MaxGp);
  // Only what was really taken counts as spent, so a reset never refunds more than was paid.
  playerUsedGp = ClampInt(static_cast<std::int64_t>(playerUsedGp) + (before - playerGp), 0, MaxGp);
  return playerGp;
}

namespace {
// Changes the base value in place and returns it without equipment. No growth points are charged,
// so a caller that sells a raise has to call MinusGp as well.
int PlusParam(int& base, int num) {
  base = ClampInt(static_cast<std::int64_t>(base) + num, 0, PlayerData::MaxParam);
  return base;
}
}  // namespace

int PlayerData::PlusVit(int num) { return PlusParam(playerVit, num); }
int PlayerData::PlusStr(int num) { return PlusParam(playerStr, num); }
int PlayerData::PlusInt(int num) { return PlusParam(playerInt, num); }
int PlayerData::PlusAgi(int num) { return PlusParam(playerAgi, num); }
int PlayerData::PlusDex(int num) { return PlusParam(playerDex, num); }
// Raises playerMen, in line with the playerChm text of its save key.
int PlayerData::PlusChm(int num) { return PlusParam(playerMen, num); }

void PlayerData::ResetGrowParameter() {
  // The refund comes before playerUsedGp is cleared: 4 points held and 6 spent give 10. A sum
  // above MaxGp is cut.
  playerGp = ClampInt(static_cast<std::int64_t>(playerGp) + playerUsedGp, 0, MaxGp);
  playerUsedGp = 0;
  // The forced update puts all six parameters back to the table values and fills HP. The level is
  // kept, so the refunded points can be spent anew.
  UpdateCharacterInfo(true);
  Save(false);
}
