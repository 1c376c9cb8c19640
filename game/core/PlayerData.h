/*
 * Keeps the player's state in one shared object with public fields, so other code can read or
 * change it directly as well as through the methods. The inline setters here assign a single field
 * and bring nothing else into line with it. Each bad status is a flag, joined for all but poison
 * by a counter, and the stone and curse death tests need flag and count together. Game time is one
 * running number of seconds, and the clock constants use the same unit. Equipment, quests and the
 * status panel are reached through the hooks in Links, which have to be filled in before they
 * contribute anything.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Const.h"
#include "game/data/Entity_CharacterData.h"

// A forward declaration is enough because only a pointer is held here; code that looks inside the
// object needs its full definition.
class LevelData;

// The player's whole persistent state: the current character and its level and parameters, money,
// stones, storage pages, the game clock and fatigue, bad statuses and battle boosts, where the player is,
// and the named values of the scenario scripts. Saved in the store under "PlayerData.*" keys with the
// play-mode prefix (per-character values under "<key>.<characterId>").
class PlayerData {
 public:
  using CharacterParam = Entity_CharacterData::Param;

  // The numbers are written out, so reordering or inserting names does not shift the existing
  // values.
  enum class GrowType { None = 0, Precocious = 1, LateMaturity = 2, Balance = 3, Type4 = 4, Type5 = 5 };
  static constexpr GrowType DefaultGrowthType = GrowType::Balance;

  // Player state.
  static constexpr int MaxParam = 99;
  // Far below the 32-bit limit: even two full purses add up to 19,999,998 without overflowing an
  // int.
  static constexpr int MaxGoldCount = 9999999;
  static constexpr int MaxGp = 9999999;
  static constexpr int MaxStoragePageNum = 30;
  static constexpr int DefaultCharacterId = 50;
  static constexpr int DefaultGoldCount = 300;
  static constexpr int DefaultStoneCount = 30;
  static constexpr int DefaultStoragePageNum = 0;
  static constexpr const char* DefaultPlayerName = "冒険者";
  static constexpr const char* DefaultPlayerRankName = "持たざる者";
  static constexpr const char* KEY_VALUE_PREFIX = "Value.";
  static constexpr const char* PREFIX_CHAR_PLAYER = "_isPlayer_";
  static constexpr const char* PREFIX_CHAR_QUEST_WORKING = "_isWorking_";
  static constexpr const char* PREFIX_CHAR_QUEST_CLEAR = "_isClear_";
  static constexpr const char* PREFIX_FRIENDSHIP = "_fs_";
  static constexpr const char* PREFIX_CHARACTER_FLAG = "CF_";
  static constexpr const char* DefaultTownPlace = "Opening";

  // Clock.
  static constexpr int SECOND_OF_MINUTE = 60;
  static constexpr int SECOND_OF_HOUR = 3600;
  static constexpr int SECOND_OF_DAY = 86400;
  static constexpr int DaysOfMonth = 30;
  // 8 x 3600. Second 0 is day 1 at 00:00, so the first morning is not the zero of the clock.
  static constexpr int FirstDayMorningSecond = 28800;  // day 1, 08:00
  // 14 x 86400: days are numbered from 1, so day 15 begins after 14 whole days. This is the middle
  // of the 30-day month, not its end.
  static constexpr int LastDaySecond = 1209600;        // day 15, 00:00
  // 30 x 86400 - 60, one minute short of the full month of 2,592,000 seconds.
  static constexpr int LastMinuteSecond = 2591940;     // day 30, 23:59
  // Half an hour of game time, in the same unit as elapsedSecond and oldTiredSecond.
  static constexpr int TiredIntervalSecond = 1800;

  // Condition and growth.
  static constexpr int MaxHpMax = 9999;
  static constexpr int PlayerLvMax = 99;
  static constexpr int MaxBoostMag = 999;
  // The turn limits are aliases of the values in Const, so a change there reaches this class
  // without an edit here.
  static constexpr int MaxTurnStone = Const::Param::MaxTurnStone;
  static constexpr int MaxTurnBleed = Const::Param::MaxTurnBleed;
  static constexpr int MaxTurnParalysis = Const::Param::MaxTurnParalysis;
  static constexpr int MaxTurnCurse = Const::Param::MaxTurnCurse;
  static constexpr int MaxTurnConfuse = Const::Param::MaxTurnConfuse;
  // IsStoneDead compares with exactly this number, so code that advances the phase has to stop at
  // 5; a phase of 6 would not count as death.
  static constexpr int MaxStonePhase = 5;
  static constexpr float StoneMinusPercent = Const::Param::StoneMinusPercent;  // the one value lives in Const
  static constexpr float BleedDamagePercent = Const::Param::BleedDamagePercent;
  static constexpr float PoisonDamagePercent = Const::Param::PoisonDamagePercent;
  static constexpr float ParalysisPercent = Const::Param::ParalysisPercent;

  // The six parameters, for the equipment totals.
  enum class Param { Vit, Str, Int, Agi, Dex, Men };

  // What later subsystems provide. An empty hook means that subsystem is not there: no equipment adds
  // nothing and nothing is carried, no quest is working or cleared, no status panel is refreshed.
  struct Links {
    // Calling an empty std::function throws std::bad_function_call, so each hook has to be tested
    // before it is called.
    std::function<int(Param)> equipTotal;                    // EquipManager.GetTotalVit() and the others
    std::function<float()> totalEquipWeight;                 // EquipManager.GetTotalEquipWeight()
    std::function<void()> updateStatus;                      // PlayerStatus.UpdateStatus(), when the panel exists
    // There are two ways to have no value: the hook itself may be empty, or it may be set and
    // return nullopt. A caller has to handle both.
    std::function<std::optional<int>()> statusMaxStamina;    // PlayerStatus.MaxStamina, when the panel exists
    std::function<void()> initializeAllQuest;                // QuestManager.InitializeAllQuest()
    std::function<bool(int)> isWorkingCharacterQuest;        // QuestManager, by character id
    std::function<bool(int)> isClearCharacterQuest;
    std::function<void()> initializeAllFriendShip;           // the characters' friendships
  };
  // Returns a mutable reference, so a subsystem plugs itself in by assigning to a member. Being
  // static, it can be reached without touching the player instance.
  static Links& Subsystems();

  // ---- fields -------------------------------------------------------------------------------------
  std::function<bool()> adManager;  // the reward controller: whether a reward is ready (SetAdManager)
  std::string playerName = DefaultPlayerName;
  int playerRank = 1;
  int playerLv = 1;
  int playerGp = 1;
  int playerUsedGp = 0;
  int playerHp = 25;
  int playerExp = 0;
  // The stored values without equipment. PlayerVit() and its siblings give the figure with
  // equipment, so the field and the method of almost the same name can differ.
  int playerVit = 0, playerStr = 0, playerInt = 0, playerAgi = 0, playerDex = 0, playerMen = 0;
  int coinCount = DefaultGoldCount;
  int stoneCount = DefaultStoneCount;
  int storagePageNum = DefaultStoragePageNum;
  int characterId = DefaultCharacterId;
  // Counts upwards from rested: 0 means full stamina, as IsMaxStamina tests.
  int tired = 0;
  // A point on the elapsedSecond scale, not a duration. The inline clock jumps leave it where it
  // was; ResetOldTiredSecond brings it to the current time.
  int oldTiredSecond = 0;
  // Seconds since day 1, 00:00. Day 2 at 10:30, for example, is 86400 + 37800 = 124200.
  int elapsedSecond = 0;
  bool isUseItem = false;
  // These flags decide whether a status is active; a counter left over from an earlier status
  // means nothing to the death tests while its flag is false.
  bool isPoison = false, isParalysis = false, isStone = false, isCurse = false, isBleed = false, isConfuse = false;
  // The counters start at 0, which for the curse is the fatal value: with isCurse set and
  // countCurse still 0, IsCurseDead is already true. Give the curse its count before anything
  // tests for death.
  int countParalysis = 0, countStone = 0, countStonePhase = 0, countCurse = 0, countBleed = 0, countConfuse = 0;
  bool isCursedInThisBattle = false;
  bool isGotClearItem = false;
  int maxDamage = 0;
  int playerTurn = 0;
  int clearCount = 0;
  // Percentages, where 0 means no boost.
  float skillUpPercentAtk = 0, skillUpPercentDef = 0, skillUpPercentMagic = 0, skillUpPercentAvoid = 0;
  int skillUpMaxHp = 0;
  std::string currentTownPlace;
  bool isInDungeon = false;
  int dungeonId = -1;
  // Starts at -1, which no index counted from 0 can equal.
  int dungeonAreaIndex = -1;
  bool isShownFirstDungeonPopup = false;
  // Null until something assigns it, so check before use. The class declares no destructor, so
  // destroying the player object does not delete what this or currentCharacterData points to.
  LevelData* levelData = nullptr;
  const CharacterParam* currentCharacterData = nullptr;

  // ---- creation and persistence -------------------------------------------------------------------
  static PlayerData& GetInstance();  // created and loaded on first use
  static bool HasInstance();
  // References obtained from GetInstance before this call must not be used after it; fetch the
  // instance again.
  static void ResetInstance();  // drops the instance (tests; a new process)

  void Load();
  void Save(bool isFlush);
  static std::string GetKey(std::string_view key);
  static std::string GetCharaKey(std::string_view key, int charaId);
  void SaveCharacterData(int charaId);
  void LoadCharacterData(int charaId);
  int LoadCharacterLv(int id);
  int LoadCharacterVit(int id, bool isInitParam);
  int LoadCharacterStr(int id, bool isInitParam);
  int LoadCharacterInt(int id, bool isInitParam);
  int LoadCharacterAgi(int id, bool isInitParam);
  int LoadCharacterDex(int id, bool isInitParam);
  int LoadCharacterMen(int id, bool isInitParam);
  // Replaces any earlier callback. Passing an empty function clears it, after which adManager must
  // be tested before being called.
  void SetAdManager(std::function<bool()> isRewardReady) { adManager = std::move(isRewardReady); }

  // ---- character ----------------------------------------------------------------------------------
  const CharacterParam* GetCurrentCharacter() const;
  void UpdateCharacterInfo(bool isForceInitParam);
  // Refused (error log, nothing changes) for an id the character table does not hold.
  bool ChangeCharacter(int charaId);
  std::string PlayerDescription() const;
  std::string PlayerJob() const;

  // Parameters with equipment, 0..99.
  int PlayerVit() const;
  int PlayerStr() const;
  int PlayerInt() const;
  int PlayerAgi() const;
  int PlayerDex() const;
  int PlayerMen() const;

  // Plain accessors (the setters do not save).
  const std::string& PlayerName() const { return playerName; }
  void SetPlayerName(std::string name) { playerName = std::move(name); }
  int PlayerRank() const { return playerRank; }
  // Gives the same fixed name for every value of playerRank.
  const char* PlayerRanName() const { return DefaultPlayerRankName; }
  int PlayerLv() const { return playerLv; }
  int PlayerGp() const { return playerGp; }
  int PlayerUsedGp() const { return playerUsedGp; }
  int PlayerHp() const { return playerHp; }
  int PlayerExp() const { return playerExp; }
  int CoinCount() const { return coinCount; }
  int StoneCount() const { return stoneCount; }
  int StoragePageNum() const { return storagePageNum; }
  int CharacterId() const { return characterId; }
  // Changes the number alone, with no check against the character table. The parameters and
  // currentCharacterData still belong to the previous character; ChangeCharacter is the checked
  // way to switch.
  void SetCharacterId(int id) { characterId = id; }
  int Tired() const { return tired; }
  bool IsUseItem() const { return isUseItem; }
  void SetIsUseItem(bool value) { isUseItem = value; }
  bool IsGotClearItem() const { return isGotClearItem; }
  void SetIsGotClearItem(bool value) { isGotClearItem = value; }
  int MaxDamage() const { return maxDamage; }
  int PlayerTurn() const { return playerTurn; }
  int ClearCount() const { return clearCount; }
  bool IsInDungeon() const { return isInDungeon; }
  void SetIsInDungeon(bool value) { isInDungeon = value; }
  bool IsShownFirstDungeonPopup() const { return isShownFirstDungeonPopup; }
  void SetIsShownFirstDungeonPopup(bool value) { isShownFirstDungeonPopup = value; }

  // ---- counters, money, stones, storage -----------------------------------------------------------
  void RegisterMaxDamage(int damage);
  void AddTurn();
  void ResetPlayerTurn() { playerTurn = 0; }
  void AddClearCount();
  void AddGold(int gold);
  void MinusGold(int gold);
  void AddCrystal(int num, bool isUpdateStatus);
  void MinusStone(int num);
  void ShowStatus();
  bool AddStoragePageNum();
  void SetStoragePageNum(int num);

  // ---- named values -------------------------------------------------------------------------------
  static std::string GetKeyValue(std::string_view name);
  void SetValue(std::string_view name, int value);
  int GetValue(std::string_view name);
  static bool IsValuePlayer(std::string_view name);
  static bool IsValueWorkingCharacterQuest(std::string_view name);
  static bool IsValueClearCharacterQuest(std::string_view name);
  bool IsPlayer(std::string_view name);
  bool IsWorkingCharacterQuest(std::string_view name);
  bool IsClearCharacterQuest(std::string_view name);
  int GetFriendShipValueName(std::string_view name);
  void ResetAllCharacterFlag();

  // ---- clock and fatigue --------------------------------------------------------------------------
  void AddTimeMinutes(int minutes);
  void ResetTimeToFirstDay() { elapsedSecond = FirstDayMorningSecond; }
  void MoveDay(int day);
  void MoveLastDay() { elapsedSecond = LastDaySecond; }
  // One more minute from here completes the thirtieth day.
  void SetLastMinutes() { elapsedSecond = LastMinuteSecond; }
  int GetTrueDay() const;
  int GetMoonAge() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  bool IsNight() const;
  bool IsMidNight() const;

  bool IsTired() const;
  float GetAllowableWeight() const;
  bool IsTiredLittle() const { return false; }
  bool IsMaxStamina() const { return tired == 0; }
  int AddTired(int /*add*/) const { return tired; }
  void ResetTired();
  void ResetOldTiredSecond() { oldTiredSecond = elapsedSecond; }
  void AddTiredByTime();
  bool RecoverTired(float percent);
  void RecoveryRestInDungeon();
  void RecoverBySpring();

  // ---- HP -----------------------------------------------------------------------------------------
  int PlayerMaxHp() const;
  int RecoveryHpByItem(int plusHp);
  void RecoveryHpPercent(float percent);
  void RecoveryHpFull();
  // The fraction is dropped, not rounded: 30 percent of a maximum of 25 is 7.5 and gives 7.
  int GetMaxHpPercent(float percent) const;
  // truncate(maxHp x percent / 100) in 32-bit floats: GetMaxHpPercent for a given maximum.
  static int MaxHpPercentOf(int maxHp, float percent);
  int AddDamage(int damage);
  // An exact comparison, so if the maximum falls below the current HP, the answer is false until
  // the HP is brought down to it.
  bool isHpFull() const { return playerHp == PlayerMaxHp(); }
  // Tests for exactly 0, so code that lowers playerHp has to stop there; a negative value would
  // read as alive.
  bool IsDead() const { return playerHp == 0; }
  // Takes the maximum as it is now. A later rise in the maximum does not raise the HP with it.
  void SetHpMax() { playerHp = PlayerMaxHp(); }

  // ---- bad statuses -------------------------------------------------------------------------------
  void SetPoison(bool isEnable) { isPoison = isEnable; }
  void SetParalysis(bool isEnable);
  bool SetStone(bool isEnable);
  bool SetCurse(bool isEnable);
  void SetBleed(bool isEnable);
  void SetConfuse();
  int CountStone() const { return countStone; }
  // Sets the counter only; isStone and the phase that IsStoneDead looks at stay as they are.
  void SetCountStone(int count) { countStone = count; }
  int CountCurse() const { return countCurse; }
  void SetCountCurse(int count) { countCurse = count; }
  int CountStonePhase() const { return countStonePhase; }
  int CountBleed() const { return countBleed; }
  int CountConfuse() const { return countConfuse; }
  bool IsCursedInThisBattle() const { return isCursedInThisBattle; }
  void SetIsCursedInThisBattle(bool value) { isCursedInThisBattle = value; }
  // Confusion is left out on purpose of the name: a player who is only confused gives false here.
  bool isBadStatusForTurnDamage() const { return isPoison || isStone || isCurse || isBleed || isParalysis; }
  // Stone kills at the top of its phases, whereas the curse below kills when its counter stands at
  // 0.
  bool IsStoneDead() const { return isStone && countStonePhase == MaxStonePhase; }
  bool IsCurseDead() const { return isCurse && countCurse == 0; }
  bool RecoverPoisonByItem();
  bool RecoveryStoneByItem();
  bool RecoveryCurseByItem();
  void ChangeStatusByTurn();
  void ResetStatusForBattleEnd(bool isEscape);

  // ---- big recoveries -----------------------------------------------------------------------------
  bool RecoveryComplete();
  bool RecoveryAllStatus(bool isTired);
  void RecoveryResurrection();
  void RestartFromFirstDay();
  void LostHalfGold();

  // ---- battle boosts ------------------------------------------------------------------------------
  void SkillUpAtk(float percent);
  void SkillUpDef(float percent);
  void SkillUpDefReset() { skillUpPercentDef = 0; }
  void RestBoostParameter();
  void SkillUpMagic(float percent);
  void SkillUpAvoid(float percent);
  void SetUpMaxHp(float percent);
  void ResetBattleParameter();
  void UpdateSkillParamByTurn() {}

  // ---- experience and growth ----------------------------------------------------------------------
  void AddExp(int exp);
  int GetNextExperienceByLevelUp() const;
  bool isCanLeveUp() const;
  // Agrees with IsLevelMax up to level 99, but also holds above it: at 100 this is true and
  // IsLevelMax false.
  bool IsMaxLevel() const { return playerLv >= PlayerLvMax; }
  bool IsLevelMax() const { return playerLv == PlayerLvMax; }
  int LevelUp();
  int LevelUpByItem();
  int PlusGp(int num);
  int MinusGp(int num);
  int PlusVit(int num);
  int PlusStr(int num);
  int PlusInt(int num);
  int PlusAgi(int num);
  int PlusDex(int num);
  int PlusChm(int num);
  void ResetGrowParameter();

 private:
  // Private, so outside code cannot build a blank player. Copying is still possible: keep the
  // result of GetInstance in a reference, because a plain auto variable would copy the whole state
  // and changes to it would not reach the shared object.
  PlayerData() = default;
  void Init();
  bool HasLevelRow(int level) const;
  int EquipTotal(Param param) const;
  int WithEquip(int base, Param param) const;
};
