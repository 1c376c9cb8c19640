/*
 * Gives the script its shop, blacksmith, storage and random-shop words. A window word first stores
 * the row to return to, then opens the window through the host and answers Wait, so leaving the
 * window is what resumes the script. Shops and the blacksmith return through backScenarioId, the
 * two storage windows through backScenarioIdForDialog. The two random-shop words share the stock
 * kept in randomShopItemList.
 */
#include "game/town/ShopCommands.h"

#include "engine/Log.h"
#include "game/core/PlayerData.h"
#include "game/equipment/ShopWindowController.h"
#include "game/town/ScenarioHost.h"
#include "game/town/ScenarioManager.h"
#include "game/town/ServiceLinks.h"

namespace {

using Flow = ScenarioFlow;
using Arg = ScenarioCommands::Arg;
using Row = ScenarioCommands::Row;
using M = ScenarioManager;
using Window = ScenarioHost::ServiceWindow;

// Opens a service window and waits until the player leaves it. The bottom bar is off meanwhile, so no
// other window opens under the service's.
Flow Open(M& m, Window window, const std::string& ids, bool isHalfPrice) {
  m.Host().EnableBottomButtons(false);
  m.Host().OpenServiceWindow(window, ids, isHalfPrice);
  return Flow::Wait;
}

// A window command: Data the shop's list (or nothing), Data2 the label the window returns to.
void AddWindow(const char* word, Window window, bool isDialog, Arg data) {
  // The three settings are captured by value because the handler runs long after this call has
  // returned.
  ScenarioCommands::Register(word, {[window, isDialog, data](M& m, const Row& row, bool) {
                                      int& resume = isDialog ? m.backScenarioIdForDialog : m.backScenarioId;
                                      // Stored before the window opens, since leaving it needs the
                                      // row. GetIdByName gives row 0 for an unknown label, so a
                                      // misspelt Data2 leads back to the first row of the table.
                                      resume = m.GetIdByName(row.Data2);
                                      return Open(m, window, data == Arg::None ? std::string() : row.Data, false);
                                    },
                                    data, Arg::Label});
}

// The random shop at full price, or after a rewarded advertisement at half price. A sale without a stock
// drawn in this town (a restart forgets it) draws one first, rather than selling the default stock.
Flow RandomShop(M& m, bool isHalfPrice) {
  // random_shop has just drawn its stock when it gets here, so this draw is for the sale. A stock
  // already drawn is kept, and the sale then offers the same pieces at half price.
  if (m.randomShopItemList.empty()) {
    m.randomShopItemList = ShopWindowController::GetRandomEquipItemList(
        ShopCommands::RandomShopMinRare, ShopCommands::RandomShopMaxRare, ShopCommands::RandomShopCount);
  }
  // Takes the place of Open's switching off of the whole bar: the equipment button stays pressable
  // while this shop is up.
  m.Host().SetEnableBottomEquipOnly();
  m.Host().OpenServiceWindow(Window::WeaponShop, m.randomShopItemList, isHalfPrice);
  return Flow::Wait;
}

}  // namespace

void ShopCommands::Install() {
  AddWindow("weapon_shop", Window::WeaponShop, false, Arg::EquipIdList);
  AddWindow("weapon_sell", Window::WeaponSell, false, Arg::None);
  AddWindow("weapon_powerup", Window::WeaponPowerUp, false, Arg::None);
  AddWindow("item_shop", Window::ItemShop, false, Arg::ItemIdList);
  AddWindow("item_sell", Window::ItemSell, false, Arg::None);
  AddWindow("storage_store", Window::WeaponStore, true, Arg::None);
  AddWindow("storage_takeout", Window::WeaponStorage, true, Arg::None);

  ScenarioCommands::Register("random_shop", {[](M& m, const Row& row, bool) {
                                               m.backScenarioId = m.GetIdByName(row.Data2);
                                               // Drawn anew at each visit, replacing the stock of
                                               // the last one.
                                               m.randomShopItemList = ShopWindowController::GetRandomEquipItemList(
                                                   RandomShopMinRare, RandomShopMaxRare, RandomShopCount);
                                               return RandomShop(m, false);
                                             },
                                             Arg::None, Arg::Label});
  ScenarioCommands::Register("random_shop_sale", {[](M& m, const Row& row, bool) {
                                                    m.backScenarioId = m.GetIdByName(row.Data2);
                                                    const ServiceLinks& links = ServiceLinks::Get();
                                                    // Each hook is tested before it is called, as
                                                    // calling an empty std::function throws.
                                                    if (!links.isRewardAdLoaded || !links.isRewardAdLoaded() ||
                                                        !links.showRewardAd) {
                                                      // No window and no answer will come to end a wait,
                                                      // so the position is set by hand and the running
                                                      // chain goes on.
                                                      m.currentScenerioId = m.backScenarioId;
                                                      return Flow::Continue;
                                                    }
                                                    links.showRewardAd([&m](bool success) {
                                                      if (success) {
                                                        // The returned Flow is dropped: the row has already
                                                        // answered Wait, and leaving the window resumes the
                                                        // script.
                                                        RandomShop(m, true);
                                                      } else {
                                                        // Without a reward the script goes on at the row
                                                        // stored before the advertisement.
                                                        m.BackPlace();
                                                      }
                                                    });
                                                    return Flow::Wait;
                                                  },
                                                  Arg::None, Arg::Label});
  ScenarioCommands::Register("storage_add", {[](M& m, const Row&, bool) {
                                               // A refused page is only logged; the script goes on
                                               // either way.
                                               if (!m.Player().AddStoragePageNum()) engine::Log::Error("StorageAdd was failed.");
                                               return Flow::Continue;
                                             },
                                             Arg::None, Arg::None});
}
