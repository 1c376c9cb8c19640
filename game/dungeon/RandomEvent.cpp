/*
 * Runs the events a player meets in a dungeon corridor, from the draw to the result on screen. The
 * dungeon code calls in through the functions LinkDungeon installs: a type is drawn from the
 * floor's weights, InitEvent puts up its message, buttons and picture from the event table, and
 * the chosen button becomes a command. A command opens a further step, starts a battle, ends the
 * event or starts a coroutine that locks input, applies EventRules, RopeRules or TreasureRules and
 * tells the outcome between waits. The current table row in eventData, the flag for shown buttons
 * and the open card row are shared by these steps and cleared as the event ends.
 */
#include "game/dungeon/RandomEvent.h"

#include <algorithm>
#include <memory>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PictureInfo.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/CardManager.h"
#include "game/battle/CardStatus.h"
#include "game/battle/PlayerStatus.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/core/TextFormat.h"
#include "game/data/DungeonEvent.h"
#include "game/data/MaterialData.h"
#include "game/dungeon/AreaButtonLayout.h"
#include "game/dungeon/DungeonController.h"
#include "game/dungeon/EventRules.h"
#include "game/dungeon/RopeRules.h"
#include "game/dungeon/TreasureEvent.h"
#include "game/dungeon/TreasureRules.h"
#include "game/equipment/EquipManager.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/ImageFader.h"
#include "game/presentation/PopupTextController.h"
#include "game/presentation/SpriteAnimation.h"
#include "game/presentation/UIManager.h"

namespace {

using Type = DungeonLinks::EventType;
using C = DungeonArea::Command;
using EnemyType = DungeonLinks::EnemyType;
using CardWait = DungeonController::CardWait;

std::string TypeName(Type type) { return std::string(DungeonLinks::EventName(type)); }

}  // namespace

// ---- the event table ------------------------------------------------------------------------------------

const std::vector<RandomEvent::EventData>& RandomEvent::ListEventData() {
  // The place of a choice in its row matters: the second slot is the one ShowGiveUp takes its
  // caption from. Rows with DUMMY_TEXT as message get their real text from InitEvent or
  // DoSelection. TreasureUnlocked leaves its first slot empty because a dragged card takes the
  // place of that button. The list is static and const, so the row pointers kept in eventData stay
  // valid.
  static const std::vector<EventData> list = {
      {Type::Merchant, Str::SE_EVENT_START, IMAGE_DEADMAN_SHOP,
       {{{C::EVENT_MERCHANT_BUY_ITEM, Str::SE_BUTTON_BUY_ITEM},
         {C::EVENT_MERCHANT_BUY_EQUIP, Str::SE_BUTTON_BUY_EQUIP},
         {C::EVENT_IGNORE, Str::SE_BUTTON_IGNORE},
         {}}}},
      {Type::Heal, Str::RE_HEAL_START2, IMAGE_DEADMAN_HEAL,
       {{{C::EVENT_HEAL, Str::RE_BUTTON_REST}, {C::EVENT_IGNORE, Str::SE_BUTTON_IGNORE}, {}, {}}}},
      {Type::Heal2, Str::DUMMY_TEXT, IMAGE_DEADMAN_HEAL,
       {{{C::EVENT_HEAL_PAY, Str::YND_BUTTON_YES}, {C::EVENT_HEAL_NOPAY, Str::YND_BUTTON_NO}, {}, {}}}},
      {Type::PowerUp, Str::RE_POWERUP_START, IMAGE_DEADMAN_POWERUP,
       {{{C::EVENT_POWERUP, Str::SE_BUTTON_BUY}, {C::EVENT_POWERUP_CANCEL, Str::SE_BUTTON_IGNORE}, {}, {}}}},
      {Type::PowerUpBuyLuxury, Str::DUMMY_TEXT, IMAGE_DEADMAN_POWERUP,
       {{{C::EVENT_POWERUP_BUY_LUXURY, Str::SE_BUTTON_BUY}, {C::EVENT_POWERUP_CANCEL_LUXURY, Str::RE_BUTTON_NO_BUY}, {}, {}}}},
      {Type::PowerUpBuyCheep, Str::DUMMY_TEXT, IMAGE_DEADMAN_POWERUP,
       {{{C::EVENT_POWERUP_BUY_CHEEP, Str::SE_BUTTON_BUY}, {C::EVENT_POWERUP_CANCEL, Str::RE_BUTTON_NO_BUY}, {}, {}}}},
      {Type::Shining, Str::RE_FLOOR_START, "",
       {{{C::EVENT_CHECK_FLOOR, Str::RE_BUTTON_CHECK_FLOOR}, {C::EVENT_IGNORE, Str::SE_BUTTON_IGNORE}, {}, {}}}},
      {Type::DevilStatue, Str::RE_DEVILSTATUE_START, IMAGE_DEVIL_STATUE,
       {{{C::EVENT_DEVIL, Str::RE_BUTTON_GIVE}, {C::EVENT_IGNORE, Str::SE_BUTTON_IGNORE}, {}, {}}}},
      {Type::GodStatue, Str::RE_GODSTATUE_START, IMAGE_GOD_STATUE,
       {{{C::EVENT_GOD, Str::RE_BUTTON_PRAY}, {C::EVENT_IGNORE, Str::SE_BUTTON_IGNORE}, {}, {}}}},
      {Type::Chase, Str::RE_CHASE_START, "",
       {{{C::EVENT_CHASE, Str::RE_BUTTON_CHECK_BACK}, {C::EVENT_HIDE, Str::RE_BUTTON_CHECK_HIDE}, {}, {}}}},
      {Type::Ganeshaya, Str::RE_GANESHAYA_START, IMAGE_GANESHAYA,
       {{{C::EVENT_GANESHAYA, Str::RE_BUTTON_GANESHAYA_AD}, {C::EVENT_IGNORE, Str::SE_BUTTON_IGNORE}, {}, {}}}},
      {Type::GaneshayaSelect, Str::RE_GANESHAYA_SELECT, IMAGE_GANESHAYA,
       {{{C::EVENT_GANESHAYA_LIFE, Str::RE_BUTTON_GANESHAYA_LIFE},
         {C::EVENT_GANESHAYA_GOLD, Str::RE_BUTTON_GANESHAYA_GOLD},
         {C::EVENT_GANESHAYA_POWER, Str::RE_BUTTON_GANESHAYA_POWER},
         {C::EVENT_IGNORE, Str::DUMMY_TEXT}}}},
      {Type::Treasure, Str::TE_EVENT_START, TreasureEvent::IMAGE_TREASURE_CHEST,
       {{{C::EVENT_TREASURE, Str::TE_BUTTON_CHECK}, {C::EVENT_IGNORE, Str::SE_BUTTON_IGNORE}, {}, {}}}},
      {Type::TreasureLocked, Str::TE_TRAP, TreasureEvent::IMAGE_TREASURE_CHEST,
       {{{C::EVENT_TREASURE_UNLOCK, Str::TE_BUTTON_CLEAR_TRAP}, {C::EVENT_IGNORE, Str::TE_BUTTON_GIVEUP}, {}, {}}}},
      {Type::TreasureUnlocked, Str::TE_CLEAR_TRAP_START, TreasureEvent::IMAGE_TREASURE_CHEST,
       {{{}, {C::EVENT_IGNORE, Str::TE_BUTTON_GIVEUP}, {}, {}}}},
      {Type::TreasureEx, Str::DUMMY_TEXT, TreasureEvent::IMAGE_TREASURE_CHEST_EX,
       {{{C::EVENT_TREASURE_EX, Str::TE_BUTTON_USE_STONE}, {C::EVENT_IGNORE, Str::SE_BUTTON_IGNORE}, {}, {}}}},
      {Type::Rope, Str::RE_ROPE_START, IMAGE_ROPE,
       {{{C::EVENT_ROPE_PULL, Str::RE_BUTTON_PULL}, {C::EVENT_ROPE_IGNORE, Str::SE_BUTTON_IGNORE}, {}, {}}}},
      {Type::TreasureRare, Str::TE_EVENT_START, TreasureEvent::IMAGE_TREASURE_CHEST,
       {{{C::EVENT_TREASURE_EX, Str::TE_BUTTON_CHECK}, {C::EVENT_IGNORE_TREASURE_RARE, Str::SE_BUTTON_IGNORE}, {}, {}}}},
  };
  return list;
}

