#pragma once
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Task.h"
#include "game/items/ItemUse.h"

// Plays the use of a bag entry on the town screen (the object "ItemUseController" on the Town scene),
// in town, in the dungeon and in battle: it asks ItemUse what the use comes to, shows the result, plays
// its sound and the level-up popup, spends the item and saves the player with the bag, and runs the timed
// uses (the random box, the witch's eye, the warp stone).
//
// A timed use takes the bag entry it will spend (index and id) when it starts, shows the full-screen
// input cover until it is over, and no other use starts meanwhile; the entry is spent where it then is.
// In battle an item is used only in the player's turn with the gauge's points for it; the items for the
// monsters are handed to the battle's sequences (BattleEvent::UseItemDamage and the others).
//
// The item window plugs in through `window`: where the result lines go, how its list refreshes and how
// it closes, and whether it was opened to make room for a chest's find. Without a window the lines go to
// the screen's own message line (the battle's, the dungeon's or the town's).
class ItemUseController : public engine::Behaviour {
 public:
  using Item = ItemUse::Item;
  static constexpr const char* kObjectName = "ItemUseController";

  ItemUseController() = default;
  // Layout fields: "intervalCloseWindowInBattle" (seconds).
  explicit ItemUseController(const nlohmann::json& params);

  // The controller of the current scene, or null.
  static ItemUseController* GetInstance();

  struct Window {
    std::function<void(const std::string& msg1, const std::string& msg2)> showMessage;
    std::function<void()> refreshList;
    std::function<void()> closeWindow;
    std::function<bool()> isInOrganizeForItemFull;
    std::function<bool()> isOpen;  // unset: the window is always there to show the lines
  } window;

  float intervalCloseWindowInBattle = 1.0f;
  engine::Color colorWarpFlash{1.0f, 0.92f, 0.016f, 1.0f};

  // The use button on the bag entry at index. Answers what the use came to; none when there is no such
  // entry or a timed use is still running (nothing happens then).
  std::optional<ItemUse::Kind> Use(int index);
  bool IsUsing() const { return inUse_.has_value(); }
  // Outside a battle always; in one only in the player's turn with the gauge's points for an item (the
  // battle says so otherwise).
  bool CanActInBattle();
  // In battle a change to the bag (a drop) ends the player's action as a use does: the points, a pause,
  // the window closed and the battle goes on. Nothing outside a battle.
  void EndActionInBattle();
  ItemUse::Situation CurrentSituation() const;

  // "{0}\n{1}" where the window (or the screen) shows messages; a lone line when the second is empty.
  void ShowMessage(const std::string& msg1, const std::string& msg2);

 private:
  struct InUse {
    int index = -1;
    int itemId = 0;
    Item item;
    std::string msg1;
    std::string msg2;
  };

  void PlayOutcome(const ItemUse::Outcome& outcome);
  // The item of the use is spent: isUseItem set, the entry removed, the list refreshed.
  void DropUsedItem(const InUse& use);
  // A consumed item: spent, the status refreshed, the player saved with the bag and the file written.
  void UseItemAfter(const InUse& use);
  void Cover(bool isCover);
  void AskWitchEye(InUse use);
  // A battle item goes to the battle: spent, the gauge charged, input taken away, the window closed.
  void HandOver(const InUse& use, ItemUse::BattleItem battleItem);
  // After an item used on the player in battle: the gauge is charged, and after a pause the window
  // closes and the battle goes on.
  void StartCloseWindowInBattle();
  engine::Task CloseWindowInBattleSequence();

  engine::Task RandomBoxSequence(InUse use);
  engine::Task WitchEyeSequence(InUse use);
  engine::Task WarpStoneSequence(InUse use);

  std::optional<InUse> inUse_;
};
