#pragma once
#include <functional>
#include <string>

#include "Str.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Task.h"
#include "game/data/Entity_MonsterData.h"
#include "game/dungeon/TreasureRules.h"

class DungeonController;
class RandomEvent;

// The chests of the dungeon and the finds of beaten monsters: what a normal chest holds (a trap, a mimic,
// an item, gold, equipment), the crystal chest paid with stones and the free chest of a lit room, and the
// hand-over of a find into the bag, with the choice to make room when the bag is full. The chest events
// themselves (their picture, message and buttons) are RandomEvent's, which calls in here; the rolls are
// TreasureRules'. Lives on the object "DungeonController".
//
// A find waits in its inventory (ItemManager, EquipManager, MaterialManager) from its Show... call until
// TreasureGet adds it, or the player gives it up. The action handed to TreasureGet (a battle's end) runs
// exactly once per find, whatever happens to the find.
class TreasureEvent : public engine::Behaviour {
 public:
  enum class EventType {
    Normal = 0, Trap = 1, TrapMonster = 2, Itemget = 3, Equipget = 4, ItemReplace = 5, EquipReplace = 6,
    CrystalTreasureBox = 7, CrystalGet = 9, MaterialGet = 10,
  };
  static constexpr const char* kObjectName = "DungeonController";
  static constexpr const char* IMAGE_TREASURE_CHEST = "Images/Event/Treasure/TreasureChest";
  static constexpr const char* IMAGE_TREASURE_CHEST_EX = "Images/Event/Treasure/TreasureChest2";
  static constexpr const char* IMAGE_TREASURE_CHEST_OPEN = "Images/Event/Treasure/TreasureChestOpen";
  static constexpr const char* IMAGE_TREASURE_CHEST_EX_OPEN = "Images/Event/Treasure/TreasureChestOpen2";
  static constexpr const char* AnimItemGet = "Prefabs/Event/ItemGetAnimation";

  static TreasureEvent* GetInstance();
  // Hooks the battle's drop seams to whichever controller the current scene has.
  static void LinkBattle();

  // ---- settings -------------------------------------------------------------------------------------
  TreasureRules::Chances chances;
  int percentTrapPoison = 50;
  int percentNormalTreasureBox = 75;
  float intervalTreasureGet = 2.5f;
  int UseCrystalToOpen = 5;
  engine::Color colorNote{1.0f, 0.92f, 0.016f, 1.0f};

  // ---- state ----------------------------------------------------------------------------------------
  EventType eventType = EventType::Normal;
  std::function<void()> callbackTreasureEnd;

  // ---- the chests -------------------------------------------------------------------------------------
  bool IsCrystalTreasureChest() const;
  // Prices the crystal chest of this floor and gives its message, the price in the note colour.
  std::string GetCrystalTreasureMessage();
  bool IsTrap() const;
  bool IsMimic() const;
  bool IsItemGet() const;
  bool IsGold() const;
  bool IsTrapPoison() const;
  // The player checks a normal chest.
  void DoGetTreasure();
  // The player opens the crystal chest of a corridor (for stones) or the chest of a lit room (free).
  void DoGetTreasureExStart(RandomEvent& randomEvent);
  // A trapped chest was opened with a card: it holds equipment.
  void OpenTreasureForSuccess();
  void DoMimicStart();
  void DoGetItemStart();
  void DoGetGoldStart();
  void DoGetEquipStart();

  // ---- the hand-over ------------------------------------------------------------------------------------
  // Puts the pending find into the bag; action runs once when the find is over (added, given up, or
  // there was none). A full bag asks first.
  void TreasureGet(std::function<void()> action);
  void TreasureGetEnd(Str format, const std::string& itemName);
  void SetItemFullMessage();
  void CheckItemSlotAndGetTreasure();
  void TreasureEventEnd();
  // What a beaten monster left, shown; the battle then hands it over with TreasureGet.
  void MonsterDropItemGet(const Entity_MonsterData::Param& monsterData);
  // The same for a find as the battle saved it (the monster's name from the table). An id with no record
  // shows nothing (logged); the hand-over then ends at once.
  void ShowMonsterDrop(const TreasureRules::DropFind& find, const std::string& monsterName);
  void ShowMonsterDrop(const TreasureRules::DropFind& find);
  // The find animation with the found thing's picture, its sound and the message.
  void ShowGetItem(const std::string& imagePath, const std::string& msg);
  // A find waits to be put into the bag (shown, or waiting for room).
  bool IsFindPending() const;
  // Leaving the dungeon: the running steps stop; the find and its end action, which belong to the visit
  // that was left, are dropped.
  void Stop();

 private:
  RandomEvent* Random() const;
  DungeonController* Dungeon() const;
  int DungeonLevel() const;
  void OpenChestPicture(bool isCrystal);
  // A won find is over (in the bag, given up or dropped): its saved record is emptied for the next flush.
  static void DropHandedOver();
  // The find comes to nothing (no record for it, a table without loot): the chest gives its gold instead.
  void GiveGoldInstead(const char* what);
  engine::Task FindSequence(EventType type);
  engine::Task GoldSequence();
  engine::Task GetEndSequence(std::string message);
};