// Looks the row up by type, so the order of the table is free, but with two rows of one type the
// first would win. A type without a row, such as None, is logged and gives null, which InitEvent
// turns into a message.
const RandomEvent::EventData* RandomEvent::GetAreaData(Type type) {
  for (const auto& data : ListEventData()) {
    if (data.type == type) return &data;
  }
  engine::Log::Error("GetAreaData: area data is not defined." + TypeName(type));
  return nullptr;
}

// ---- set-up --------------------------------------------------------------------------------------------

RandomEvent* RandomEvent::GetInstance() {
  // The lookup is made afresh on each call, so the answer follows the current scene and is null
  // when that scene holds no such behaviour.
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<RandomEvent>(kObjectName) : nullptr;
}

// The installed functions capture nothing and look the instance up when called, so they may
// outlive a scene. Without an instance the queries answer None or false and the commands do
// nothing.
void RandomEvent::LinkDungeon() {
  auto& events = DungeonLinks::Get().events;
  events.initPercent = [](int dungeonId, int floor) {
    if (RandomEvent* event = GetInstance()) event->InitPercent(dungeonId, floor);
  };
  events.getRandomEvent = [] {
    RandomEvent* event = GetInstance();
    return event != nullptr ? event->GetRandomEvent() : Type::None;
  };
  events.initEvent = [](Type type, DungeonController& controller) {
    if (RandomEvent* event = GetInstance()) event->InitEvent(type, controller);
  };
  events.isEventRunning = [] {
    const RandomEvent* event = GetInstance();
    return event != nullptr && event->IsEventRunning();
  };
  events.doSelectionIndex = [](int index) {
    if (RandomEvent* event = GetInstance()) event->DoSelection(index);
  };
  events.doSelectionCommand = [](DungeonArea::Command command) {
    if (RandomEvent* event = GetInstance()) event->DoSelection(command);
  };
  events.exitEvent = [] {
    if (RandomEvent* event = GetInstance()) event->ExitEvent();
  };
  events.hasEventImage = [] {
    const RandomEvent* event = GetInstance();
    return event != nullptr && event->ImageEvent() != nullptr;
  };
  events.fadeOutEventImage = [](float seconds) {
    if (RandomEvent* event = GetInstance()) event->FadeOutImage(seconds);
  };
  events.removeEventImage = [] {
    if (RandomEvent* event = GetInstance()) event->RemoveEventImage();
  };
  events.dragCardInRopeMagicWall = [](const CardStatus* card) {
    if (RandomEvent* event = GetInstance()) event->DragCardInRopeMagicWall(card);
  };
  events.dragCardInRopeRockFall = [](const CardStatus* card) {
    if (RandomEvent* event = GetInstance()) event->DragCardInRopeRockFall(card);
  };
  events.treasureUnlock = [](const CardStatus* card) {
    if (RandomEvent* event = GetInstance()) event->TreasureUnlock(card);
  };
}

void RandomEvent::Start() { Bind(); }

// The set-up runs once, on whichever comes first: Start or a method that needs the nodes. The flag
// is set even when a node is not found, so a missing node stays null and its users have to test
// for it. An imageEvent assigned beforehand is kept.
void RandomEvent::Bind() {
  if (bound_) return;
  bound_ = true;
  engine::Node& root = GetNode();
  panelEvent_ = root.Find("PanelEvent");
  if (imageEvent == nullptr) imageEvent = root.Find("ImageEvent");
  effectCanvas_ = root.Find("PanelEventEffect");
  buttonGiveUp_ = root.Find("ButtonGiveUp");
  if (imageEvent != nullptr) {
    if (!imageEvent->image) imageEvent->AddImage();
    // The picture must not catch presses meant for what lies beneath it.
    imageEvent->image->raycastTarget = false;
    imageEvent->SetActive(false);
  }
  if (buttonGiveUp_ != nullptr) {
    buttonGiveUp_->SetActive(false);
    // The give-up choice is the event's second slot, which button 3 stands for.
    if (buttonGiveUp_->button) {
      buttonGiveUp_->button->onClick = [this] {
        if (DungeonController* dungeon = Dungeon()) dungeon->OnClickSelection(2);
      };
    }
  }
}

// An answer from the reward service is handled here, on a frame of this object, and not inside the
// service's callback. The flag is cleared first, so one answer is handled once and an answer
// arriving meanwhile waits for the next frame.
void RandomEvent::Update(float) {
  if (!isRewardCallback) return;
  isRewardCallback = false;
  CheckCallbackResult(isRewardCallbackResult);
}

// The controller given to the last InitEvent wins; before the first event the one on the same node
// is used. It can still be null, so callers test it.
DungeonController* RandomEvent::Dungeon() const {
  if (dungeonController_ != nullptr) return dungeonController_;
  return GetNode().GetBehaviour<DungeonController>();
}

TreasureEvent* RandomEvent::Treasure() const { return GetNode().GetBehaviour<TreasureEvent>(); }

PlayerData& RandomEvent::Player() const { return PlayerData::GetInstance(); }

int RandomEvent::DungeonLevel() const {
  // Without a controller the level counts as 1, the lowest that the prices and damages are worked
  // out for.
  const DungeonController* dungeon = Dungeon();
  return EventRules::DungeonLevel(dungeon != nullptr ? dungeon->GetDungeonLevel() : 1);
}

// ---- the draw ------------------------------------------------------------------------------------------

void RandomEvent::InitPercent(int dungeonId, int floor) {
  const Entity_DungeonEvent::Param* row = DungeonEvent::GetInstance().GetData(dungeonId, floor);
  // Without a row the weights of the earlier floor stay in force.
  if (row == nullptr) return;
  percentNone = row->None;
  weights = EventDraw::FromRow(*row);
}

RandomEvent::Type RandomEvent::GetRandomEvent() {
  // Gold and player level go into the draw as well as the weights; GetPercent passes the same
  // values, so both work from the same state.
  const Type type = EventDraw::Draw(weights, Player().CoinCount(), Player().PlayerLv());
  if (type == Type::Treasure) {
    // A chest is drawn as a plain one first and changed to the crystal one afterwards. GetPercent
    // knows nothing of this swap.
    const TreasureEvent* treasure = Treasure();
    if (treasure != nullptr && treasure->IsCrystalTreasureChest()) return Type::TreasureEx;
  }
  return type;
}

