#pragma once
#include "engine/Color.h"

// The game's fixed numbers, names and resource paths.
struct Const {
  // Scene names.
  struct Scene {
    static constexpr const char* Title = "Title";
    static constexpr const char* Story = "Story";
    static constexpr const char* Town = "Town";
    static constexpr const char* Tutorial = "Tutorial";
    static constexpr const char* Ending = "EndingScene";
  };

  // Resource paths; one ending in "/" is a folder a file name is appended to.
  struct Path {
    static constexpr const char* Icon = "Images/Icon/";
    static constexpr const char* Chara = "Images/Character/";
    static constexpr const char* AttributeIcon = "Images/System/";
    static constexpr const char* DungeonFormat = "Images/Stage/{0}/{0}_{1}";  // {0} dungeon image, {1} picture
    static constexpr const char* Event = "Images/Event/";
    static constexpr const char* Prefab = "Prefabs/";
    static constexpr const char* Tutorial = "Prefabs/System/Tutorial";
    static constexpr const char* Equip = "Images/Equip/";
    static constexpr const char* Item = "Images/Item/";
    static constexpr const char* Material = "Images/Material/";
    static constexpr const char* Coin = "Images/Icon/Coin";
    static constexpr const char* Stone = "Images/Icon/Stone";
    static constexpr const char* Monster = "Images/Monster/";
    static constexpr const char* System = "Images/System/";
    static constexpr const char* ChoiceButtonL = "Images/System/ChoiceBtn_L";
    static constexpr const char* SelectWindow = "Images/System/SelectWindow";
    static constexpr const char* ImageOther = "Images/Other/";
    // The dungeon's marker button icons, by DungeonAreaManager::MarkerType, and its two fork hints.
    static constexpr const char* MarkerIcons[] = {
        "Images/System/Marker_None", "Images/System/Marker_This", "Images/System/Marker_Forward",
        "Images/System/Marker_Back", "Images/System/Marker_Left", "Images/System/Marker_Right"};
    static constexpr const char* HintHatena = "Images/System/Hint_Hatena";  // a way not seen yet
    static constexpr const char* HintCheck = "Images/System/Hint_Check";    // the way just come from
    static constexpr const char* Canvas = "Canvas";  // the screen object that holds the user interface
  };

  // Game rules; the code that applies a value says how.
  struct Param {
    static constexpr int TiredMinutesInTown = 30;
    static constexpr int MoveMinutesInDungeon = 0;
    static constexpr int AddHourRerurnFromDungeon = 12;
    static constexpr int InnRestHour = 8;
    static constexpr int InnSleepWakeupHour = 6;
    static constexpr int MaxDungeonNumInPage = 8;
    static constexpr int MaxBarInfoNum = 30;
    static constexpr int MinInnGold = 5;
    static constexpr int MaxDungeonShopEquip = 5;
    static constexpr int MaxStamina = 9999;
    static constexpr int MaxMaterialCount = 20;
    static constexpr int MonsterFlashTimes = 5;
    static constexpr float MonsterFlashSecond = 0.1f;
    static constexpr int StartTutorialHour = 8;
    static constexpr int StoneNumRestartFirstDay = 10;
    static constexpr int StoneNumInitParam = 10;
    static constexpr int RoomEventTreasurePercent = 30;
    static constexpr int MaxTurnTutorialMonster = 3;
    // The one value of the stone factor. Stone does not scale a number in any rule: it seals card slots
    // phase by phase. The factor is only shown, in the stone help text, and that text shows 1.0.
    // PlayerData's constant of the same name refers here.
    static constexpr float StoneMinusPercent = 1.0f;
    static constexpr float BleedDamagePercent = 0.1f;
    static constexpr float PoisonDamagePercent = 0.05f;
    static constexpr float ParalysisPercent = 0.2f;
    static constexpr int MaxTurnStone = 10;
    static constexpr int MaxTurnBleed = 10;
    static constexpr int MaxTurnCurse = 20;
    static constexpr int MaxTurnConfuse = 10;
    static constexpr int MaxTurnParalysis = 5;
    static constexpr float TiredMinusPercent = 0.7f;
    static constexpr int MaxMonsterTurn = 7;
    static constexpr int SkillTurnStopPercent = 10;
    static constexpr int SkillDefDownPercent = 10;
    static constexpr int StoneNumMoveLastDay = 10;
    static constexpr int CountStoneForResurrection = 10;
    static constexpr int RewardStoneNum = 10;
  };

