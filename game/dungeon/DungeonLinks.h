#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/Entity_DungeonEvent.h"
#include "game/dungeon/DungeonArea.h"

class CardStatus;  // the battle's card; the dungeon only hands it on
class DungeonController;

// What the dungeon screen needs of the subsystems built on it: the battle, the random events and chests,
// the game-over window, the dungeon shops and the review prompt. Each hook is set by the subsystem that
// provides it (from its setup or when its controller starts); an empty hook means that subsystem is not
// there yet, and the dungeon falls back as noted on each group. Tests set the hooks they watch.
struct DungeonLinks {
  // The battle kinds (the battle controller's EnemyType values).
  enum class EnemyType : int {
    Normal = 0, Rare = 1, Cross = 2, Cemetary = 3, Boss = 4, Goddess = 5, Mimic = 6, Tutorial = 7,
    Tournament = 8, ScenarioBattle = 9,
  };
  // The random events (the random-event controller's Type values).
  enum class EventType : int {
    None = 0, Monster = 1, RockFall = 2, Damage = 3, Merchant = 4, Heal = 5, PowerUp = 6, Switch = 7,
    Shining = 8, DevilStatue = 9, GodStatue = 10, Chase = 11, Ganeshaya = 12, Treasure = 13, Max = 14,
    Heal2 = 15, PowerUpBuyLuxury = 16, PowerUpBuyCheep = 17, TreasureEx = 18, TreasureLocked = 19,
    TreasureUnlocked = 20, Rope = 21, TreasureRare = 22, GaneshayaSelect = 23,
  };
  static std::string_view EventName(EventType type);

  // Without a battle, a raised battle is logged and skipped: the area stays as it is and input comes back.
  // The raise answers whether a battle started (a floor row that names no monster starts none).
  struct Battle {
    std::function<bool(const Entity_DungeonEvent::Param* dungeonEvent, EnemyType enemyType, bool isFirstStrike,
                       int monsterId)>
        battleEventRaise;
    std::function<bool()> isInBattle;
    std::function<bool()> loadBattleFlag;  // a battle was saved while running
    std::function<void()> load;            // restores a saved battle (on resuming a game in the dungeon)
    // A won find is in the bag, given up or dropped: its saved record is emptied in the store, for the
    // caller's flush to carry with the bag.
    std::function<void()> dropHandedOver;
    std::function<void(bool isBattle, bool isBattleEndMessage)> switchBattleUI;
    std::function<bool()> isInTutorial;
    std::function<bool()> isInScenarioBattle;
    std::function<void()> showTournamentResultWindow;
    std::function<bool()> isTournamentWindowVisible;
    std::function<void()> disableCardRow;  // a card dragged outside battle disables the row first
    std::function<void()> resetCardAll;    // a fresh card row when a dungeon is chosen from the list
  } battle;

  // Without random events, corridors stay quiet, and the rope and room chests are logged and skipped.
  struct Events {
    std::function<void(int dungeonId, int floor)> initPercent;
    std::function<EventType()> getRandomEvent;
    std::function<void(EventType type, DungeonController& controller)> initEvent;
    std::function<bool()> isEventRunning;
    std::function<void(int index)> doSelectionIndex;
    std::function<void(DungeonArea::Command command)> doSelectionCommand;
    std::function<void()> exitEvent;
    std::function<bool()> hasEventImage;
    std::function<void(float seconds)> fadeOutEventImage;
    std::function<void()> removeEventImage;
    std::function<void(const CardStatus* card)> dragCardInRopeMagicWall;
    std::function<void(const CardStatus* card)> dragCardInRopeRockFall;
    std::function<void(const CardStatus* card)> treasureUnlock;
  } events;

  // Without a game-over window, a death in the dungeon restarts in town at once (logged). Without shops or
  // the review prompt, nothing opens.
  struct Windows {
    std::function<void(DungeonController& controller, std::function<void()> action)> openGameOverWindow;
    std::function<void(const std::string& itemIdList)> openItemShopWindow;
    std::function<void(const std::string& itemIdList)> openEquipShopWindow;
    std::function<void()> closeShopWindows;
    std::function<void()> showReview;
  } windows;

  // The reward service's rewarded showing (the elephant shrine). Without it a request is granted at once,
  // as the service does while it shows nothing. The answer may come before the call returns.
  struct Services {
    std::function<void(std::function<void(bool isSuccess)> callback)> showAd;
  } services;

  // Without items, nothing protects from a deadly curse. The hook gives the name of the item used up.
  struct Items {
    std::function<std::optional<std::string>()> dropItemProtectCurseDead;
  } items;

  static DungeonLinks& Get();
};
