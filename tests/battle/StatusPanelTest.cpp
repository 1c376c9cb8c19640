/*
 * Runs the status window in a small scene and checks what a player would see and press. SetUp
 * installs the battle parts and loads the scene with the window hidden; a test then changes
 * PlayerData, calls Show, taps parts by name and reads their texts, colours and visibility. Fields
 * of the player written directly reach an open window only after UpdateStatus, while calls such as
 * AddGold refresh it themselves. Taps go through the input dispatcher and are followed by a frame.
 */
#include <gtest/gtest.h>

#include "EquipFixture.h"
#include "LogCapture.h"
#include "engine/BehaviourRegistry.h"
#include "engine/InputDispatcher.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/battle/BattleSetup.h"
#include "game/battle/PlayerStatusPanel.h"
#include "game/presentation/SoundManager.h"

namespace {

// The status window in a bare scene over the fixture tables, pressed as a finger would.
class StatusPanelTest : public EquipFixture {
 protected:
  // The order matters: the text resolver and the language must be in place before LoadScene,
  // because the scene function instantiates the layout whose texts are looked up. The scene must
  // also be registered before it is loaded by name.
  void SetUp() override {
    EquipFixture::SetUp();
    SoundManager::DeleteInstance();
    BattleSetup::Install();
    // A key that the string table doesn't know gives no value rather than an empty text, so the
    // loader can tell the two apart.
    engine::LayoutLoader::SetTextResolver([](std::string_view key) -> std::optional<std::string> {
      const auto str = StringData::FindStr(key);
      return str ? std::optional<std::string>(StringData::Get(*str)) : std::nullopt;
    });
    engine::SceneManager::Get().Register("StatusPanelTest", [](engine::Scene& scene) {
      engine::Node& canvas = scene.Root().CreateChild("Canvas");
      canvas.rect = engine::RectTransform::Stretch();
      engine::Node* window = engine::LayoutLoader::Instantiate(PlayerStatusPanel::kLayout, canvas);
      // A failed assertion leaves only this scene function, not SetUp, so the tests still check
      // the panel returned by Show.
      ASSERT_NE(window, nullptr);
      window->SetActive(false);  // as the town holds it until its button is pressed
    });
    StringData::SetLanguage(StringData::Lang::English);
    engine::SceneManager::Get().LoadScene("StatusPanelTest");
    Step();
  }
  // The scene goes first, while the data of the fixture beneath it still exists, and the base
  // class is torn down last.
  void TearDown() override {
    engine::SceneManager::Get().Unload();
    SoundManager::DeleteInstance();
    EquipFixture::TearDown();
  }
  static void Step() { engine::SceneManager::Get().Step(1.0 / 60.0); }
  // The town's button shows the window; its first frame follows.
  static PlayerStatusPanel* Show() {
    PlayerStatusPanel* panel = PlayerStatusPanel::GetInstance();
    // A missing panel is passed on as null, so a test can stop on it with its own assertion.
    if (panel != nullptr) panel->GetNode().SetActive(true);
    Step();
    return panel;
  }
  static engine::Scene& SceneNow() { return *engine::SceneManager::Get().Current(); }
  // Presses and releases at the centre of the part's rectangle on the screen, so the dispatcher
  // decides what is hit. A part that isn't found ends only this function and marks the test as
  // failed.
  static void Tap(const char* path) {
    engine::Node* node = PlayerStatusPanel::GetInstance()->GetNode().Find(path);
    ASSERT_NE(node, nullptr) << path;
    const engine::Vec2 at = node->WorldRect().Center();
    engine::InputDispatcher::Get().PointerDown(SceneNow(), at);
    engine::InputDispatcher::Get().PointerUp(SceneNow(), at);
    Step();
  }
  // Takes a name or a path such as "CellPhysicalAtk/Text". The first name is searched for under
  // the window and the rest is followed from there, because names like Text occur in many cells.
  // Without a slash the whole text is the first name; a missing first part gives null.
  static engine::Node* Part(const char* name) {
    engine::Node& root = PlayerStatusPanel::GetInstance()->GetNode();
    const std::string_view text(name);
    const auto slash = text.find('/');
    engine::Node* first = root.Find(text.substr(0, slash));
    return slash == std::string_view::npos || first == nullptr ? first : first->FindPath(text.substr(slash + 1));
  }
  // The marker makes a missing part or label show up as a failed comparison instead of a crash.
  static std::string Text(const char* name) {
    engine::Node* node = Part(name);
    return node != nullptr && node->label ? node->label->text : "<none>";
  }
  // A part inside a hidden parent counts as hidden. So does a part that doesn't exist, so a
  // misspelt name would satisfy an expectation of false.
  static bool Shown(const char* name) {
    engine::Node* node = Part(name);
    return node != nullptr && node->IsActiveInHierarchy();
  }
  // Part must find the button here, as the result is used without a check.
  static bool RaiseEnabled() { return Part("ButtonRaise")->button->interactable; }
};

TEST_F(StatusPanelTest, TheRaiseButtonFollowsTheCursorAndNeverSpendsOnACappedParameter) {
  PlayerData& player = PlayerData::GetInstance();
  player.playerGp = 10;
  player.playerStr = 99;
  ASSERT_NE(Show(), nullptr);
  Tap("TabGrowth");
  Step();
  EXPECT_TRUE(Shown("PageGrowth"));
  EXPECT_FALSE(Shown("PageStatus"));
  EXPECT_TRUE(RaiseEnabled()) << "the cursor starts on VIT (10, cost 3)";

  Tap("Param1");  // STR, at 99
  EXPECT_EQ(PlayerStatusPanel::GetInstance()->cursorIndex, 1);
  EXPECT_FALSE(RaiseEnabled()) << "the button follows the cursor at once";
  // Calls the handler directly, past the disabled button, to show that the refusal doesn't rest on
  // the button alone.
  PlayerStatusPanel::GetInstance()->OnClickRButton();
  EXPECT_EQ(player.playerGp, 10) << "nothing is spent";
  EXPECT_EQ(player.playerStr, 99);

  // Five steps from index 1: 2, 3, 4, 5 and then round to 0.
  Tap("ButtonNext");  // DEX
  Tap("ButtonNext");  // INT
  Tap("ButtonNext");  // CHM, cost 0
  Tap("ButtonNext");  // AGI
  Tap("ButtonNext");
  EXPECT_EQ(PlayerStatusPanel::GetInstance()->cursorIndex, 0) << "from AGI back to VIT";
  // VIT goes from 10 to 11 for 3 of the 10 points, and the maximum HP follows at 10 per point of
  // VIT.
  Tap("ButtonRaise");
  EXPECT_EQ(player.playerVit, 11);
  EXPECT_EQ(player.playerGp, 7);
  EXPECT_EQ(Text("Param0/Text"), "11") << "the window shows the raise";
  EXPECT_EQ(Text("TextGp"), "7");
  // Only the part from the slash on is compared, which leaves the current HP out of this check.
  EXPECT_EQ(Text("TextHp").substr(Text("TextHp").find('/')), "/ 110");

  LogCapture log;
  // The valid indices end at 5. A bad one is logged and the cursor stays where it was.
  PlayerStatusPanel::GetInstance()->MoveCursorParam(6);
  EXPECT_TRUE(log.HasError("MoveCursorParam: invalid index = 6"));
  EXPECT_EQ(PlayerStatusPanel::GetInstance()->cursorIndex, 0);
}

TEST_F(StatusPanelTest, TheStatusPageShowsTheDerivedNumbersAndTheirArrows) {
  PlayerData& player = PlayerData::GetInstance();
  player.playerVit = 2;  // allowance 12: the 12.7 carried is too much
  LoadLists(Slots({{EquipType::Weapon, "107"}, {EquipType::Shield, "110"}, {EquipType::Accessory1, "132"},
                   {EquipType::Armor, "121"}, {EquipType::Mantle, "124"}}),
            "");
  Show();
  // Fire rod (Atk 1, Mag 12), shield, pendant (Atk 2, INT +2), armour, fire mantle: 12.7 carried.
  EXPECT_TRUE(Shown("Overweight"));
  EXPECT_FALSE(Shown("TextNoStatus"));
  EXPECT_EQ(Text("CellPhysicalAtk/Text"), "9") << "0.7 x (3 + 10) = 9.1";
  // The equipment's share is shown before the overweight cut: 3, not 0.7 x 3.
  EXPECT_EQ(Text("CellPhysicalAtk/Equip"), "(3)");
  // The arrow compares the result with the value before the factors: 9.1 is below 13.
  EXPECT_TRUE(Shown("CellPhysicalAtk/Down"));
  EXPECT_FALSE(Shown("CellPhysicalAtk/Up"));
  EXPECT_TRUE(Shown("CellMagicalAtk/Down")) << "0.7 x (12 + 8) = 14 below 20";
  EXPECT_EQ(Text("CellMagicalAtk/Text"), "14");
  EXPECT_EQ(Text("CellWeight/Text"), "12.7 / 12");
  // AGI 8 is less than the 12.7 carried, so no evasion is left.
  EXPECT_EQ(Text("CellEvasion/Text"), "0.0");
  EXPECT_TRUE(Shown("CellAttribute"));
  EXPECT_EQ(Text("CellAttribute/Text"), "1.6") << "the fire rod and the fire mantle: 1.3 + 0.3";
  EXPECT_EQ(Text("Param3/Text"), "8") << "INT with the pendant";

  player.playerVit = 10;
  player.isPoison = true;
  player.SetCurse(true);
  // The fields above were written directly, so the window has to be told. With VIT 10 the
  // allowance is 20 and the same load is no longer too heavy.
  PlayerStatus::GetInstance().UpdateStatus();
  EXPECT_FALSE(Shown("Overweight"));
  EXPECT_TRUE(Shown("StatusPoison"));
  EXPECT_TRUE(Shown("StatusCurse"));
  // The chip carries the turns left, which start at 20 when the curse is set.
  EXPECT_EQ(Text("StatusCurse/Text"), "Curse 20");
  EXPECT_FALSE(Shown("StatusStone"));
  EXPECT_FALSE(Shown("CellPhysicalAtk/Down"));
  EXPECT_GT(Part("StatusCurse")->rect.position.x, Part("StatusPoison")->rect.position.x) << "side by side";

  LoadLists(Slots({}), "");
  player.isPoison = false;
  player.SetCurse(false);
  PlayerStatus::GetInstance().UpdateStatus();
  EXPECT_FALSE(Shown("CellAttribute")) << "no weapon, no element";
  EXPECT_TRUE(Shown("TextNoStatus"));
}

TEST_F(StatusPanelTest, BoostsShowInBattleOnly) {
  PlayerData& player = PlayerData::GetInstance();
  player.skillUpPercentAtk = 0.5f;
  // Cut to a whole 12 both on the chip and in the shown INT.
  player.skillUpPercentMagic = 12.9f;
  player.skillUpPercentAvoid = 0.1f;
  Show();
  EXPECT_FALSE(Shown("BoostAtk"));
  bool inBattle = true;
  PlayerStatus::Subsystems().isInBattle = [&inBattle] { return inBattle; };
  // Changing the hook refreshes nothing by itself.
  PlayerStatus::GetInstance().UpdateStatus();
  EXPECT_TRUE(Shown("BoostAtk"));
  EXPECT_EQ(Text("BoostAtk/Text"), "ATK 50%");
  EXPECT_EQ(Text("BoostMag/Text"), "MAG +12");
  EXPECT_EQ(Text("BoostAvoid/Text"), "EVA 10%") << "the evasion boost reads as evasion, not agility";
  EXPECT_FALSE(Shown("BoostDef")) << "a boost of 0 shows nothing";
  EXPECT_EQ(Text("Param3/Text"), "18") << "INT 6 + 12 in battle";
  EXPECT_EQ(Part("Param3/Text")->label->color.g, 1.0f);
  EXPECT_EQ(Part("Param3/Text")->label->color.r, 0.0f) << "in the boost colour";
}

TEST_F(StatusPanelTest, ATapOnABadStatusExplainsItWithThePlayersCounters) {
  PlayerData& player = PlayerData::GetInstance();
  player.isBleed = true, player.countBleed = 7;
  player.SetStone(true);
  // Written after SetStone, so that the 4 stands whatever count that call begins with.
  player.countStone = 4;
  Show();
  EXPECT_FALSE(Shown("StatusHelp"));
  Tap("StatusBleed");
  ASSERT_TRUE(Shown("StatusHelp"));
  EXPECT_EQ(Text("StatusHelp/Icon/Text"), "Bleeding") << "the help wears the chip it explains";
  // Chip and help are compared with each other, so the test holds for any chip colour.
  EXPECT_EQ(Part("StatusHelp/Icon")->image->color, Part("StatusBleed")->image->color);
  EXPECT_EQ(Text("StatusHelp/Text"),
            "Bleeding: 7 turns left. For 10 turns you lose 10% of your HP with every step and turn.");
  Tap("StatusStone");
  EXPECT_EQ(Text("StatusHelp/Icon/Text"), "Stone 4") << "another chip changes the help";
  EXPECT_EQ(Text("StatusHelp/Text"),
            "Petrification: advances 1 stage in 4 turns (every 10 turns). Cards turn to stone; when all are stone you "
            "die.");
  Tap("StatusStone");
  EXPECT_FALSE(Shown("StatusHelp")) << "the same chip again closes it";
  Tap("StatusBleed");
  Tap("StatusHelp");
  EXPECT_FALSE(Shown("StatusHelp")) << "and so does a tap on the help";

  // The help is opened again because the tap before closed it; the counter then changes under an
  // open help.
  Tap("StatusBleed");
  player.countBleed = 6;
  PlayerStatus::GetInstance().UpdateStatus();
  // The first 23 characters are the sentence with the counter.
  EXPECT_EQ(Text("StatusHelp/Text").substr(0, 23), "Bleeding: 6 turns left.") << "the help follows the counter";
  player.SetBleed(false);
  PlayerStatus::GetInstance().UpdateStatus();
  EXPECT_FALSE(Shown("StatusHelp")) << "a cured status takes its help away";

  using Help = BadStatusHelpController::Type;
  EXPECT_EQ(BadStatusHelpController::HelpText(Help::Poison),
            "Poison: you lose 5% of your HP with every step and turn until cured.");
  EXPECT_EQ(BadStatusHelpController::HelpText(Help::Paralysis), "Paralysis: each turn there is a 20% chance you cannot act.");
  // The help text reads the counter straight from the player, so no refresh is needed before the
  // next call.
  player.countCurse = 12;
  EXPECT_EQ(BadStatusHelpController::HelpText(Help::Curse), "Curse: you die in 12 turns (a curse lasts 20 turns).");
  EXPECT_EQ(BadStatusHelpController::HelpText(Help::Confuse), "") << "confusion has no help";
}

TEST_F(StatusPanelTest, AZeroMaximumDrawsAnEmptyGaugeAndTheDyingTintFollowsTheHp) {
  PlayerData& player = PlayerData::GetInstance();
  Show();
  // Taken at full HP, before the tint, to compare with once the HP is back above the threshold.
  const engine::Color calm = Part("Window")->image->color;
  player.playerHp = 30;  // of 100: trunc(30.0)
  PlayerStatus::GetInstance().UpdateStatus();
  EXPECT_EQ(Part("Window")->image->color.g, 0.0f) << "the dying tint";
  EXPECT_EQ(Part("TextHp")->label->color.r, 1.0f);
  player.playerHp = 31;
  PlayerStatus::GetInstance().UpdateStatus();
  EXPECT_EQ(Part("Window")->image->color.g, calm.g);

  // No VIT means a maximum of 0, where HP divided by maximum has no value; the gauge must still
  // get a plain 0.
  player.playerVit = 0;
  player.playerHp = 0;
  PlayerStatus::GetInstance().UpdateStatus();
  EXPECT_EQ(Text("TextHp"), "0 / 0");
  EXPECT_EQ(Part("HpGauge")->image->fillAmount, 0.0f);
}

TEST_F(StatusPanelTest, AHiddenWindowShowsTheLatestNumbersWhenShownAgain) {
  PlayerStatusPanel* panel = Show();
  EXPECT_EQ(Text("TextCoin"), "300 G");
  panel->GetNode().SetActive(false);
  Step();
  PlayerData::GetInstance().AddGold(5);  // refreshes the hidden window too
  EXPECT_EQ(Text("TextCoin"), "305 G");
  // The window still holds the 305 at this point, so the 999 below can only come from being shown
  // again.
  PlayerData::GetInstance().coinCount = 999;  // a change that refreshes nothing
  Show();
  EXPECT_EQ(Text("TextCoin"), "999 G");
}

}  // namespace
