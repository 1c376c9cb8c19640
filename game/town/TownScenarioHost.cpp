/*
 * Carries out what a town script asks of the screen. Most requests go straight to the TownManager,
 * callbacks included, while sound, dialogs, the bottom buttons and the ending go to their own
 * controllers. A controller fetched as a pointer may be absent, and the request is then skipped or
 * takes another route. Service windows need the most care: the script resumes through
 * ReturnScenario, so a window that cannot open must still lead to that call.
 */
#include "game/town/TownScenarioHost.h"

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/core/Const.h"
#include "game/equipment/EquipWindowController.h"
#include "game/equipment/ShopWindowController.h"
#include "game/equipment/StorageWindowController.h"
#include "game/items/ItemShopWindowController.h"
#include "game/items/ItemWindowController.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/DialogYesNo.h"
#include "game/presentation/SceneFadeManager.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/UIManager.h"
#include "game/town/ScenarioManager.h"
#include "game/town/TownManager.h"

void TownScenarioHost::SetMessage(const std::string& text) { town_.SetMessage(text, true); }

void TownScenarioHost::SetSelectionText(const std::string& text, int index, bool isGray) {
  town_.SetSelectionText(text, index, isGray);
}

void TownScenarioHost::ClearSelection() { town_.ClearSelection(); }

void TownScenarioHost::EnableSelection() { town_.EnableSelection(); }

void TownScenarioHost::SetCharaImage(const std::string& path) { town_.SetCharaImage(path); }

void TownScenarioHost::SetBGImage(const std::string& path) { town_.SetBGImage(path); }

void TownScenarioHost::UpdateBGImage() { town_.UpdateBGImage(); }

void TownScenarioHost::FadeScreen(bool cover, std::function<void()> action) {
  town_.FadeScreen(cover, std::move(action));
}

void TownScenarioHost::MovePlace(TownData::Place place, bool isElapseTime, bool isFade,
                                 std::function<void()> arrived) {
  town_.MovePlaceForScenario(place, isElapseTime, isFade, std::move(arrived));
}

void TownScenarioHost::UpdateStatus() { town_.UpdateStatus(); }

void TownScenarioHost::EnableBottomButtons(bool isEnable) {
  // The buttons belong to the UIManager, not the town; on a screen without one the request does
  // nothing.
  if (UIManager* ui = UIManager::GetInstance()) ui->EnableBottomButton(isEnable);
}

void TownScenarioHost::PlayBGM(const std::string& name) { SoundManager::GetInstance().PlayBGM(name, false); }

void TownScenarioHost::PlaySE(const std::string& name) { SoundManager::GetInstance().PlaySE(name, false); }

void TownScenarioHost::Delay(float seconds, std::function<void()> action) { town_.Delay(seconds, std::move(action)); }

void TownScenarioHost::AskYesNo(const std::string& message, std::function<void(bool yes)> answer) {
  // Any result other than ButtonYes counts as a no. The answer is called without a check for an
  // empty function, so the caller must pass a real one; a script waiting on the question goes on
  // from inside it.
  DialogYesNo::Show(0, nullptr, message, [answer = std::move(answer)](int, DialogYesNo::Result result) {
    answer(result == DialogYesNo::Result::ButtonYes);
  });
}

void TownScenarioHost::InnRest(int price, int stayMinutes, bool isSleep) { town_.InnRest(price, stayMinutes, isSleep); }

void TownScenarioHost::WarpToTown() { town_.WarpToTown(); }