int RandomEvent::GetPercent(Type type) const {
  return EventDraw::GetPercent(type, weights, Player().CoinCount(), Player().PlayerLv());
}

int RandomEvent::GetInnPrice() const { return EventRules::GetInnPrice(DungeonLevel()); }

bool RandomEvent::IsInnValidate() const { return EventDraw::IsInnValidate(Player().CoinCount(), Player().PlayerLv()); }

// ---- running an event ------------------------------------------------------------------------------------

void RandomEvent::InitEvent(Type type, DungeonController& controller) {
  // Serves a newly met event and also the later steps of a running one, such as Heal2 after Heal,
  // so it may be called again without an EndEvent in between.
  Bind();
  dungeonController_ = &controller;
  if (type == Type::Monster) {
    // A monster has no row in the table and goes straight to battle. When no battle starts,
    // RaiseBattle may already have shown the area again, so the description is set after it.
    if (!RaiseBattle(EnemyType::Normal) && controller.DungeonData() != nullptr) {
      controller.SetMessage(controller.DungeonData()->DescNoEvent(), true);
    }
    return;
  }
  const EventData* data = GetAreaData(type);
  if (data == nullptr) {
    engine::Log::Error("invalid " + TypeName(type));
    controller.SetMessage(StringData::Format(Str::RE_FMT_UNKNOWN_EVENT, TypeName(type)), true);
    return;
  }
  // The row has to be in place before any button is pressed: DoSelection reads the commands from
  // it and ShowGiveUp the caption.
  eventData = data;
  std::string message = StringData::Get(data->strMsg);
  if (type == Type::Merchant) {
    const DungeonArea* area = controller.CurrentDungeonArea();
    const int dungeonId = controller.DungeonData() != nullptr ? controller.DungeonData()->Id : 0;
    // The equipment on sale is picked as the merchant appears; the buy command later hands this
    // list to the shop window. Without a current area, floor 0 is used.
    equipItemList = EquipManager::GetEquipIdListForMerchant(dungeonId, area != nullptr ? area->Floor() : 0);
  } else if (type == Type::Ganeshaya) {
    message = StringData::Get(Str::RE_GANESHAYA_START_REMOVED_AD);
  } else if (type == Type::TreasureEx) {
    if (TreasureEvent* treasure = Treasure()) message = treasure->GetCrystalTreasureMessage();
  }
  SetUIInfo(message, data->image, data->cmdSet);
}

void RandomEvent::DoSelection(int index) {
  DungeonController* dungeon = Dungeon();
  // A press counts only while an event runs and its buttons are up. This stops a late press during
  // a sequence from starting a second one, because DisableInput(true) clears buttonsShown_ while
  // eventData is still set.
  const auto slot = eventData != nullptr && buttonsShown_ ? AreaButtonLayout::SlotForIndex(eventData->cmdSet, index)
                                                          : std::nullopt;
  if (!slot) {
    if (eventData != nullptr && !buttonsShown_) {
      engine::Log::Info("DoSelection: the event shows no choice now; button " + std::to_string(index) + " ignored");
    }
    // An ignored press must release the button lock, or the next press would find it still held.
    if (dungeon != nullptr) dungeon->isLockButton = false;
    return;
  }
  DoSelection(eventData->cmdSet[static_cast<std::size_t>(*slot)].command);
}

void RandomEvent::DoSelection(Command command) {
  engine::Log::Info("OnSelection:" + std::string(DungeonArea::CommandName(command)));
  DungeonController* dungeon = Dungeon();
  TreasureEvent* treasure = Treasure();
  // Branches that open a further step call InitEvent and give input back themselves. Branches that
  // start a sequence leave that to the sequence, which locks input first and finishes through End,
  // a battle or a further step.
  switch (command) {
    case C::EVENT_MERCHANT_BUY_ITEM:
    case C::EVENT_MERCHANT_BUY_EQUIP: {
      const bool isItem = command == C::EVENT_MERCHANT_BUY_ITEM;
      const auto& windows = DungeonLinks::Get().windows;
      if (!(isItem ? windows.openItemShopWindow : windows.openEquipShopWindow) || dungeon == nullptr) {
        // The shops are not there yet: the merchant's choices stay for another press.
        engine::Log::Info("DoSelection: no dungeon shop yet; the merchant waits");
        DisableInput(false);
        return;
      }
      // The event stays open under the shop; closing it gives input back.
      if (isItem) {
        dungeon->OpenItemShopWindow(listShopItemId);
      } else {
        dungeon->OpenEquipShopWindow(equipItemList);
      }
      return;
    }
    case C::EVENT_HEAL:
      // InitEvent comes first because it puts up the placeholder text of the Heal2 row; the
      // question with the price must then replace it.
      if (dungeon != nullptr) InitEvent(Type::Heal2, *dungeon);
      SetMessage(StringData::Format(Str::RE_HEAL_DIALOG, GetInnPrice()));
      DisableInput(false);
      return;
    case C::EVENT_HEAL_PAY:
    case C::EVENT_HEAL_NOPAY:
      StartSequence(HealSequence(command == C::EVENT_HEAL_PAY));
      return;
    case C::EVENT_POWERUP:
      if (dungeon != nullptr) InitEvent(Type::PowerUpBuyLuxury, *dungeon);
      // The stone price follows the player's level, not the dungeon's: at level 45 it is 5 stones.
      SetMessage(StringData::Format(Str::RE_POWERUP_START2, EventRules::GetStoneNumLevelUpPotion(Player().PlayerLv())));
      DisableInput(false);
      return;
    // Declining the stone potion leads to the offer of the gold one, at level 45 for 45 x 30 =
    // 1350 gold. Declining that one sends EVENT_POWERUP_CANCEL, which ends the event.
    case C::EVENT_POWERUP_CANCEL_LUXURY:
      if (dungeon != nullptr) InitEvent(Type::PowerUpBuyCheep, *dungeon);
      SetMessage(StringData::Format(Str::RE_POWERUP_START3, EventRules::GetPriceCheapLevelUpPotion(Player().PlayerLv())));
      DisableInput(false);
      return;
    case C::EVENT_POWERUP_BUY_LUXURY:
    case C::EVENT_POWERUP_BUY_CHEEP:
      StartSequence(BuyPotionSequence(command == C::EVENT_POWERUP_BUY_LUXURY));
      return;
    case C::EVENT_POWERUP_CANCEL:
      StartSequence(CancelSequence(Str::RE_POWERUP_CANCEL));
      return;
    case C::EVENT_CHECK_FLOOR:
      StartSequence(CheckFloorSequence());
      return;
    case C::EVENT_DEVIL:
      StartSequence(DevilSequence());
      return;
    case C::EVENT_GOD:
      StartSequence(GodSequence());
      return;
    case C::EVENT_TREASURE:
      if (treasure != nullptr) treasure->DoGetTreasure();
      return;
    case C::EVENT_TREASURE_EX:
      if (treasure != nullptr) treasure->DoGetTreasureExStart(*this);
      return;
    case C::EVENT_TREASURE_UNLOCK:
      // The order matters: InitEvent lays the row's buttons out and sets eventData, then
      // WaitForCard hides those buttons and shows the give-up button with the new row's caption.
      if (dungeon != nullptr) InitEvent(Type::TreasureUnlocked, *dungeon);
      WaitForCard(CardTarget::Chest);
      DisableInput(false);
      return;
    case C::EVENT_ROPE_PULL:
      // The area is marked before the sequence starts, so the mark is set whichever way the pull
      // turns out. Ignoring the rope sets the same mark.
      SetAreaEvent(DungeonArea::TypeEvent::RopeEnd);
      StartSequence(RopeSequence());
      return;
    case C::EVENT_ROPE_IGNORE:
      SetAreaEvent(DungeonArea::TypeEvent::RopeEnd);
      EndEvent(true);
      return;
    case C::EVENT_IGNORE:
      EndEvent(true);
      return;
    case C::EVENT_IGNORE_TREASURE_RARE:
      // Leaving the rare chest marks the area as finished only in a bright room; in other areas
      // the area's event is left as it was.
      if (dungeon != nullptr && dungeon->CurrentDungeonArea() != nullptr &&
          dungeon->CurrentDungeonArea()->Area == DungeonArea::TypeArea::BrightRoom) {
        SetAreaEvent(DungeonArea::TypeEvent::RoomEventEnd);
      }
      EndEvent(true);
      return;
    case C::EVENT_CHASE:
      DisableInput(true);
      RaiseBattle(EnemyType::Cross);
      return;
    case C::EVENT_HIDE:
      StartSequence(CancelSequence(Str::RE_EVENT_HIDE));
      return;
    case C::EVENT_GANESHAYA:
      ShowAdMovie();
      return;
    case C::EVENT_GANESHAYA_LIFE:
    case C::EVENT_GANESHAYA_GOLD:
    case C::EVENT_GANESHAYA_POWER:
      StartSequence(BlessingSequence(command));
      return;
    default:
      // Nothing to carry out; the buttons must not stay locked.
      if (dungeon != nullptr) dungeon->isLockButton = false;
      return;
  }
}

