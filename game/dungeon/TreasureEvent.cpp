/*
 * Opens chests and presents battle drops, then hands the find to the player in two steps. The find
 * is first shown with picture and message, while eventType records its kind and the item,
 * equipment or material manager holds it; TreasureGet then reads both back, adds the find, saves
 * and ends the event. Gold skips the second step, being credited at once. When the bag is full,
 * eventType moves to a replace state and a dialog leads through the bag window back to
 * TreasureGet, with callbackTreasureEnd kept until the find is taken or given up.
 */
#include "game/dungeon/TreasureEvent.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/battle/BattleLinks.h"
#include "game/core/Const.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/Probability.h"
#include "game/core/StringData.h"
#include "game/data/MonsterDataTable.h"
#include "game/dungeon/DungeonController.h"
#include "game/dungeon/EventRules.h"
#include "game/dungeon/RandomEvent.h"
#include "game/dungeon/TownScreen.h"
#include "game/equipment/EquipManager.h"
#include "game/items/ItemManager.h"
#include "game/items/MaterialManager.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/DialogYesNo.h"
#include "game/presentation/SpriteAnimation.h"

namespace {

using Type = TreasureEvent::EventType;
using SE = SoundManager::SE;
using Kind = DungeonArea::TypeArea;

PlayerData& Player() { return PlayerData::GetInstance(); }

// A piece without a data row gives an empty path, so the find can still be shown by name.
std::string EquipPicture(const EquipItemInfo& piece) {
  return piece.EquipData() != nullptr ? piece.EquipData()->ImagePath() : std::string();
}

}  // namespace

TreasureEvent* TreasureEvent::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<TreasureEvent>(kObjectName) : nullptr;
}

// The hooks look the event up at the moment of the call, so they hold no pointer to an object of a
// scene that has since been left.
void TreasureEvent::LinkBattle() {
  auto& treasure = BattleLinks::Get().treasure;
  treasure.showDrop = [](const TreasureRules::DropFind& find) {
    if (TreasureEvent* event = GetInstance()) event->ShowMonsterDrop(find);
  };
  treasure.treasureGet = [](std::function<void()> after) {
    if (TreasureEvent* event = GetInstance()) {
      event->TreasureGet(std::move(after));
    } else if (after) {
      // With no treasure event in the scene, the battle's follow-up still has to run, or whatever
      // waits for it would never go on.
      after();
    }
  };
}

RandomEvent* TreasureEvent::Random() const { return GetNode().GetBehaviour<RandomEvent>(); }

// The controller that RandomEvent works with comes first; the one on this node is used only when
// there is no RandomEvent beside it.
DungeonController* TreasureEvent::Dungeon() const {
  const RandomEvent* random = Random();
  return random != nullptr ? random->Dungeon() : GetNode().GetBehaviour<DungeonController>();
}

int TreasureEvent::DungeonLevel() const {
  const DungeonController* dungeon = Dungeon();
  return EventRules::DungeonLevel(dungeon != nullptr ? dungeon->GetDungeonLevel() : 1);
}

// ---- the chests -------------------------------------------------------------------------------------------

bool TreasureEvent::IsCrystalTreasureChest() const { return TreasureRules::IsCrystalTreasureChest(percentNormalTreasureBox); }

// Besides building the text this sets UseCrystalToOpen, the price that DoGetTreasureExStart later
// compares and charges. It has to run before the crystal chest is opened, so that the price shown
// is the price paid.
std::string TreasureEvent::GetCrystalTreasureMessage() {
  const DungeonController* dungeon = Dungeon();
  const int id = dungeon != nullptr && dungeon->DungeonData() != nullptr ? dungeon->DungeonData()->Id : 0;
  UseCrystalToOpen = TreasureRules::GetCrystalPrice(id, dungeon != nullptr ? dungeon->GetCurrentFloor() : 0);
  return StringData::Get(Str::TE_EVENT_START_STONE) +
         Lib::GetStringWithColorTag(StringData::Format(Str::TE_FMT_DESC_USE_STONE, UseCrystalToOpen), colorNote);
}