  // Gold prices and price factors.
  struct Price {
    static constexpr int InnSleep = 20;
    static constexpr int InnRest = 10;
    static constexpr int BarDrink = 10;
    static constexpr float PercentInnPrice = 0.2f;
    static constexpr float PercentDungeonShopPrice = 1.5f;
    static constexpr int Identify = 20;
    static constexpr int ReleaseCurse = 100;
  };

  // Pauses in seconds.
  struct Wait {
    static constexpr float Drink = 1.5f;
    static constexpr float Rest = 2.0f;
    static constexpr float RestMonster = 2.0f;
  };

  // Equipment quality chances in percent.
  struct EquipStatusPercent {
    static constexpr int Masterpiece = 5;
    static constexpr int Cursed = 10;
    static constexpr int Broken = 25;
    static constexpr int MasterpieceMagicStone = 20;
  };

  // Fixed ids of table records.
  struct Id {
    static constexpr int BattleTutorialDungeonId = 17;
    static constexpr int BattleTutorialMonsterId = 999;
    static constexpr int CardPhysicsLevel1 = 11;
    static constexpr int CardPhysicsLevel4 = 14;
    static constexpr int CardMagicLevel1 = 16;
    static constexpr int CardMagicLevel2 = 17;
    static constexpr int TournamentDungeonIdNovice = 24;
    static constexpr int TournamentDungeonIdMaster = 25;
    static constexpr int TournamentDungeonIdLegend = 26;
    static constexpr int MonsterIdAzan = 625;
    static constexpr int MonsterIdCraig = 626;
    static constexpr int MonsterIdFormerOverload = 635;
    static constexpr int MonsterIdOverload = 636;
    static constexpr int MonsterIdCraig2 = 637;
    static constexpr int CharacterIdAzan = 41;
    static constexpr int QU012DungeonId = 27;
  };

  struct Scenario {
    static constexpr const char* OPENING = "Opening";  // the script label of a new game
    // Names of named values.
    struct Value {
      static constexpr const char* ScenarioPhase = "scenario_phase";
      static constexpr const char* EndingFlag = "CF_ENDING";
      static constexpr const char* DestroyedMON635 = "CF_DESTROY_MON635";
      static constexpr const char* TournamentLegendUnlocked = "TOURNAMENT_LEGEND_UNLOCKED";
      static constexpr const char* IsWorkingPC016 = "_isWorking_pc016";
    };
  };

  // Dungeon ids.
  struct Dungeon {
    static constexpr int Yomi = 15;
    static constexpr int Gracier = 16;
    static constexpr int TrainingGround = 17;
  };

  struct Key {
    // Prefix of the character flags that a character change or a restart removes.
    static constexpr const char* CharacterFlagPrefix = "CF_";
  };

  // Reward timing in minutes.
  struct Time {
    static constexpr int RewardMinutes = 720;
    static constexpr int RewardRePopShortMinutes = 5;
    static constexpr int RewardCancelMinutes = 30;
  };

  struct ActionGauge {
    static constexpr int StartGauge = 5;
    static constexpr int UseItemGauge = 3;
    static constexpr int UseEquipGauge = 3;
    static constexpr int UseEscapeGauge = 3;
    static constexpr int UseShuffleGauge = 3;
    static constexpr int PlusTurnGauge = 5;
    static constexpr int CountSpecialCard = 10;
  };

  static constexpr engine::Color colorButtonTextEnable{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color colorButtonTextDisable{0.5f, 0.5f, 0.5f, 1.0f};
};