// Ends the event without giving input back, which End adds. isUpdateArea false is for callers such
// as RaiseBattle that put something else on the screen. Death is handled here, so damage taken in
// a sequence leads to the game over once the sequence ends, not in the middle of its messages.
void RandomEvent::EndEvent(bool isUpdateArea) {
  eventData = nullptr;
  StopCardWait();
  DungeonController* dungeon = Dungeon();
  if (dungeon == nullptr) return;
  if (Player().IsDead()) {
    dungeon->ClearSelection();
    dungeon->SetEnableSelectButton(false);
    std::function<void()> redisplay;
    // The redraw is handed over as a function instead of being done now, because the game over
    // comes first. It stays empty when the caller wanted no redraw.
    if (isUpdateArea) redisplay = [dungeon] { dungeon->UpdateArea(false, false, true); };
    dungeon->MoveGameOver(StringData::Format(Str::BE_FMT_PLAYER_DEAD, Player().PlayerName()), redisplay);
    return;
  }
  if (isUpdateArea && dungeon->IsInDungeon()) dungeon->UpdateArea(false, false, true);
}

// The usual finish of a sequence. The state is tested after EndEvent, since showing the area again
// may itself have made the controller busy; input then stays locked here, as it does when the
// dungeon was left or the player is dead.
void RandomEvent::End() {
  EndEvent(true);
  DungeonController* dungeon = Dungeon();
  if (dungeon == nullptr || !dungeon->IsInDungeon() || dungeon->IsBusy() || Player().IsDead()) return;
  DisableInput(false);
}

// Breaks the event off from outside. The sequences are stopped so that none of them wakes from a
// wait later and changes the player or the screen, and a reward answer not yet handled is dropped.
// Unlike EndEvent it neither redraws the area nor looks at the player's death.
void RandomEvent::ExitEvent() {
  eventData = nullptr;
  isRewardCallback = false;
  StopSequences();
  StopCardWait();
  RemoveEventImage();
  if (TreasureEvent* treasure = Treasure()) treasure->Stop();
}

bool RandomEvent::RaiseBattle(EnemyType type) {
  DungeonController* dungeon = Dungeon();
  // The event is closed first and without a redraw, because the battle takes the screen over. A
  // caller therefore must not call End after a battle has started.
  EndEvent(false);
  // The picture of the statue or chest would stay behind the monsters.
  RemoveEventImage();
  const auto& raise = DungeonLinks::Get().battle.battleEventRaise;
  // The hook may be unset or refuse the battle; both end in the error path, where false tells the
  // caller that the corridor is back.
  if (dungeon != nullptr && raise && raise(dungeon->GetEventRow(), type, false, -1)) return true;
  engine::Log::Error("RaiseBattle: no battle could start here; the area is shown again");
  if (dungeon != nullptr && dungeon->IsInDungeon() && !dungeon->IsBusy()) dungeon->UpdateArea(false, false, true);
  return false;
}

// ---- the screen -----------------------------------------------------------------------------------------

void RandomEvent::SetUIInfo(const std::string& msg, const std::string& image, const std::array<CmdSet, 4>& cmdSet) {
  SetMessage(msg);
  SetButtonSelection(cmdSet);
  SetEventImage(image);
}

void RandomEvent::SetUIInfo(Str msg, const std::string& image, const std::array<CmdSet, 4>& cmdSet) {
  SetUIInfo(StringData::Get(msg), image, cmdSet);
}

void RandomEvent::SetButtonSelection(const std::array<CmdSet, 4>& cmdSet) {
  DungeonController* dungeon = Dungeon();
  if (dungeon == nullptr) return;
  // A choice whose caption is empty (the shrine's fourth) is laid out as no choice at all.
  std::array<CmdSet, 4> shown = cmdSet;
  // The work is done on a copy, so the table row keeps its command even though the button is not
  // shown.
  for (CmdSet& set : shown) {
    if (set.command != C::NONE && StringData::Get(set.strSelect).empty()) set = {};
  }
  dungeon->UpdateAreaSelection(shown[0], shown[1], shown[2], shown[3]);
  // This pass looks at the finished labels after the controller has laid them out, and hides a
  // button whose label came out empty. It has to follow UpdateAreaSelection, which fills them.
  for (int n = 1; n <= 4; ++n) {
    engine::Node* button = SelectButton(n);
    engine::Node* text = button != nullptr ? button->FindChild("Text") : nullptr;
    if (button != nullptr && text != nullptr && text->label && text->label->text.empty()) button->SetActive(false);
  }
  // From here on DoSelection(int) accepts presses, until DisableInput(true) clears the flag.
  buttonsShown_ = true;
}

engine::Node* RandomEvent::SelectButton(int n) const {
  const DungeonController* dungeon = Dungeon();
  // Buttons count from 1 to 4 while textButton counts from 0, so button 3 is textButton[2].
  if (dungeon == nullptr || n < 1 || n > 4) return nullptr;
  return dungeon->GetButton(dungeon->textButton[static_cast<std::size_t>(n - 1)]);
}