bool TreasureEvent::IsTrap() const { return Probability::DetectFromPercent(chances.percentTrap); }
bool TreasureEvent::IsMimic() const { return Probability::DetectFromPercent(chances.percentMimic); }
bool TreasureEvent::IsItemGet() const { return Probability::DetectFromPercent(chances.percentItem); }
bool TreasureEvent::IsGold() const { return Probability::DetectFromPercent(chances.percentGold); }
bool TreasureEvent::IsTrapPoison() const { return TreasureRules::IsTrapPoison(percentTrapPoison); }

// One roll settles the chest. Input is blocked first and stays so through the find and gold
// sequences; only the trap gives it back here, because the locked chest is a new event whose
// choices the player must be able to press.
void TreasureEvent::DoGetTreasure() {
  RandomEvent* random = Random();
  DungeonController* dungeon = Dungeon();
  if (random == nullptr || dungeon == nullptr) return;
  random->DisableInput(true);
  switch (TreasureRules::RollNormalChest(chances)) {
    case TreasureRules::Outcome::Trap:
      random->InitEvent(RandomEvent::Type::TreasureLocked, *dungeon);
      random->DisableInput(false);
      return;
    case TreasureRules::Outcome::Mimic:
      DoMimicStart();
      return;
    case TreasureRules::Outcome::Item:
      DoGetItemStart();
      return;
    case TreasureRules::Outcome::Gold:
      DoGetGoldStart();
      return;
    case TreasureRules::Outcome::Equip:
      DoGetEquipStart();
      return;
  }
}

void TreasureEvent::DoMimicStart() {
  // The battle owns the screen from here and gives input back itself; without a mimic on this floor the
  // chest was empty after all and the area comes back.
  eventType = Type::TrapMonster;
  RandomEvent* random = Random();
  // A failed start must not leave TrapMonster behind, so the state falls back to Normal.
  if (random == nullptr || !random->RaiseBattle(DungeonLinks::EnemyType::Mimic)) eventType = Type::Normal;
}

// ShowItem picks the find but does not put it in the bag; TreasureGet reads it back through
// PendingItem after the wait.
void TreasureEvent::DoGetItemStart() {
  DungeonController* dungeon = Dungeon();
  const int id = dungeon != nullptr && dungeon->DungeonData() != nullptr ? dungeon->DungeonData()->Id : 0;
  const ItemManager::Item* item =
      ItemManager::GetInstance().ShowItem(id, dungeon != nullptr ? dungeon->GetCurrentFloor() : 0);
  if (item == nullptr) {
    GiveGoldInstead("DoGetItemStart: the floor has no item to find");
    return;
  }
  OpenChestPicture(false);
  ShowGetItem(item->ImagePath(), StringData::Format(Str::TE_FMT_FIND_ITEM, item->Name()));
  StartSequence(FindSequence(Type::Itemget));
}

// The gold is credited and saved before anything is shown, so leaving during the wait cannot lose
// it. GoldSequence therefore only waits and ends the event, and TreasureGet is not involved.
void TreasureEvent::DoGetGoldStart() {
  OpenChestPicture(false);
  const int gold = TreasureRules::GetGold(DungeonLevel());
  Player().AddGold(gold);
  if (DungeonController* dungeon = Dungeon()) dungeon->Save();
  ShowGetItem(Const::Path::Coin, StringData::Format(Str::TE_FMT_GET_GOLD, gold));
  StartSequence(GoldSequence());
}

// The fallback for a floor whose tables offer nothing of the rolled kind: the player still gets
// something and the event still ends through the gold path.
void TreasureEvent::GiveGoldInstead(const char* what) {
  engine::Log::Error(std::string(what) + "; the chest holds gold instead");
  DoGetGoldStart();
}

