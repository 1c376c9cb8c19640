/*
 * Runs the town's service commands from small scripts and checks both what the screen is told and
 * what the player ends up with. A test loads rows, starts one with RunAt and compares the events
 * the recording host has gathered since they were last taken. Commands that wait are moved on by
 * hand: host.Answer settles a question, host.Finish ends a notice, fade or delay, and BackPlace
 * closes a window. Player, equipment, items and service hooks are shared singletons, so the
 * fixture resets them around each test, and several tests reopen the saved preferences to see what
 * a game closed at that moment would keep.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TownFixture.h"
#include "game/core/PrefsStore.h"
#include "game/core/ShopItemGrid.h"
#include "game/data/EquipData.h"
#include "game/equipment/EquipManager.h"
#include "game/equipment/EquipmentSetup.h"
#include "game/items/ItemManager.h"
#include "game/town/MerchantCommands.h"
#include "game/town/ServiceCommands.h"
#include "game/town/ServiceLinks.h"

namespace {

using Events = std::vector<std::string>;
using Status = EquipItemInfo::StatusType;

// The town's services over the shipped equipment table, with a recording screen.
class TownServicesTest : public TownFixture {
 protected:
  void SetUp() override {
    TownFixture::SetUp();
    EquipManager::ResetInstance();
    EquipData::ResetInstance();
    EquipmentSetup::LinkPlayer();
    ItemManager::ResetInstance();
    ServiceLinks::Get() = {};
  }
  // The hooks go first: tests install lambdas that hold references to their own local variables,
  // and those are gone once the test body has returned. The rest is undone in the reverse order of
  // SetUp, with the base fixture last.
  void TearDown() override {
    ServiceLinks::Get() = {};
    ItemManager::ResetInstance();
    EquipManager::ResetInstance();
    EquipData::ResetInstance();
    TownFixture::TearDown();
  }
  // The id must exist in the shipped equipment table, since the looked-up row is dereferenced
  // unchecked. Status comes before unknown here, the other way round from the constructor, so that
  // a cursed piece needs one argument less.
  static EquipItemInfo Piece(int id, Status status = Status::Normal, bool unknown = false) {
    return EquipItemInfo(*EquipData::GetInstance().GetItemData(id), 0, unknown, status);
  }
  // A menu row to come back to after a service, and the service row under test.
  ScenarioManager& LoadService(const std::string& command, const std::string& argument = "",
                               const std::string& data2 = "Back") {
    // The rows give a command two ways out with different texts: a jump to the label in data2
    // shows Done or Back, while simply going on to the next row shows After. Each text is followed
    // by a selection, which stops the script there and records "choose".
    return Load({R("Back", "text", "TOWN_WEAPON_SHOP__DESC_OTHER"), R("", "selection"),
                 R("Done", "text", "TOWN_INN_OTHER"), R("", "selection"), R("Run", command, argument, data2),
                 R("", "text", "TOWN_BAR__OTHER"), R("", "selection")});
  }
  static std::string Back() { return Text("TOWN_WEAPON_SHOP__DESC_OTHER"); }
  static std::string Done() { return Text("TOWN_INN_OTHER"); }
  static std::string After() { return Text("TOWN_BAR__OTHER"); }
};

TEST_F(TownServicesTest, EachWindowCommandOpensItsWindowAndWaitsWithItsResumePoint) {
  struct Case {
    const char* command;
    const char* data;
    const char* window;
    bool isDialog;
  };
  for (const Case& c : {Case{"weapon_shop", "5100,5200;9100", "window weapon shop 5100,5200;9100", false},
                        Case{"weapon_sell", "", "window weapon sell", false},
                        Case{"weapon_powerup", "", "window weapon powerup", false},
                        Case{"item_shop", "1,2,3", "window item shop 1,2,3", false},
                        Case{"item_sell", "", "window item sell", false},
                        Case{"storage_store", "", "window weapon store", true},
                        Case{"storage_takeout", "", "window storage", true}}) {
    LoadService(c.command, c.data, "Done");
    // RunAt returns with the window open and no text from the next row, which shows that the
    // script is waiting.
    EXPECT_EQ(RunAt("Run"), (Events{"bar off", c.window})) << c.command;
    const int done = *script->FindLabel("Done");
    // Dialogs keep their resume point in a field of their own, apart from the one for full
    // windows. Each has its own way back, so closing a dialog must go through BackPlaceForDialog.
    EXPECT_EQ(c.isDialog ? manager->backScenarioIdForDialog : manager->backScenarioId, done) << c.command;
    if (c.isDialog) {
      manager->BackPlaceForDialog();
    } else {
      manager->BackPlace();
    }
    EXPECT_EQ(host.Take(), (Events{Done(), "choose"})) << c.command;
  }
}

TEST_F(TownServicesTest, TheRandomShopDrawsTenPiecesAndItsSaleNeedsAnAdvertisement) {
  LoadService("random_shop", "", "Done");
  const Events opened = RunAt("Run");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "bar equip only");
  // The drawn stock is kept on the manager as the same string the window receives, which lets a
  // later sale offer the same pieces.
  const std::string stock = manager->randomShopItemList;
  EXPECT_EQ(opened[1], "window weapon shop " + stock);
  const ShopItemGrid grid = ShopItemGrid::Parse(stock);
  ASSERT_EQ(grid.Width(), 10);
  int lastPrice = 0;
  // The stock is one row of ten pieces, each of rarity 1 to 7 and ordered by rising price. Equal
  // prices may stand side by side.
  for (int i = 0; i < grid.Width(); ++i) {
    const auto* record = EquipData::GetInstance().GetItemData(grid.GetItemId(0, i));
    ASSERT_NE(record, nullptr);
    EXPECT_GE(record->Rare, 1);
    EXPECT_LE(record->Rare, 7);
    EXPECT_GE(record->Price, lastPrice) << "cheapest first";
    lastPrice = record->Price;
  }

  // No advertisement service: the sale goes back at once.
  Load({R("Done", "text", "TOWN_INN_OTHER"), R("", "selection"), R("Sale", "random_shop_sale", "", "Done")});
  // Load built a new manager, so the stock drawn above has to be handed over for the sale to find
  // it.
  manager->randomShopItemList = stock;
  EXPECT_EQ(RunAt("Sale"), (Events{Done(), "choose"}));

  // With one: a watched advertisement opens the same stock at half price; a failed one goes back.
  std::function<void(bool)> answer;
  ServiceLinks::Get().isRewardAdLoaded = [] { return true; };
  // The hook only stores the callback. Nothing is shown until the test calls answer, as with an
  // advertisement that is still playing, and this is why RunAt comes back empty below.
  ServiceLinks::Get().showRewardAd = [&answer](std::function<void(bool)> done) { answer = std::move(done); };
  EXPECT_TRUE(RunAt("Sale").empty());
  answer(true);
  EXPECT_EQ(host.Take(), (Events{"bar equip only", "window weapon shop " + stock + " half"}));
  EXPECT_TRUE(RunAt("Sale").empty());
  answer(false);
  EXPECT_EQ(host.Take(), (Events{Done(), "choose"}));

  // A sale after a restart, before any random shop, draws a stock rather than the default one.
  manager->randomShopItemList.clear();
  RunAt("Sale");
  answer(true);
  EXPECT_FALSE(manager->randomShopItemList.empty());
  EXPECT_EQ(ShopItemGrid::Parse(manager->randomShopItemList).Width(), 10);
}

TEST_F(TownServicesTest, AStoragePageIsAddedUntilTheLast) {
  LoadService("storage_add");
  PlayerData& p = PlayerData::GetInstance();
  EXPECT_EQ(RunAt("Run"), (Events{After(), "choose"}));
  // One page was added to a fresh player. At the maximum the command logs an error and leaves the
  // count alone, yet in both cases the script goes on to the next row.
  EXPECT_EQ(p.storagePageNum, 1);
  p.storagePageNum = PlayerData::MaxStoragePageNum;
  LogCapture log;
  EXPECT_EQ(RunAt("Run"), (Events{After(), "choose"}));
  EXPECT_TRUE(log.HasError("StorageAdd was failed."));
  EXPECT_EQ(p.storagePageNum, PlayerData::MaxStoragePageNum);
}

// Identification and curse removal: nothing to do, too little gold, a no, and the paid service.
struct PaidCase {
  const char* command;
  const char* nothing;
  std::vector<EquipItemInfo> bag;
  std::vector<EquipItemInfo> worn;  // into the weapon slot
  // The total for all the pieces to be served, not the price of one; the question shows this
  // number.
  int price;
  Str question;
  Str noMoney, done;
  const char* sound;
};

class PaidServiceTest : public TownServicesTest {
 protected:
  // Walks one service through all its outcomes in a fixed order. The bag and the weapon slot must
  // be empty on entry, because the first run expects nothing to do; the pieces are added only
  // after it. Afterwards the player and the equipment are new instances, so a caller has to fetch
  // EquipManager again to look at the result.
  void Check(const PaidCase& c) {
    EquipManager& equip = EquipManager::GetInstance();
    PlayerData& p = PlayerData::GetInstance();
    LoadService(c.command, "", "Done");
    // Nothing to do: no question, the miss sound and the notice.
    EXPECT_EQ(RunAt("Run"), (Events{"se AttackMiss", Text(c.nothing), Done(), "choose"}));

    for (const auto& piece : c.bag) equip.AddItem(piece);
    if (!c.worn.empty()) equip.SetEquipSlotItem(EquipManager::EquipType::Weapon, c.worn[0]);
    const std::string question = StringData::Format(c.question, c.price);
    // One coin short. The question is asked all the same, and the purse is checked only after the
    // yes; a refusal takes nothing.
    p.coinCount = c.price - 1;
    EXPECT_EQ(RunAt("Run"), (Events{"ask " + question}));
    host.Answer(true);
    EXPECT_EQ(host.Take(), (Events{"se AttackMiss", "text " + StringData::Get(c.noMoney), Done(), "choose"}));
    EXPECT_EQ(p.coinCount, c.price - 1);

    p.coinCount = c.price;
    // The question was compared above, so the events RunAt returns are dropped here.
    RunAt("Run");
    host.Answer(false);
    EXPECT_EQ(host.Take(), (Events{Done(), "choose"})) << "no: nothing paid";
    RunAt("Run");
    host.Answer(true);
    EXPECT_EQ(host.Take(), (Events{c.sound, "status", "text " + StringData::Get(c.done), Done(), "choose"}));
    EXPECT_EQ(p.coinCount, 0);
    // Drops the instances in memory, so that the checks after this see what was saved and not what
    // the service left in the objects.
    Restart();
    EquipManager::ResetInstance();
    EXPECT_EQ(PlayerData::GetInstance().coinCount, 0) << "the payment and the service are saved together";
  }
};

TEST_F(PaidServiceTest, IdentificationCostsTwentyAPieceAndShowsWhatWasHidden) {
  // Two of the three pieces are unknown, so the price is 2 x 20 = 40; the third is already known
  // and is not charged.
  Check({"item_identify", "TOWN_GENERAL_SHOP__NO_UNKNOWN_ITEM",
         {Piece(5100, Status::Normal, true), Piece(9100, Status::Cursed, true), Piece(10100)},
         {},
         40, Str::TOWN_GENERAL_SHOP__IDENTIFY, Str::TOWN_GENERAL_SHOP__NO_MONEY, Str::TOWN_GENERAL_SHOP__IDENTIFY_END,
         "se Equipping"});
  const EquipManager& served = EquipManager::GetInstance();
  EXPECT_EQ(served.GetCountUnknownItem(), 0);
  EXPECT_EQ(served.GetCountCursedItem(), 1) << "the identified shield now shows its curse";
}

TEST_F(PaidServiceTest, CurseRemovalCostsAHundredAPieceWornOrCarried) {
  // The worn weapon and the carried 9100 make 2 x 100 = 200. The unknown 9200 is cursed too, but
  // it is neither counted in the price nor cured.
  Check({"release_curse", "TOWN_ARCHEMY_SHOP__NO_CURSED_ITEM",
         {Piece(9100, Status::Cursed), Piece(9200, Status::Cursed, true)},
         {Piece(5100, Status::Cursed)},
         200, Str::TOWN_ARCHEMY_SHOP__RELEASE_CURSE, Str::TOWN_ARCHEMY_SHOP__NO_MONEY,
         Str::TOWN_ARCHEMY_SHOP__RELEASE_CURSE_END, "se HpRecoverry"});
  const EquipManager& served = EquipManager::GetInstance();
  EXPECT_EQ(served.GetCountCursedItem(), 0);
  EXPECT_EQ(served.GetCountUnknownItem(), 1) << "an unknown piece keeps its hidden curse";
}

TEST_F(TownServicesTest, TrainingSellsTheMissingExperience) {
  // Each missing point costs 3 gold: (400 - 250) x 3 = 450. With nothing missing one point is
  // still charged, hence 3, and a requirement of 0 means there is no level to sell.
  EXPECT_EQ(MerchantCommands::TrainingPrice(400, 250), 450);
  EXPECT_EQ(MerchantCommands::TrainingPrice(10, 10), 3) << "a level already earned still costs something";
  EXPECT_EQ(MerchantCommands::TrainingPrice(0, 5), 0) << "no level row: nothing to sell";

  Load({R("Refused", "text", "TOWN_TRAINING_GROUND_DESC_OTHER"), R("", "selection"),
        R("Trained", "text", "TOWN_TRAINING_GROUND_TRAINING_END"), R("", "selection"),
        R("Train", "training", "Trained", "Refused")});
  PlayerData& p = PlayerData::GetInstance();
  p.playerLv = 1;
  p.playerExp = 4;
  // One coin below the price of 18, which is six missing points at 3 gold each.
  p.coinCount = 17;
  p.elapsedSecond = 2 * PlayerData::SECOND_OF_DAY + 9 * PlayerData::SECOND_OF_HOUR;
  const std::string question = StringData::Format(Str::TOWN_TRAINING_GROUND_TRAINING_DIALOG_FMT, 18);
  EXPECT_EQ(RunAt("Train"), (Events{"ask " + question}));
  host.Answer(false);
  EXPECT_EQ(host.Take(), (Events{Text("TOWN_TRAINING_GROUND_DESC_OTHER"), "choose"}));

  RunAt("Train");
  host.Answer(true);
  EXPECT_EQ(host.Take(), (Events{"ok " + StringData::Format(Str::TOWN_TRAINING_GROUND_TRAINING_DIALOG_FMT_ERROR, 18)}));
  // The notice holds the script, so the jump to the Refused label comes only after it is closed.
  host.Finish();
  EXPECT_EQ(host.Take(), (Events{Text("TOWN_TRAINING_GROUND_DESC_OTHER"), "choose"}));
  EXPECT_EQ(p.coinCount, 17);

  p.coinCount = 20;
  // Writes the 20 coins to the file first, so that the check during the fade has a known state to
  // compare with.
  p.Save(true);
  RunAt("Train");
  host.Answer(true);
  EXPECT_EQ(host.Take(), (Events{"input off", "se Training", "cover 20/10"}));
  host.Finish();
  EXPECT_EQ(host.Take(), (Events{"clear message", "delay 5/10"}));
  // A game closed during the fade: the file has neither the payment nor the level.
  PrefsStore::Reopen();
  EXPECT_EQ(PrefsStore::GetInt("Story.PlayerData.coinCount"), 20);
  EXPECT_EQ(PrefsStore::GetInt("Story.PlayerData.playerLv." + std::to_string(p.characterId)), 1);
  // Payment, level and three hours of training (09:00 to 12:00) are applied together in this step,
  // behind the covered screen, and saved before the uncovering ends. A game closed at any point
  // therefore has both the payment and the level, or neither.
  host.Finish();
  EXPECT_EQ(host.Take(), (Events{"bg of the place", "se LvUp", "status", "uncover 15/10"}));
  EXPECT_EQ(p.coinCount, 2);
  EXPECT_EQ(p.playerLv, 2);
  EXPECT_EQ(p.GetHour(), 12);
  PrefsStore::Reopen();  // closed after the level: paid and trained
  EXPECT_EQ(PrefsStore::GetInt("Story.PlayerData.coinCount"), 2);
  EXPECT_EQ(PrefsStore::GetInt("Story.PlayerData.playerLv." + std::to_string(p.characterId)), 2);
  host.Finish();
  EXPECT_EQ(host.Take(), (Events{"input on", Text("TOWN_TRAINING_GROUND_TRAINING_END"), "choose"}));

  // No level to sell: at the last level, and where the table has no next row.
  for (int level : {PlayerData::PlayerLvMax, 6}) {
    p.playerLv = level;
    EXPECT_EQ(RunAt("Train"), (Events{"ok " + T("TOWN_TRAINING_GROUND_TRAINING_ERROR")})) << level;
    host.Finish();
    EXPECT_EQ(host.Take(), (Events{Text("TOWN_TRAINING_GROUND_DESC_OTHER"), "choose"}));
  }
}

TEST_F(TownServicesTest, TrainingIntoTheLastNightEndsTheThirtyDays) {
  Load({R("Refused", "selection"), R("Trained", "selection"), R("Train", "training", "Trained", "Refused"),
        R("ViruzTimeOver", "text", "TOWN_VIRUZ_TIME_OVER"), R("", "selection")});
  PlayerData& p = PlayerData::GetInstance();
  p.playerLv = 1;
  p.coinCount = 100;
  // Day 30 at 22:00. Three hours of training would end at 01:00 on day 31, so the clock stops at
  // the last minute and the script goes to ViruzTimeOver instead of the Trained label.
  p.elapsedSecond = 29 * PlayerData::SECOND_OF_DAY + 22 * PlayerData::SECOND_OF_HOUR;
  RunAt("Train");
  host.Answer(true);
  // One call each for the cover, the delay and the uncovering.
  for (int i = 0; i < 3; ++i) host.Finish();
  const Events events = host.Take();
  EXPECT_EQ(p.elapsedSecond, PlayerData::LastMinuteSecond);
  EXPECT_EQ(p.currentTownPlace, "ViruzTimeOver");
  // Guards the index below: size() is unsigned, and with fewer than two events the subtraction
  // would wrap round.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2], Text("TOWN_VIRUZ_TIME_OVER"));
}

TEST_F(TownServicesTest, TheFreeDrinkIsOfferedUntilTheFirstYes) {
  Load({R("Bar", "text", "TOWN_BAR__OTHER"), R("", "selection"), R("Drink", "bar_drink", "Drank", "Bar"),
        R("Drank", "bar_info"), R("", "text", "TOWN_BAR__OTHER"), R("", "selection")});
  PlayerData& p = PlayerData::GetInstance();
  const std::string question = T("TOWN_BAR_FMT_DIALOG_DRINK_FREE");
  EXPECT_EQ(RunAt("Drink"), (Events{"ask " + question}));
  host.Answer(false);
  EXPECT_EQ(host.Take(), (Events{"input on", Text("TOWN_BAR__OTHER"), "choose"}));

  int forgotten = -1;
  ServiceLinks::Get().clearTodayTalkedInfo = [&forgotten](int moonAge) { forgotten = moonAge; };
  p.playerHp = 10;
  p.elapsedSecond = 4 * PlayerData::SECOND_OF_DAY + 20 * PlayerData::SECOND_OF_HOUR;
  RunAt("Drink");
  host.Answer(true);
  EXPECT_EQ(host.Take(), (Events{"delay 0/10"}));
  host.Finish();  // the next frame
  // A drink gives back 20 % of the maximum, cut to a whole number and capped at the maximum. The
  // arithmetic is done in float so that it rounds as the game's value does.
  const int healed = std::min(p.PlayerMaxHp(), 10 + static_cast<int>(20 / 100.0f * static_cast<float>(p.PlayerMaxHp())));
  Events drink = host.Take();
  EXPECT_EQ(drink, (Events{"bgm again", "clear", "input off", "se WaterDrink", Text("TOWN_BAR_DRINK_AFTER"), "status",
                           "delay 15/10"}));
  EXPECT_EQ(p.playerHp, healed);
  // The hook was given 4 for a clock standing at four days and 20 hours.
  EXPECT_EQ(forgotten, 4);
  // Must be installed before the next step, which draws the piece of bar talk; a scripted source
  // makes that draw predictable. The base fixture takes it out again in TearDown.
  engine::Random::Install(std::make_unique<engine::ScriptedRandom>());
  host.Finish();
  EXPECT_EQ(host.Take(), (Events{Text("TOWN_BAR__INFO01"), "input on", Text("TOWN_BAR__OTHER"), "choose"}));

  // Answered yes once, for both play modes: no more question.
  EXPECT_FALSE(PrefsStore::GetBool(ServiceCommands::KeyBarDrinkDialogShow, true));
  EXPECT_EQ(RunAt("Drink"), (Events{"delay 0/10"}));
}

TEST_F(TownServicesTest, DayTravelTakesTenStonesAfterTheCrossingIsStored) {
  struct Case {
    const char* command;
    const char* data;
    std::string question;
    int second;  // the clock after the crossing
  };
  // Day 20 starts after 19 full days, hence 19 days' worth of seconds for the argument 20. The
  // other two crossings take no argument and land on fixed points of the month.
  for (const Case& c : {Case{"move_day", "20", StringData::Format(Str::VIRUZ_DIALOG_MOVE_DAY_FMT, 20, 10),
                             19 * PlayerData::SECOND_OF_DAY},
                        Case{"move_lastday", "", StringData::Format(Str::VIRUZ_DIALOG_MOVE_LAST_DAY_FMT, 10),
                             PlayerData::LastDaySecond},
                        Case{"move_firstday", "", StringData::Format(Str::VIRUZ_DIALOG_RESTART_FIRST_DAY_FMT, 10),
                             PlayerData::FirstDayMorningSecond}}) {
    Load({R("Viruz", "text", "TOWN_VIRUZ_OTHER"), R("", "selection"), R("Cross", c.command, c.data),
          R("", "text", "TOWN_VIRUZ_OTHER"), R("", "selection")});
    PlayerData& p = PlayerData::GetInstance();
    p.elapsedSecond = 5 * PlayerData::SECOND_OF_DAY;
    // One stone short: the yes is answered with a notice, the script goes on, and neither stones
    // nor clock change.
    p.stoneCount = 9;
    EXPECT_EQ(RunAt("Cross"), (Events{"ask " + c.question})) << c.command;
    host.Answer(true);
    EXPECT_EQ(host.Take(), (Events{"ok " + T("ERROR_NOT_ENOUGH_STONE"), Text("TOWN_VIRUZ_OTHER"), "choose"}));
    EXPECT_EQ(p.stoneCount, 9);
    EXPECT_EQ(p.elapsedSecond, 5 * PlayerData::SECOND_OF_DAY);

    p.stoneCount = 10;
    RunAt("Cross");
    host.Answer(true);
    // The script stops at the warp, with the stones taken and the clock already moved.
    EXPECT_EQ(host.Take(), (Events{"status", "warp"})) << c.command;
    EXPECT_EQ(p.stoneCount, 0);
    EXPECT_EQ(p.elapsedSecond, c.second) << c.command;
    PrefsStore::Reopen();  // a game closed during the warp: crossed and paid
    EXPECT_EQ(PrefsStore::GetString("Story.PlayerData.currentTownPlace"), "Viruz") << c.command;
    EXPECT_EQ(PrefsStore::GetInt("Story.PlayerData.stoneCount"), 0) << c.command;
  }
}

TEST_F(TownServicesTest, ADayOutsideTheMonthIsLoggedAndAskedNothing) {
  // Days run from 1 to 30, so 0 and 31 lie just outside on either side, and "x" is no number at
  // all. No question is recorded; the script simply goes on.
  for (const char* day : {"0", "31", "x"}) {
    Load({R("Cross", "move_day", day), R("", "text", "TOWN_VIRUZ_OTHER"), R("", "selection")});
    LogCapture log;
    EXPECT_EQ(RunAt("Cross"), (Events{Text("TOWN_VIRUZ_OTHER"), "choose"})) << day;
    EXPECT_TRUE(log.HasError(std::string("MoveDay is invalidate! : ") + day));
  }
}

TEST_F(TownServicesTest, TheGrowthResetGivesTheSpentPointsBackForTenStones) {
  Load({R("Reset", "init_param"), R("", "text", "TOWN_VIRUZ_OTHER"), R("", "selection")});
  PlayerData& p = PlayerData::GetInstance();
  p.stoneCount = 12;
  p.playerGp = 1;
  p.playerUsedGp = 9;
  p.playerVit = 40;
  EXPECT_EQ(RunAt("Reset"), (Events{"ask " + StringData::Format(Str::VIRUZ_DIALOG_INIT_PARAM_FMT, 10)}));
  host.Answer(true);
  EXPECT_EQ(host.Take(), (Events{"status", "se Water", Text("TOWN_VIRUZ_OTHER"), "choose"}));
  // The 9 spent points join the 1 still free. The reset costs 10 of the 12 stones.
  EXPECT_EQ(p.playerGp, 10);
  EXPECT_EQ(p.playerUsedGp, 0);
  EXPECT_EQ(p.stoneCount, 2);
  EXPECT_NE(p.playerVit, 40) << "back to the character's own";
}

TEST_F(TownServicesTest, TheEndingRestartsTheMonthAndLeavesForItsScene) {
  Load({R("End", "start_ending")});
  ItemManager& items = ItemManager::GetInstance();
  // The orbs are mixed in among the other items to show that every one is removed and that the
  // rest keep their order.
  for (int id : {1, ItemManager::ID_LIFE_ORB, 2, ItemManager::ID_LIFE_ORB}) items.AddItem(id);
  PlayerData& p = PlayerData::GetInstance();
  DungeonManager::GetInstance().AddDungeon(1);
  DungeonManager::GetInstance().AddClearedDungeon(1);
  p.elapsedSecond = 20 * PlayerData::SECOND_OF_DAY;
  EXPECT_EQ(RunAt("End"), (Events{"input off", "ending"}));
  EXPECT_EQ(items.ListItem(), (std::vector<int>{1, 2})) << "the life orbs go";
  EXPECT_EQ(p.elapsedSecond, PlayerData::FirstDayMorningSecond);
  EXPECT_EQ(p.currentTownPlace, "Viruz");
  EXPECT_TRUE(DungeonManager::GetInstance().ListCleared().empty());
  PrefsStore::Reopen();
  EXPECT_EQ(PrefsStore::GetString("Story.PlayerData.currentTownPlace"), "Viruz");
}

}  // namespace

// A scripted battle stores its return label as the town place (saved: a game closed in the fight comes
// back to it) and resets the win; malformed targets are logged with the whole row and the script goes on.
TEST_F(TownServicesTest, AScriptedBattleStoresItsReturnOrLogsAMalformedTarget) {
  const auto load = [this](const std::string& target) {
    Load({R("Fight", "battle_start", target, "After", "sparring"), R("", "text", "TOWN_VIRUZ_OTHER"), R("", "selection"),
          R("After", "text", "TOWN_BAR__OTHER"), R("", "selection")});
  };
  // In turn: a second part that is no number, one part, three parts, nothing, an empty first part,
  // and the wrong separator. Exactly two whole numbers with a comma between them are accepted.
  for (const char* target : {"3,abc", "3", "1,2,3", "", ",2", "1;2"}) {
    SCOPED_TRACE(target);
    load(target);
    // Set to a win beforehand, so that the 0 below proves the reset, which happens even when the
    // target is malformed.
    PlayerData::GetInstance().SetValue("_isBattleWin", 1);
    LogCapture log;
    EXPECT_EQ(RunAt("Fight"), (Events{Text("TOWN_VIRUZ_OTHER"), "choose"}));
    EXPECT_TRUE(log.HasError(std::string("シナリオエラー：Fight CMD:battle_start Data:") + target + " Data2:After //sparring"));
    EXPECT_EQ(PlayerData::GetInstance().GetValue("_isBattleWin"), 0);
  }

  load("1,2");
  PlayerData::GetInstance().SetValue("_isBattleWin", 1);
  EXPECT_EQ(RunAt("Fight"), (Events{"battle 1 2"}));
  EXPECT_EQ(PlayerData::GetInstance().GetValue("_isBattleWin"), 0);
  EXPECT_EQ(PlayerData::GetInstance().currentTownPlace, "After");
  EXPECT_EQ(manager->backScenarioIdForDialog, *script->FindLabel("After"));
  // A new instance loaded from the store shows that the return label was saved and not just set in
  // memory.
  PlayerData::ResetInstance();
  PlayerData::GetInstance().Load();
  EXPECT_EQ(PlayerData::GetInstance().currentTownPlace, "After");

  // A battle the screen cannot start goes on at the label, as after a fight not won.
  load("1,2");
  host.battleStarts = false;
  EXPECT_EQ(RunAt("Fight"), (Events{"battle 1 2", Text("TOWN_BAR__OTHER"), "choose"}));
}