void RandomEvent::SetEventImage(const std::string& path) {
  Bind();
  // An empty path means an event without a picture, such as the shining floor; a picture left from
  // the step before must go.
  if (path.empty() || imageEvent == nullptr) {
    RemoveEventImage();
    return;
  }
  // This must be read before SetActive(true) below, or every picture would count as already shown
  // and none would fade in.
  const bool wasHidden = !imageEvent->IsActiveSelf();
  SetImage(path);
  // Raising the run number tells a fade-out still under way that its picture has been replaced.
  ++imageRun_;
  imageEvent->SetActive(true);
  const DungeonController* dungeon = Dungeon();
  const float seconds = dungeon != nullptr ? dungeon->IntervalEventImage() : 0.5f;
  ImageFader& fader = ImageFader::Of(*imageEvent);
  if (wasHidden) {
    fader.SetAlpha(0.0f);
    fader.Fade(1.0f, seconds);
  } else {
    // When one picture follows another there is no fade-in. The fade of zero seconds ends a
    // running fade-out and brings back full opacity.
    fader.Fade(1.0f, 0.0f);
  }
}

void RandomEvent::SetImage(const std::string& path) {
  Bind();
  if (imageEvent == nullptr) return;
  Lib::ReplaceImageSprite(imageEvent->image ? &*imageEvent->image : nullptr, path);
  // The picture's own size, made smaller (keeping its shape) only when it would not fit the view between
  // the name strip and the message window.
  if (auto size = engine::PictureInfo::PixelSize(path)) {
    float w = static_cast<float>(size->width);
    float h = static_cast<float>(size->height);
    if (panelEvent_ != nullptr) {
      const engine::Rect room = panelEvent_->WorldRect();
      // One factor for both sides keeps the shape, and the 1.0 keeps small pictures from being
      // enlarged. A picture of 800 x 600 in a room of 400 x 450 gives min(1, 0.5, 0.75) = 0.5, so
      // 400 x 300. A room side of 0 is left out of the reckoning instead of shrinking the picture
      // to nothing.
      const float scale = std::min({1.0f, room.w > 0 ? room.w / w : 1.0f, room.h > 0 ? room.h / h : 1.0f});
      w *= scale;
      h *= scale;
    }
    imageEvent->rect.size = {w, h};
  }
}

void RandomEvent::RemoveEventImage() {
  Bind();
  // The number is raised before the fade below, so the end function of an older fade finds itself
  // out of date.
  ++imageRun_;
  if (imageEvent != nullptr) {
    ImageFader::Of(*imageEvent).Fade(0.0f, 0.0f);
    imageEvent->SetActive(false);
  }
}

void RandomEvent::FadeOutImage() {
  const DungeonController* dungeon = Dungeon();
  FadeOutImage(dungeon != nullptr ? dungeon->IntervalEventImage() : 0.5f);
}

void RandomEvent::FadeOutImage(float seconds) {
  Bind();
  if (imageEvent == nullptr || !imageEvent->IsActiveSelf()) return;
  // The fade remembers its own number. If it started as run 7 and a new picture has since made it
  // 8, the end function sees the difference and leaves the node shown.
  const std::uint64_t run = ++imageRun_;
  // A newer picture takes the fader over and ends this fade at once; it must not be hidden then.
  ImageFader::Of(*imageEvent).Fade(0.0f, seconds, [this, run] {
    if (run == imageRun_ && imageEvent != nullptr) imageEvent->SetActive(false);
  });
}

engine::Node* RandomEvent::ImageEvent() const {
  // Answers null while the node is hidden, so hasEventImage means that a picture can be seen, not
  // merely that the node exists.
  return imageEvent != nullptr && imageEvent->IsActiveSelf() ? imageEvent : nullptr;
}

engine::Node* RandomEvent::EffectCanvas() const { return effectCanvas_ != nullptr ? effectCanvas_ : panelEvent_; }

// The two directions are not mirror images. Locking also clears the selection and hides the four
// buttons; unlocking does not bring them back, which takes a new SetButtonSelection. The give-up
// button stays visible and is just enabled or disabled.
void RandomEvent::DisableInput(bool isDisable) {
  DungeonController* dungeon = Dungeon();
  if (isDisable) {
    buttonsShown_ = false;
    if (dungeon != nullptr) dungeon->ClearSelection();
    for (int n = 1; n <= 4; ++n) {
      if (engine::Node* button = SelectButton(n)) button->SetActive(false);
    }
  }
  if (dungeon != nullptr) dungeon->DisableInput(isDisable);
  if (buttonGiveUp_ != nullptr && buttonGiveUp_->IsActiveSelf()) Lib::SetButtonEnable(buttonGiveUp_, !isDisable);
}

// The common end of the floor trap, the rope traps and the exploding chest. It does not act on a
// deadly hit: the sequence goes on to End, and EndEvent finds the player dead.
void RandomEvent::AddDamage(int damage) {
  // The bar's cover, which the event's end lifts (the full-screen blocker would stay up for good).
  if (UIManager* ui = UIManager::GetInstance()) ui->EnableBottomButton(false);
  PlayerData& player = Player();
  SetMessage(StringData::Format(Str::RE_FLOOR_FMT_DAMAGE, player.PlayerName(), damage));
  player.AddDamage(damage);
  player.ShowStatus();
  // Saved right after the hit, before the caller's next wait, so the loss is already recorded if
  // play stops during that wait.
  if (DungeonController* dungeon = Dungeon()) dungeon->Save();
  PlaySE(SE::MonsterAttack);
  if (BattleEvent* battle = BattleEvent::GetInstance()) battle->StartPlayerGuardAnimation();
}

void RandomEvent::SetAreaEvent(DungeonArea::TypeEvent type) {
  if (DungeonController* dungeon = Dungeon()) dungeon->SetAreaEvent(type);
}

void RandomEvent::SetMessage(const std::string& text) {
  if (DungeonController* dungeon = Dungeon()) dungeon->SetMessage(text, true);
}

void RandomEvent::SetMessage(Str str) { SetMessage(StringData::Get(str)); }

void RandomEvent::PlaySE(SE se) { SoundManager::GetInstance().PlaySE(se); }

// ---- cards against traps -----------------------------------------------------------------------------------

void RandomEvent::WaitForCard(CardTarget target) {
  DungeonController* dungeon = Dungeon();
  CardManager* cards = CardManager::GetInstance();
  if (dungeon == nullptr || cards == nullptr) return;
  // Opening the row and setting the controller's wait go together. The mode limits which cards fit
  // the obstacle, and the wait type names the obstacle for the controller. Nothing waits here: the
  // flow goes on when the card is dragged and one of the handlers below is called.
  cards->OpenCard(true);
  isCardRowOpen_ = true;
  switch (target) {
    case CardTarget::MagicWall:
      cards->InitMode(CardManager::Mode::MagicalOnly);
      dungeon->CardWaitType = CardWait::RopeMagicWall;
      break;
    case CardTarget::RockFall:
      cards->InitMode(CardManager::Mode::PhygicalOnly);
      dungeon->CardWaitType = CardWait::RopeRockFall;
      break;
    case CardTarget::Chest:
      cards->InitMode(CardManager::Mode::TreasureOpen);
      dungeon->CardWaitType = CardWait::TreasureChestOpen;
      break;
  }
  // The row lies over the command buttons: only the give-up choice stays, beside the message.
  for (int n = 1; n <= 4; ++n) {
    if (engine::Node* button = SelectButton(n)) button->SetActive(false);
  }
  // Only a chest can be given up. Once a rope trap is sprung a card has to be played, so no button
  // is offered.
  ShowGiveUp(target == CardTarget::Chest);
}