void TreasureEvent::DoGetEquipStart() {
  // Blocked here as well, since OpenTreasureForSuccess comes straight to this method without
  // passing DoGetTreasure.
  if (RandomEvent* random = Random()) random->DisableInput(true);
  DungeonController* dungeon = Dungeon();
  const int id = dungeon != nullptr && dungeon->DungeonData() != nullptr ? dungeon->DungeonData()->Id : 0;
  const EquipItemInfo* piece =
      EquipManager::GetInstance().ShowEquip(id, dungeon != nullptr ? dungeon->GetCurrentFloor() : 0);
  if (piece == nullptr) {
    GiveGoldInstead("DoGetEquipStart: the floor has no equipment to find");
    return;
  }
  OpenChestPicture(false);
  ShowGetItem(EquipPicture(*piece), StringData::Format(Str::TE_FMT_FIND_ITEM, piece->Name()));
  StartSequence(FindSequence(Type::Equipget));
}

// An unlocked chest is not rolled again: it goes directly to equipment, with gold as the fallback
// when the floor has none.
void TreasureEvent::OpenTreasureForSuccess() { DoGetEquipStart(); }

// The order matters: the price is checked first, then the piece is drawn, and only then are the
// crystals taken. With no running event the chest counts as a crystal chest and must be paid for.
void TreasureEvent::DoGetTreasureExStart(RandomEvent& randomEvent) {
  DungeonController* dungeon = Dungeon();
  if (dungeon == nullptr) return;
  // The crystal chest is the corridor's; the lit room's chest is free.
  const bool isCrystal = randomEvent.RunningEvent() == nullptr ||
                         randomEvent.RunningEvent()->type != RandomEvent::Type::TreasureRare;
  // Holding exactly the price is enough: with a price of 3, 3 crystals open the chest and leave 0,
  // while 2 bring up the dialog with nothing drawn or charged.
  if (isCrystal && Player().StoneCount() < UseCrystalToOpen) {
    DialogOk::Show(0, nullptr, Str::TE_NO_STONE, [this](int, DialogOk::Result) {
      // The dialog may be closed after the player has left, so the controller is looked up again
      // and input returns only inside the dungeon. The event itself keeps running.
      DungeonController* controller = Dungeon();
      if (controller != nullptr && controller->IsInDungeon()) controller->EnableInput();
    });
    return;
  }
  const int id = dungeon->DungeonData() != nullptr ? dungeon->DungeonData()->Id : 0;
  const EquipItemInfo* piece = EquipManager::GetInstance().ShowCrystalTreasureBoxItem(id, dungeon->GetCurrentFloor());
  randomEvent.DisableInput(true);
  if (piece == nullptr) {
    // Nothing is paid for a chest that holds nothing of its kind.
    GiveGoldInstead("DoGetTreasureExStart: the floor has no equipment for this chest");
    return;
  }
  if (isCrystal) {
    Player().MinusStone(UseCrystalToOpen);
  } else if (dungeon->CurrentDungeonArea() != nullptr && dungeon->CurrentDungeonArea()->Area == Kind::BrightRoom) {
    // The lit room's free chest costs nothing; instead the area's event is marked as ended.
    randomEvent.SetAreaEvent(DungeonArea::TypeEvent::RoomEventEnd);
  }
  // Set before the wait, so IsFindPending already answers true while the piece is on show;
  // FindSequence sets the same kind again.
  eventType = Type::Equipget;
  OpenChestPicture(isCrystal);
  ShowGetItem(EquipPicture(*piece), StringData::Format(Str::TE_FMT_FIND_ITEM, piece->Name()));
  StartSequence(FindSequence(Type::Equipget));
}

void TreasureEvent::OpenChestPicture(bool isCrystal) {
  RandomEvent* random = Random();
  if (random == nullptr) return;
  random->SetEventImage(isCrystal ? IMAGE_TREASURE_CHEST_EX_OPEN : IMAGE_TREASURE_CHEST_OPEN);
}

// Leaves the find on show for intervalTreasureGet, then hands it over with no end action. The kind
// is written just before TreasureGet, which switches on it. A sequence stopped during the wait
// hands nothing over.
engine::Task TreasureEvent::FindSequence(EventType type) {
  if (RandomEvent* random = Random()) random->DisableInput(true);
  co_await engine::Wait{intervalTreasureGet};
  eventType = type;
  TreasureGet({});
}