void TownScenarioHost::OpenServiceWindow(ServiceWindow window, const std::string& ids, bool isHalfPrice) {
  using Mode = EquipWindowController::Type;
  // Shared by the three services that use the equipment window and differ only in its mode. The
  // instance is checked before the other windows are closed, so when it is missing the screen
  // stays as it was and the caller gets false.
  auto equipWindow = [this](Mode mode) {
    EquipWindowController* equip = EquipWindowController::GetInstance();
    if (equip == nullptr) return false;
    town_.CloseAllWindows();
    equip->OpenWindow(mode);
    return true;
  };
  // Stays false when the controller is missing, and also for a value that no case handles, so both
  // end in the fallback below the switch.
  bool opened = false;
  switch (window) {
    case ServiceWindow::WeaponShop:
      if (ShopWindowController* shop = ShopWindowController::GetInstance()) {
        town_.CloseAllWindows();
        // Of the services here, only this one passes the half-price flag on; the item shop gets
        // the ids alone.
        shop->OpenWindow(ids, ShopWindowController::AreaType::Town, isHalfPrice);
        opened = true;
      }
      break;
    case ServiceWindow::WeaponSell: opened = equipWindow(Mode::Shop); break;
    case ServiceWindow::WeaponPowerUp: opened = equipWindow(Mode::Blacksmith); break;
    case ServiceWindow::WeaponStore: opened = equipWindow(Mode::Store); break;
    case ServiceWindow::WeaponStorage:
      if (StorageWindowController* storage = StorageWindowController::GetInstance()) {
        town_.CloseAllWindows();
        storage->OpenWindow();
        opened = true;
      }
      break;
    case ServiceWindow::ItemShop:
      if (ItemShopWindowController* shop = ItemShopWindowController::GetInstance()) {
        town_.CloseAllWindows();
        shop->OpenWindow(ids, ItemShopWindowController::AreaType::Town);
        opened = true;
      }
      break;
    case ServiceWindow::ItemSell:
      if (ItemWindowController* items = ItemWindowController::GetInstance()) {
        town_.CloseAllWindows();
        items->OpenWindow(ItemWindowController::Type::Shop);
        opened = true;
      }
      break;
  }
  if (!opened) {
    // Without its window the service cannot run: the script goes on as if the player had left it.
    engine::Log::Error("OpenServiceWindow: the screen has no window for service " +
                       std::to_string(static_cast<int>(window)));
    // These two services return with isBackPlace false, the others with true. A missing
    // WeaponStorage window, for example, gives isDialog true and so ReturnScenario("", false),
    // while a missing ItemShop window gives ReturnScenario("", true).
    const bool isDialog = window == ServiceWindow::WeaponStore || window == ServiceWindow::WeaponStorage;
    // The return goes through the town's Delay with zero seconds instead of being called directly
    // from this request. The callback holds this host's pointer, so the host must still exist when
    // it runs.
    town_.Delay(0, [this, isDialog] { town_.ReturnScenario("", !isDialog); });
  }
}

void TownScenarioHost::SetEnableBottomEquipOnly() {
  if (UIManager* ui = UIManager::GetInstance()) ui->SetEnableBottomEquipOnly();
}

void TownScenarioHost::ShowOk(const std::string& message, std::function<void()> closed) {
  // Unlike the answer of AskYesNo, this callback may be empty: a caller that only wants the
  // message shown passes {}.
  DialogOk::Show(0, nullptr, message, [closed = std::move(closed)](int, DialogOk::Result) {
    if (closed) closed();
  });
}

void TownScenarioHost::FadeScreenOver(bool cover, float seconds, std::function<void()> action) {
  town_.FadeScreen(cover, seconds, std::move(action));
}

void TownScenarioHost::SetInputDisable(bool isDisable) { town_.SetInputDisable(isDisable); }


void TownScenarioHost::ClearMessage() { town_.SetMessage("", false); }

void TownScenarioHost::RestartBGM() { SoundManager::GetInstance().RestartBGM(); }

void TownScenarioHost::StartEnding() {
  // The fader makes the scene change when there is one. Without it the scene is loaded directly,
  // so the ending is requested either way.
  if (SceneFadeManager* fader = SceneFadeManager::GetInstance()) {
    fader->MoveScene(Const::Scene::Ending);
  } else {
    engine::SceneManager::Get().LoadScene(Const::Scene::Ending);
  }
}

bool TownScenarioHost::StartScenarioBattle(int dungeonId, int monsterId) {
  return town_.StartScenarioBattle(dungeonId, monsterId);
}