// Can be called when no card is awaited and also twice in a row, since EndEvent calls it at the
// close of every event.
void RandomEvent::StopCardWait() {
  ShowGiveUp(false);
  DungeonController* dungeon = Dungeon();
  if (dungeon != nullptr) {
    const CardWait wait = dungeon->CardWaitType;
    // Only the waits this class sets are cleared; any other kind of wait on the controller is left
    // alone.
    if (wait == CardWait::RopeMagicWall || wait == CardWait::RopeRockFall || wait == CardWait::TreasureChestOpen) {
      dungeon->CardWaitType = CardWait::None;
    }
  }
  // The played card already spent the wait; the row this event opened still has to close.
  if (!isCardRowOpen_) return;
  isCardRowOpen_ = false;
  if (CardManager* cards = CardManager::GetInstance()) cards->CloseCard();
}

void RandomEvent::ShowGiveUp(bool isShow) {
  Bind();
  if (buttonGiveUp_ == nullptr) return;
  // The caption comes from the second slot of the current row, so the row must be set before the
  // button is shown. For hiding, eventData may be null, as it is when EndEvent calls.
  if (isShow && eventData != nullptr) {
    if (engine::Node* text = buttonGiveUp_->FindChild("Text"); text != nullptr && text->label) {
      text->label->text = StringData::Get(eventData->cmdSet[1].strSelect);
    }
  }
  buttonGiveUp_->SetActive(isShow);
}

// A null card means the player had none that fits; it counts as level 0. The card is read here and
// the sequence receives plain numbers, so it does not matter what becomes of the card during the
// waits. The magic wall is judged by the player's Int.
void RandomEvent::DragCardInRopeMagicWall(const CardStatus* card) {
  const int level = card != nullptr ? card->CardLevel : 0;
  const int damage = RopeRules::GetDamage(level, DungeonLevel());
  const int percent = RopeRules::GetPercentClear(card, Player().PlayerInt());
  StartSequence(RopeTrapSequence(Str::RE_ROPE_TRAP_MAGICWALL_FMT, damage, percent, AnimRopeMagicWall));
}

// Works like the magic wall, but with the player's Agi.
void RandomEvent::DragCardInRopeRockFall(const CardStatus* card) {
  const int level = card != nullptr ? card->CardLevel : 0;
  const int damage = RopeRules::GetDamage(level, DungeonLevel());
  const int percent = RopeRules::GetPercentClear(card, Player().PlayerAgi());
  StartSequence(RopeTrapSequence(Str::RE_ROPE_TRAP_ROCKFALL_FMT, damage, percent, AnimRopeFallRock));
}

void RandomEvent::TreasureUnlock(const CardStatus* card) {
  // The give-up choice goes at once: the card has been played, and leaving now would race with the
  // sequence that decides the result.
  ShowGiveUp(false);
  const float percent = TreasureRules::GetUnlockPercent(card, DungeonLevel(), Player().PlayerDex());
  StartSequence(UnlockSequence(percent));
}

// ---- the elephant shrine ---------------------------------------------------------------------------------

void RandomEvent::ShowAdMovie() {
  // Both flags are reset before the request, because the service may answer inside the call below
  // and that answer must not be wiped.
  isRewardCallback = false;
  isRewardCallbackResult = false;
  SoundManager::GetInstance().StopBGM();
  DisableInput(true);
  // The function captures no pointer and looks the event up when the answer comes, which may be
  // after the scene has changed.
  auto answer = [](bool isSuccess) {
    if (RandomEvent* event = GetInstance()) event->OnCallbackRewardAd(isSuccess);
  };
  if (const auto& show = DungeonLinks::Get().services.showAd) {
    show(answer);
  } else {
    answer(true);  // the reward service shows nothing and grants every request
  }
}

void RandomEvent::OnCallbackRewardAd(bool isSuccess) {
  // The result is stored before the flag, since Update reads it as soon as it sees the flag.
  isRewardCallbackResult = isSuccess;
  isRewardCallback = true;
}

void RandomEvent::CheckCallbackResult(bool isSuccess) {
  DungeonController* dungeon = Dungeon();
  // An answer that comes after the player has left the dungeon is dropped, so it cannot open the
  // blessing on another screen.
  if (dungeon == nullptr || !dungeon->IsInDungeon()) return;
  // The music stopped for the showing comes back with the answer.
  SoundManager::GetInstance().RestartBGM();
  DisableInput(false);
  if (isSuccess) {
    InitEvent(Type::GaneshayaSelect, *dungeon);
    return;
  }
  PlaySE(SE::AttackMiss);
  // After a refusal the shrine starts over with its first question. The controller is looked up
  // again when the dialog closes, because the dungeon may have been left while it was open.
  DialogOk::Show(0, nullptr, Str::RE_GANESHAYA_AD_ERROR, [this](int, DialogOk::Result) {
    DungeonController* controller = Dungeon();
    if (controller != nullptr && controller->IsInDungeon()) InitEvent(Type::Ganeshaya, *controller);
  });
}

// ---- the flows -------------------------------------------------------------------------------------------

engine::Task RandomEvent::HealSequence(bool isPay) {
  DisableInput(true);
  if (isPay) {
    // Paying comes before the rest, and a short purse still counts as paid: at dungeon level 12
    // the price is 600, and a player with 450 gold gives 450 and is healed for certain.
    EventRules::PayRest(Player(), GetInnPrice());
    Player().ShowStatus();
  }
  FadeOutImage();
  SetMessage(Str::RE_POWERUP_REST);
  co_await engine::Wait{intervalEvent};
  // The roll is made after the wait, so an ExitEvent during the wait leaves the player neither
  // healed nor robbed.
  const EventRules::Rest rest = EventRules::TakeRest(Player(), isPay, percentDeadmanHeal);
  Player().ShowStatus();
  if (DungeonController* dungeon = Dungeon()) dungeon->Save();
  if (rest.healed) {
    SetMessage(Str::RE_HEAL_SUCCESS);
    PlaySE(SE::HpRecoverry);
  } else {
    SetMessage(Str::RE_HEAL_FAILURE);
  }
  co_await engine::Wait{intervalEvent};
  End();
}

// Shared by declining the potion and by hiding from the pursuer: the message stays for a second,
// nothing happens to the player, and the event ends.
engine::Task RandomEvent::CancelSequence(Str message) {
  DisableInput(true);
  SetMessage(message);
  co_await engine::Wait{1.0f};
  End();
}