engine::Task TreasureEvent::GoldSequence() {
  if (RandomEvent* random = Random()) random->DisableInput(true);
  co_await engine::Wait{intervalTreasureGet};
  eventType = Type::Normal;
  if (RandomEvent* random = Random()) random->EndEvent(true);
  DungeonController* dungeon = Dungeon();
  // EndEvent may start an area display, which gives input back itself when done. Input is returned
  // here only if none is running, and not to a dead player or one outside the dungeon.
  if (dungeon != nullptr && dungeon->IsInDungeon() && !dungeon->IsBusy() && !Player().IsDead()) dungeon->EnableInput();
}

// ---- the hand-over ----------------------------------------------------------------------------------------

void TreasureEvent::TreasureGet(std::function<void()> action) {
  // Kept in the member because a full bag returns early: the action must then outlive this call
  // until the dialog is settled. It replaces any action stored before.
  callbackTreasureEnd = std::move(action);
  std::string name;
  bool found = false;
  Str format = Str::TE_FMT_GET_ITEM;
  switch (eventType) {
    case Type::Itemget: {
      ItemManager& items = ItemManager::GetInstance();
      const ItemManager::Item* item = items.PendingItem();
      // Without a pending item found stays false, and the fallback below ends the event.
      if (item == nullptr) break;
      found = true;
      name = item->Name();
      // The bag is checked before anything is added. When it is full the find stays pending in its
      // manager, nothing is saved, the event is not ended, and the dialog takes over.
      if (!items.IsCanAddItem(1)) {
        SetItemFullMessage();
        // The replace state is what CheckItemSlotAndGetTreasure looks for; in other states it does
        // nothing and the find would be stuck.
        eventType = Type::ItemReplace;
        return;
      }
      items.GetItem();
      break;
    }
    case Type::Equipget: {
      EquipManager& equip = EquipManager::GetInstance();
      if (!equip.LastDrawn()) break;
      found = true;
      // Copied while the piece is still the pending one, since the message is built after GetItem.
      name = equip.LastDrawn()->Name();
      if (!equip.IsCanAddItem()) {
        SetItemFullMessage();
        eventType = Type::EquipReplace;
        return;
      }
      equip.GetItem();
      break;
    }
    // The amount is the dungeon's Level, or 1 without dungeon data, and its digits go into the
    // message in place of a name: Level 3 adds 3 crystals and shows "3". There is no check for
    // room.
    case Type::CrystalGet: {
      const DungeonController* dungeon = Dungeon();
      const int n = dungeon != nullptr && dungeon->DungeonData() != nullptr ? dungeon->DungeonData()->Level : 1;
      format = Str::TE_FMT_GET_STONE;
      found = true;
      Player().AddCrystal(n, true);
      name = std::to_string(n);
      break;
    }
    case Type::MaterialGet: {
      MaterialManager& materials = MaterialManager::GetInstance();
      const MaterialManager::Record* material = materials.PendingMaterial();
      if (material == nullptr) break;
      found = true;
      name = material->Name();
      // A kind already full takes nothing: say so rather than that it was obtained.
      if (!materials.GetItem()) format = Str::TE_FMT_GET_MATERIAL_FULL;
      break;
    }
    default:
      engine::Log::Error("TreasureGet no handling!");
      break;
  }
  if (!found) {
    // Nothing to hand over (no find was shown): the event still ends, and the end action runs once.
    if (eventType != Type::Normal) engine::Log::Error("TreasureGet: no pending find");
    eventType = Type::Normal;
    DropHandedOver();
    if (DungeonController* dungeon = Dungeon()) dungeon->Save();
    if (RandomEvent* random = Random()) random->EndEvent(true);
    TreasureEventEnd();
    return;
  }
  eventType = Type::Normal;
  // The find is on disk at once: a crash must not take it back. A won find stops waiting in the same
  // flush, so a restart neither loses it nor hands it over again.
  DropHandedOver();
  if (DungeonController* dungeon = Dungeon()) dungeon->Save();
  TreasureGetEnd(format, name);
}

// Input stays blocked while the message is up; GetEndSequence gives it back.
void TreasureEvent::TreasureGetEnd(Str format, const std::string& itemName) {
  if (RandomEvent* random = Random()) random->DisableInput(true);
  StartSequence(GetEndSequence(StringData::Format(format, itemName)));
}

