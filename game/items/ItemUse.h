#pragma once
#include <functional>
#include <optional>
#include <string>

#include "game/data/Entity_ItemData.h"
#include "game/presentation/SoundManager.h"

class PlayerData;

// What using an item comes to, decided without a screen: where the item may be used (by its target),
// its effect on the player (HP, statuses, level, boosts, growth points, the card row), or which battle
// sequence or timed use takes it further. The effects on the player are applied here at once; the
// screen (ItemUseController) plays what the outcome says and spends the item.
class ItemUse {
 public:
  using Item = Entity_ItemData::Param;
  using EffectType = Item::EffectType;
  using TargetType = Item::TargetType;
  using SE = SoundManager::SE;

  // Where the player stands when the use is asked for.
  struct Situation {
    bool isInBattle = false;      // a battle controller exists and its battle is running
    bool isInDungeon = false;
    bool isInTournament = false;  // the dungeon is a tournament's arena
    bool isInOrganizeForItemFull = false;  // the bag is being sorted to take a chest's find
    bool isValidateBinding = false;        // some living monster can still be delayed
    bool isCanUseItemLastBossWeakening = false;
    std::function<bool(int levels)> levelUpCard;  // raises a card of the row; empty: no row to raise
  };

  enum class Kind {
    Nothing,    // logged only: the item does not fit its effect (a table fault); the item stays
    Refused,    // the refusal text is shown; the item stays
    Consumed,   // the effect is applied; the item is spent and the player saved with the bag
    HandOver,   // the item is spent and a battle sequence plays its effect
    RandomBox,  // timed uses, played by the screen
    WitchEye,   // asks first
    WarpStone,
  };
  enum class BattleItem { None, Damage, Escape, Blinding, BossWeakening };

  struct Outcome {
    Kind kind = Kind::Nothing;
    std::string msg1;  // "You used X."
    std::string msg2;  // the result line, or the refusal text
    std::optional<SE> se;
    bool isLevelUpPopup = false;
    BattleItem battleItem = BattleItem::None;
  };

  // Decides the use of the item and applies its effect on the player when it is an immediate one.
  static Outcome Use(const Item& item, const Situation& situation, PlayerData& player);
  // The random box's three fates (roll 0 to 2): a level up (or nothing at the top level), a full
  // recovery, or a blow that leaves 1 HP. Never kills.
  static Outcome OpenRandomBox(const Item& item, int roll, PlayerData& player);
  static constexpr int RandomBoxOutcomes = 3;

  // The item's second comment with {0} filled (a number for the effects that report one).
  static std::string Comment2(const Item& item);
  static std::string Comment2(const Item& item, int value);

  static constexpr const char* TargetPlayerLog = "煙幕のターゲットがプレイヤーになっています";
};