engine::Task RandomEvent::BuyPotionSequence(bool isLuxury) {
  DisableInput(true);
  // PayPotion takes nothing when the player is short, so this early way out needs neither a refund
  // nor a save.
  if (!EventRules::PayPotion(Player(), isLuxury)) {
    SetMessage(isLuxury ? Str::RE_POWERUP_NO_STONE : Str::RE_POWERUP_NO_MONEY);
    co_await engine::Wait{intervalEvent};
    End();
    co_return;
  }
  SetMessage(Str::RE_POWERUP_DRINK);
  Player().ShowStatus();
  FadeOutImage();
  co_await engine::Wait{intervalEvent};
  const int levels = EventRules::DrinkPotion(Player(), isLuxury, percentDeadmanPowerup);
  // The save comes after the drink, so that the payment and the levels gained are written
  // together. It is made for a failure too, because the price is gone all the same.
  if (DungeonController* dungeon = Dungeon()) dungeon->Save();
  if (levels > 0) {
    Player().ShowStatus();
    SetMessage(StringData::Format(Str::RE_POWERUP_SUCCESS, Player().PlayerName()));
    PopupTextController::Show(PopupTextController::Type::PlayerLVup);
    PlaySE(SE::LvUp);
  } else {
    SetMessage(Str::RE_POWERUP_FAILURE);
  }
  co_await engine::Wait{intervalEvent};
  End();
}

engine::Task RandomEvent::CheckFloorSequence() {
  DisableInput(true);
  SetMessage(Str::RE_FLOOR_CHECKING);
  co_await engine::Wait{intervalEvent};
  DungeonController* dungeon = Dungeon();
  // There are three outcomes: a material, nothing at all, or a trap. The piece has already been
  // added to the player by this call; what follows just tells it.
  const EventRules::FloorFind find =
      EventRules::CheckFloor(dungeon != nullptr ? dungeon->GetEventRow() : nullptr, percentFloorFindStone);
  if (find.found) {
    const auto* material = MaterialData::GetInstance().GetMaterialData(find.materialId);
    const std::string name = material != nullptr ? material->Name() : std::string();
    // A material that was already full still counts as found, but gets the other text because no
    // piece was added.
    const std::string message = StringData::Format(
        find.added ? Str::RE_FLOOR_FMT_MATERIAL : Str::RE_FLOOR_FMT_MATERIAL_FIULL, name, 1);
    if (dungeon != nullptr) dungeon->Save();
    if (TreasureEvent* treasure = Treasure()) {
      treasure->ShowGetItem(material != nullptr ? material->Path() : std::string(), message);
    } else {
      SetMessage(message);
    }
    co_await engine::Wait{intervalEventAfter};
    End();
    co_return;
  }
  if (!find.isTrap) {
    SetMessage(Str::RE_FLOOR_NOTHING);
    co_await engine::Wait{intervalEvent};
    End();
    co_return;
  }
  SetMessage(Str::RE_FLOOR_FAILURE);
  // The animation runs to its end before evasion is rolled, so the hit or the miss follows the
  // trap on screen.
  co_await WaitAnimation(AnimTrap);
  PlayerStatus& status = PlayerStatus::GetInstance();
  // The status has to be worked out anew before evasionPt is read, or the roll could use a value
  // from before the player's last change.
  status.CalcStatus();
  // No value means the trap was avoided. At dungeon level 10 the damage is 10 x 10 x 5 + 25 = 525.
  if (const auto damage = EventRules::RollFloorTrap(status.evasionPt, DungeonLevel())) {
    AddDamage(*damage);
  } else {
    SetMessage(StringData::Format(Str::RE_FLOOR_FMT_AVOID_DAMAGE, Player().PlayerName()));
    PlaySE(SE::AttackMiss);
  }
  co_await engine::Wait{intervalEvent};
  End();
}

engine::Task RandomEvent::DevilSequence() {
  DisableInput(true);
  SetMessage(Str::RE_DEVILSTATUE_GIVE);
  PlaySE(SE::Monster_Cut);
  // The offering is taken and saved before the outcome is rolled, so it is paid whatever the
  // statue answers. From 101 HP it takes 50 and leaves 51; from 1 HP it takes 0.
  EventRules::DevilOffering(Player());
  Player().ShowStatus();
  if (DungeonController* dungeon = Dungeon()) dungeon->Save();
  co_await engine::Wait{intervalEvent};
  // The level roll is made only when the card roll fails, so its real chance is smaller than its
  // percentage: with 30 and 50, a level comes in 70% x 50% = 35% of the cases. Despite its name,
  // percentGodLevelUp is used for the devil here.
  const EventRules::Devil outcome = EventRules::RollDevil(Player(), percentDevilCardPowerUp, percentGodLevelUp);
  float wait = intervalEvent;
  switch (outcome) {
    // This is the one outcome RollDevil does not carry out itself: the cards are raised here. When
    // there is no card manager or LevelUp answers false, the player is told that nothing happened.
    case EventRules::Devil::CardPowerUp: {
      CardManager* cards = CardManager::GetInstance();
      if (cards != nullptr) cards->ShowCardGuard(false, true);
      if (cards != nullptr && cards->LevelUp(1)) {
        PlaySE(SE::CardMatch);
        SetMessage(Str::RE_DEVILSTATUE_SUCCESS);
      } else {
        SetMessage(Str::RE_DEVILSTATUE_NO_EFFECT);
      }
      break;
    }
    // The level and the cure were already applied by RollDevil; this branch just shows them. The
    // same holds for the curse below.
    case EventRules::Devil::LevelUp:
      Player().ShowStatus();
      SetMessage(StringData::Format(Str::RE_GODSTATUE_SUCCESS_LVUP, Player().PlayerName()));
      PlaySE(SE::LvUp);
      PopupTextController::Show(PopupTextController::Type::PlayerLVup);
      wait = intervalEventAfter;
      break;
    case EventRules::Devil::NoEffect:
      SetMessage(Str::RE_DEVILSTATUE_NO_EFFECT);
      break;
    case EventRules::Devil::Curse:
      Player().ShowStatus();
      SetMessage(Str::RE_DEVILSTATUE_FAILURE);
      PlaySE(SE::Monster_Curse);
      break;
  }
  // A second save, for the outcome; the one before the wait covered the HP given.
  if (DungeonController* dungeon = Dungeon()) dungeon->Save();
  co_await engine::Wait{wait};
  End();
}

engine::Task RandomEvent::GodSequence() {
  DisableInput(true);
  SetMessage(Str::RE_GODSTATUE_PRAY);
  co_await engine::Wait{intervalEvent};
  if (EventRules::Pray(Player(), percentGodRecoverStatus)) {
    Player().ShowStatus();
    if (DungeonController* dungeon = Dungeon()) dungeon->Save();
    SetMessage(Str::RE_GODSTATUE_SUCCESS);
    PlaySE(SE::HpRecoverry);
    co_await engine::Wait{intervalEventAfter};
    End();
    co_return;
  }
  // No End here: RaiseBattle closes the event itself, and End would give input back under the
  // battle.
  RaiseBattle(EnemyType::Goddess);
}