// The message is taken by value, because a coroutine must own what it reads after being suspended;
// the caller's formatted string is a temporary. The end action runs last, once the event is over
// and input is settled, so it can start something new.
engine::Task TreasureEvent::GetEndSequence(std::string message) {
  if (RandomEvent* random = Random()) random->SetMessage(message);
  co_await engine::Wait{intervalTreasureGet};
  DungeonController* dungeon = Dungeon();
  if (RandomEvent* random = Random()) random->EndEvent(true);
  if (dungeon != nullptr && dungeon->IsInDungeon() && !dungeon->IsBusy() && !Player().IsDead()) dungeon->EnableInput();
  TreasureEventEnd();
}

void TreasureEvent::SetItemFullMessage() {
  DungeonController* dungeon = Dungeon();
  // The find sequence left input blocked, so it is given back before the question is put.
  if (dungeon != nullptr) dungeon->EnableInput();
  std::string name;
  bool isEquip = false;
  // Both forms of each kind occur: the first question comes before TreasureGet has switched to the
  // replace state, later ones after it.
  switch (eventType) {
    case Type::Equipget:
    case Type::EquipReplace:
      isEquip = true;
      if (const auto& piece = EquipManager::GetInstance().LastDrawn()) name = piece->Name();
      break;
    case Type::Itemget:
    case Type::ItemReplace:
      if (const auto* item = ItemManager::GetInstance().PendingItem()) name = item->Name();
      break;
    default:
      engine::Log::Error("SetItemFullMessage no handling!");
      break;
  }
  DialogYesNo::Show(0, nullptr, StringData::Format(Str::TE_DIALOG_ITEM_FULL, name),
                    StringData::Get(Str::TE_BUTTON_ORGANIZE), StringData::Get(Str::TE_BUTTON_CANCE_GET),
                    [this, isEquip](int, DialogYesNo::Result result) {
                      DungeonController* controller = Dungeon();
                      // An answer that arrives after the player has left changes nothing; Stop has
                      // already cleared the find.
                      if (controller == nullptr || !controller->IsInDungeon()) return;
                      if (result != DialogYesNo::Result::ButtonYes) {
                        // Given up: gone from the file too, not offered again after a restart.
                        eventType = Type::Normal;
                        DropHandedOver();
                        controller->Save();
                        if (RandomEvent* random = Random()) random->EndEvent(true);
                        TreasureEventEnd();
                        return;
                      }
                      TownScreen* town = controller->TownManager();
                      // The bag is checked again when the window closes, whatever the player did
                      // there. If it is still full the question is asked once more, so the loop
                      // ends by making room or by giving up.
                      const bool opened = town != nullptr && town->OpenWindowForFullBag(isEquip, [this] {
                        CheckItemSlotAndGetTreasure();
                      });
                      if (!opened) {
                        // No bag window to sort in: the question comes back while the bag stays full.
                        engine::Log::Info("SetItemFullMessage: no bag window to make room in yet");
                        CheckItemSlotAndGetTreasure();
                      }
                    });
}

// Resumes a handover that a full bag interrupted. With room, the replace state turns back into the
// plain kind and TreasureGet starts over from the find still pending in its manager.
void TreasureEvent::CheckItemSlotAndGetTreasure() {
  const DungeonController* dungeon = Dungeon();
  if (dungeon == nullptr || !dungeon->IsInDungeon()) return;
  if (eventType == Type::EquipReplace) {
    if (EquipManager::GetInstance().IsCanAddItem()) {
      eventType = Type::Equipget;
      // The stored action is passed along because TreasureGet overwrites callbackTreasureEnd;
      // calling it with an empty one would lose the battle's follow-up.
      TreasureGet(std::exchange(callbackTreasureEnd, {}));
    } else {
      SetItemFullMessage();
    }
  } else if (eventType == Type::ItemReplace) {
    if (ItemManager::GetInstance().IsCanAddItem(1)) {
      eventType = Type::Itemget;
      TreasureGet(std::exchange(callbackTreasureEnd, {}));
    } else {
      SetItemFullMessage();
    }
  }
}

// The member is emptied before the action runs, so it runs once, and an action that starts another
// find can store a new one without it being wiped afterwards.
void TreasureEvent::TreasureEventEnd() {
  if (auto action = std::exchange(callbackTreasureEnd, {})) action();
}

// Also called for chest finds and for finds given up. It comes before Save in those paths so that
// the file records both changes together. An unset link is skipped.
void TreasureEvent::DropHandedOver() {
  if (const auto& over = DungeonLinks::Get().battle.dropHandedOver) over();
}

void TreasureEvent::MonsterDropItemGet(const Entity_MonsterData::Param& monsterData) {
  ShowMonsterDrop(TreasureRules::FindOf(monsterData), monsterData.Name());
}

void TreasureEvent::ShowMonsterDrop(const TreasureRules::DropFind& find) {
  const Entity_MonsterData::Param* monster = MonsterDataTable::GetInstance().FindItemData(find.monsterId);
  // An unknown monster id leaves the name empty, but the drop is still shown.
  ShowMonsterDrop(find, monster != nullptr ? monster->Name() : std::string());
}

// Only presents the drop; the handover waits for a later TreasureGet. Each manager is asked by id,
// and eventType leaves Normal only when it returns a find, so an unknown id shows nothing. A
// TreasureGet after that still ends the event and runs its action.
void TreasureEvent::ShowMonsterDrop(const TreasureRules::DropFind& find, const std::string& monsterName) {
  eventType = Type::Normal;
  std::string name;
  std::string picture;
  switch (find.kind) {
    case TreasureRules::Drop::Item:
      if (const auto* item = ItemManager::GetInstance().ShowItemForBattleEnd(find.id)) {
        name = item->Name();
        picture = item->ImagePath();
        eventType = Type::Itemget;
      }
      break;
    case TreasureRules::Drop::Equip:
      if (const auto* piece = EquipManager::GetInstance().ShowItemForBattleEnd(find.id)) {
        name = piece->Name();
        picture = EquipPicture(*piece);
        eventType = Type::Equipget;
      }
      break;
    case TreasureRules::Drop::Material:
      if (const auto* material = MaterialManager::GetInstance().ShowItemForBattleEnd(find.id)) {
        name = material->Name();
        picture = material->Path();
        eventType = Type::MaterialGet;
      }
      break;
    // Crystals have no manager entry to look up; how many there are is settled in TreasureGet.
    case TreasureRules::Drop::Crystal:
      name = StringData::Get(Str::QWC_STONE);
      picture = Const::Path::Stone;
      eventType = Type::CrystalGet;
      break;
    case TreasureRules::Drop::None:
      break;
  }
  if (eventType == Type::Normal) return;
  ShowGetItem(picture, StringData::Format(Str::TE_FMT_FIND_MONSTER_ITEM, monsterName, name));
}

void TreasureEvent::ShowGetItem(const std::string& imagePath, const std::string& msg) {
  RandomEvent* random = Random();
  SpriteAnimation::ShowItemImage(random != nullptr ? random->EffectCanvas() : nullptr, AnimItemGet, imagePath);
  SoundManager::GetInstance().PlaySE(SE::TresureGet);
  if (random != nullptr) random->SetMessage(msg);
}

// The replace states count too, since a find waiting for room has not been handed over. Normal and
// TrapMonster do not.
bool TreasureEvent::IsFindPending() const {
  return eventType == Type::Itemget || eventType == Type::Equipget || eventType == Type::ItemReplace ||
         eventType == Type::EquipReplace || eventType == Type::CrystalGet || eventType == Type::MaterialGet;
}

// Sequences are stopped first, so that none resumes after the reset to set eventType again or hand
// over a find. The end action is dropped without being run.
void TreasureEvent::Stop() {
  StopSequences();
  eventType = Type::Normal;
  // The end action belongs to the visit that was left (a battle's end on the dungeon screen), and so
  // does a won find still waiting; leaving flushes.
  callbackTreasureEnd = {};
  DropHandedOver();
}