engine::Task RandomEvent::RopeSequence() {
  DisableInput(true);
  FadeOutImage();
  co_await engine::Wait{intervalEvent};
  const RopeRules::Pull pull = RopeRules::RollPull(percentRopeTrapMagicWall, percentRopeTrapRockFall);
  // A pull without a trap turns into an ordinary chest event. The sequence stops without End,
  // because End would clear the new event's row.
  if (pull == RopeRules::Pull::Treasure) {
    DisableInput(false);
    if (DungeonController* dungeon = Dungeon()) InitEvent(Type::Treasure, *dungeon);
    co_return;
  }
  const bool isWall = pull == RopeRules::Pull::MagicWall;
  SetEventImage(isWall ? IMAGE_ROPE_MAGIC_WALL : IMAGE_ROPE_FALL_ROCK);
  PlaySE(isWall ? SE::Trap_MagicWall : SE::Trap_FallRock);
  SetMessage(isWall ? Str::RE_ROPE_TRAP_MAGICWALL : Str::RE_ROPE_TRAP_ROCKFALL);
  co_await engine::Wait{intervalEvent};
  const CardManager* cards = CardManager::GetInstance();
  // The test asks for the kind of card the trap accepts, matching the mode WaitForCard will set.
  // Without it the player would face a card row with nothing to play.
  const bool hasCard = cards != nullptr && (isWall ? cards->IsExistMagicCard() : cards->IsExistPhysicalCard());
  // With no fitting card the trap goes off at once. The handler called with null starts
  // RopeTrapSequence, which finishes the event, so this sequence just stops.
  if (!hasCard) {
    if (isWall) {
      DragCardInRopeMagicWall(nullptr);
    } else {
      DragCardInRopeRockFall(nullptr);
    }
    co_return;
  }
  SetMessage(isWall ? Str::RE_ROPE_AVOID_MAGICWALL : Str::RE_ROPE_AVOID_ROCKFALL);
  co_await engine::Wait{intervalEvent};
  // This sequence ends while the event stays open; the dragged card continues it through
  // DragCardInRopeMagicWall or DragCardInRopeRockFall.
  WaitForCard(isWall ? CardTarget::MagicWall : CardTarget::RockFall);
  // Only the card row takes input now: the town's blocker and the bottom bar stay as they are.
  if (DungeonController* dungeon = Dungeon()) dungeon->DisableInput(false);
}

// The coroutine keeps the animation pointer across its waits, not a copy of the text, so callers
// must pass a name that lives on, such as the class's constants. Damage and chance were fixed by
// the caller, and only the roll is made here.
engine::Task RandomEvent::RopeTrapSequence(Str format, int damage, int percentClear, const char* animation) {
  DisableInput(true);
  PlaySE(SE::CardMatch);
  SetMessage(StringData::Format(format, Player().PlayerName()));
  co_await engine::Wait{intervalRopeTrapMessageWait};
  // The card is played: the row gives the view back for the trap's outcome.
  StopCardWait();
  // A result of 0 stands for an avoided trap, so the hit animation and AddDamage are skipped
  // altogether.
  const int taken = RopeRules::RollTrapDamage(damage, percentClear);
  if (taken == 0) {
    PlaySE(SE::AttackMiss);
    SetMessage(Str::RE_ROPE_AVOID_TRAP);
    co_await engine::Wait{intervalRopeTrapMessageWait};
  } else {
    SetMessage(Str::RE_ROPE_AVOID_TRAP_FAILURE);
    co_await WaitAnimation(animation);
    AddDamage(taken);
    co_await engine::Wait{intervalRopeTrapMessageWait};
  }
  End();
}

engine::Task RandomEvent::UnlockSequence(float percent) {
  DisableInput(true);
  // The result is settled before the key is shown turning; the wait only holds it back from the
  // player.
  const bool success = TreasureRules::RollUnlock(percent);
  engine::Log::Info("Trap unlock success: per = " + TextFormat::Fixed(percent, 1) +
                    " result = " + (success ? "True" : "False"));
  PlaySE(SE::Unlock);
  SetMessage(StringData::Format(Str::TE_FMT_UNLOCK_KEY, Player().PlayerName()));
  co_await engine::Wait{intervalEvent};
  StopCardWait();
  if (success) {
    // On success the chest's own component takes the event over, so End is not called here.
    if (TreasureEvent* treasure = Treasure()) treasure->OpenTreasureForSuccess();
    co_return;
  }
  FadeOutImage();
  // One roll chooses between poison and explosion; without the treasure component the poison
  // chance is taken as 50 percent.
  if (TreasureRules::IsTrapPoison(Treasure() != nullptr ? Treasure()->percentTrapPoison : 50)) {
    PlaySE(SE::Monster_Poison);
    SetMessage(Str::TE_POISONED);
    co_await WaitAnimation(AnimChestPoison);
    SetMessage(StringData::Format(Str::BE_FMT_STATUS_POISON, Player().PlayerName()));
    // Poison takes no HP at this point, so AddDamage does not fit. The branch repeats its other
    // steps by hand: status, save, cover of the bottom bar and guard animation.
    Player().SetPoison(true);
    Player().ShowStatus();
    if (DungeonController* dungeon = Dungeon()) dungeon->Save();
    if (UIManager* ui = UIManager::GetInstance()) ui->EnableBottomButton(false);
    if (BattleEvent* battle = BattleEvent::GetInstance()) battle->StartPlayerGuardAnimation();
  } else {
    PlaySE(SE::TresureBomb);
    SetMessage(Str::TE_EXPLOSION);
    co_await WaitAnimation(AnimChestBomb);
    AddDamage(TreasureRules::GetExplosionDamage(DungeonLevel()));
  }
  co_await engine::Wait{intervalEvent};
  End();
}

engine::Task RandomEvent::BlessingSequence(Command command) {
  DisableInput(true);
  PlayerData& player = Player();
  if (command == C::EVENT_GANESHAYA_LIFE) {
    player.RecoveryComplete();
    player.Save(true);
    PlaySE(SE::HpRecoverry);
    SetMessage(Str::IWC_RECOVERY_ALL);
  } else if (command == C::EVENT_GANESHAYA_GOLD) {
    // A player of level 20 at dungeon level 15 receives 20 x 15 x 5 = 1500 gold.
    const int gold = EventRules::GetShrineGold(player.PlayerLv(), DungeonLevel());
    player.AddGold(gold);
    player.Save(true);
    PlaySE(SE::TresureGet);
    SetMessage(StringData::Format(Str::RE_GANESHAYA_GET_GOLD, gold));
  } else {
    // The draw gives 1 to 4 levels; a draw of 90 falls between 85 and 95 and gives 3. Any command
    // other than life or gold ends up in this branch, so a new blessing needs its own test above.
    const int levels = EventRules::DrawShrinePowerLevels();
    PlaySE(SE::CardMatch);
    if (CardManager* cards = CardManager::GetInstance()) cards->LevelUp(levels);
    player.Save(true);
    SetMessage(StringData::Format(Str::RE_GANESHAYA_UP_CARD_LV, levels));
  }
  player.ShowStatus();
  co_await engine::Wait{intervalEvent};
  End();
}

// Callers co_await this, so their next step, such as the damage, follows the end of the animation.
// The length is read before the wait and the animation object is not touched afterwards.
engine::Task RandomEvent::WaitAnimation(const char* animation) {
  // The wait is the animation's own length, so a missing animation holds nothing up.
  const SpriteAnimation* anim = SpriteAnimation::Show(EffectCanvas(), animation);
  const float seconds = anim != nullptr ? anim->GetAnimationSecond() : 0.0f;
  if (seconds > 0.0f) co_await engine::Wait{seconds};
}
