/*
 * Taps on dialogs and on the bottom button bar, checking which node takes a press and what answer
 * comes back. A dialog calls its callback during the press, with its id and result, but its node
 * stays until the next step; the tests therefore check answers before stepping and removal after
 * it. A tap lands on a place on the screen, so the topmost node there receives it, whichever node
 * was named. The bar tests load the UIManager layout and look at its cover, its input blocker and
 * its delayed calls.
 */
#include <vector>

#include "PresentationFixture.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/DialogYesNo.h"
#include "game/presentation/SaveFailureNotice.h"

#include <algorithm>
#include "game/presentation/UIManager.h"

namespace {

class DialogTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    Load();
  }
  struct Answer {
    int dialogId;
    int result;
  };
  // The callback writes into the fixture's list, which outlives the dialogs, so answers can be
  // read after a dialog has gone.
  DialogYesNo::Callback Record() {
    return [this](int id, DialogYesNo::Result r) { answers.push_back({id, static_cast<int>(r)}); };
  }
  // Searches below one dialog's node, which keeps stacked dialogs apart although their parts have
  // the same names.
  engine::Node* Part(DialogBase* dialog, const char* name) { return dialog->GetNode().Find(name); }
  std::vector<Answer> answers;
};

TEST_F(DialogTest, ButtonsAnswerWithTheirResultAndTheBackdropWithCancel) {
  const std::pair<const char*, DialogYesNo::Result> cases[] = {{"ButtonYes", DialogYesNo::Result::ButtonYes},
                                                               {"ButtonNo", DialogYesNo::Result::ButtonNo},
                                                               {"BackgroundTop", DialogYesNo::Result::Cancel}};
  for (const auto& [part, result] : cases) {
    SCOPED_TRACE(part);
    // The cases share one fixture, so an answer or a sound left from the previous case would spoil
    // the counts and checks below.
    answers.clear();
    audio->calls.clear();
    DialogYesNo* dialog = DialogYesNo::Show(7, nullptr, "Leave the dungeon?", "Leave", "Stay", Record());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetNode().Parent(), canvas) << "no parent: under the scene's Canvas";
    EXPECT_EQ(Part(dialog, "TextMessage")->label->text, "Leave the dungeon?");
    EXPECT_EQ(Part(dialog, "TextButtonYes")->label->text, "Leave");
    Tap(*Part(dialog, part));
    // No step has run yet: the answer comes with the press itself.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].dialogId, 7);
    EXPECT_EQ(answers[0].result, static_cast<int>(result));
    EXPECT_TRUE(Played("effect Sounds/SE/ButtonPush"));
    Step(kFrame);
    EXPECT_EQ(canvas->Find("DialogYesNo"), nullptr) << "answered dialogs go";
  }
}

TEST_F(DialogTest, APressOnTheWindowOutsideTheButtonsDoesNothing) {
  DialogYesNo* dialog = DialogYesNo::Show(1, nullptr, "Buy it?", "Buy", "No", Record());
  // The message lies on the window, in front of the backdrop, so the tap must not pass through and
  // count as Cancel.
  Tap(*Part(dialog, "TextMessage"));
  Step(kFrame);
  EXPECT_TRUE(answers.empty());
  EXPECT_NE(canvas->Find("DialogYesNo"), nullptr);
}

TEST_F(DialogTest, StackedDialogsAnswerTopFirstAndLeaveTheOther) {
  DialogYesNo* first = DialogYesNo::Show(1, nullptr, "First?", "Yes", "No", Record());
  DialogYesNo* second = DialogYesNo::Show(2, nullptr, "Second?", "Yes", "No", Record());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // A press where both have a button reaches the top one only.
  Tap(*Part(first, "ButtonNo"));
  Step(kFrame);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].dialogId, 2);
  EXPECT_EQ(answers[0].result, static_cast<int>(DialogYesNo::Result::ButtonNo));
  EXPECT_NE(canvas->Find("DialogYesNo"), nullptr);
  // The same kind of tap now reaches the first dialog, since the step has removed the one above
  // it.
  Tap(*Part(first, "ButtonYes"));
  Step(kFrame);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].dialogId, 1);
  EXPECT_EQ(answers[1].result, static_cast<int>(DialogYesNo::Result::ButtonYes));
  EXPECT_EQ(canvas->Find("DialogYesNo"), nullptr);
}

TEST_F(DialogTest, TheFirstAnswerWinsWithinOneFrame) {
  int calls = 0;
  DialogOk* dialog = DialogOk::Show(3, nullptr, "The bag is full.", "Close",
                                    [&](int, DialogOk::Result) { ++calls; });
  ASSERT_NE(dialog, nullptr);
  engine::Node* ok = Part(dialog, "ButtonOk");
  engine::Node* backdrop = Part(dialog, "BackgroundTop");
  // The removal waits for the end of the frame, so more presses can reach the same dialog (keys, a
  // second finger): only the first one answers.
  auto pressOk = ok->button->onClick;
  auto pressBackdrop = canvas->Find("DialogOk")->FindChild("Background")->button->onClick;
  Tap(*ok);
  pressOk();
  pressBackdrop();
  EXPECT_EQ(calls, 1);
  // The node still exists here because no step has run; even a real tap on the backdrop adds no
  // second answer.
  Tap(*backdrop);
  EXPECT_EQ(calls, 1);
  Step(kFrame);
  EXPECT_EQ(canvas->Find("DialogOk"), nullptr);
}

// The answered dialog goes at the end of the frame; until then it still covers what lies under it, so a
// second press in the same frame never reaches the screen behind.
TEST_F(DialogTest, APressInTheFrameOfTheAnswerStaysOnTheClosingDialog) {
  engine::Node& under = canvas->CreateChild("Under");
  // Fills the canvas and is created before the dialog, so it lies below it and would take any
  // press the dialog let through.
  under.rect = engine::RectTransform::Stretch();
  int pressed = 0;
  under.AddButton().onClick = [&] { ++pressed; };
  DialogYesNo* dialog = DialogYesNo::Show(1, nullptr, "Sell it?", "Sell", "Keep", Record());
  engine::Node& yes = *Part(dialog, "ButtonYes");
  Tap(yes);
  ASSERT_EQ(answers.size(), 1u);
  Tap(yes);  // the same place, the same frame: the dialog's backdrop still lies over "Under"
  Tap(*Part(dialog, "TextMessage"));
  EXPECT_EQ(pressed, 0);
  EXPECT_EQ(answers.size(), 1u);
  Step(kFrame);
  // The step has removed the dialog, so the same screen area belongs to the node below again.
  Tap(under);
  EXPECT_EQ(pressed, 1) << "the next frame the screen behind takes presses again";
}

// Progress that cannot be saved is told once per run, in the player's language, and the game goes on.
TEST_F(DialogTest, ASaveThatCannotBeWrittenIsToldOncePerRun) {
  // The notice remembers that it has been shown. Clearing that first keeps an earlier report from
  // silencing this one, and clearing it at the end does the same for tests that follow.
  SaveFailureNotice::Forget();
  PrefsStore::WriteFailure failure;
  failure.kind = PrefsStore::WriteFailure::Kind::Full;
  failure.folder = "/home/player/.local/share/morvantis";
  StringData::SetLanguage(StringData::Lang::English);
  SaveFailureNotice::Report(failure);
  // The same failure again must not open a second dialog.
  SaveFailureNotice::Report(failure);
  Step(kFrame);
  // Find returns a single node and could not show a duplicate, so the whole scene is collected and
  // the dialogs are counted by name.
  std::vector<engine::Node*> all;
  SceneNow().Root().CollectDrawOrder(all);
  const auto dialogs = std::count_if(all.begin(), all.end(), [](engine::Node* n) { return n->Name() == "DialogOk"; });
  EXPECT_EQ(dialogs, 1);
  engine::Node* message = canvas->Find("DialogOk")->Find("TextMessage");
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->label->text,
            "Progress cannot be saved: the disk is full (/home/player/.local/share/morvantis). Nothing will be saved "
            "until there is room.");
  StringData::SetLanguage(StringData::Lang::Japanese);
  // Text builds the words anew in the language set at the time of the call, so it can be checked
  // without opening another dialog.
  EXPECT_NE(SaveFailureNotice::Text(failure).find("ディスクがいっぱい"), std::string::npos);
  SaveFailureNotice::Forget();
}

TEST_F(DialogTest, ACallbackRunsWhileItsDialogExistsAndMayOpenANewOne) {
  DialogOk* again = nullptr;
  DialogOk::Show(1, nullptr, "One", "OK", [&](int, DialogOk::Result) {
    // The answered dialog is still on the canvas while its callback runs, so for a moment there
    // are two nodes with this name.
    EXPECT_NE(canvas->Find("DialogOk"), nullptr);
    again = DialogOk::Show(2, nullptr, "Two", "OK", {});
  });
  Tap(*canvas->Find("ButtonOk"));
  Step(kFrame);
  ASSERT_NE(again, nullptr);
  // Old and new dialog share a name, so the address is compared to prove that the one left is the
  // new one.
  EXPECT_EQ(canvas->Find("DialogOk"), &again->GetNode());
  EXPECT_EQ(again->GetNode().Find("TextMessage")->label->text, "Two");
}

TEST_F(DialogTest, DefaultCaptionsComeFromTheTextTable) {
  DialogYesNo* yesNo = DialogYesNo::Show(1, nullptr, "Sure?", Record());
  DialogOk* ok = DialogOk::Show(2, nullptr, "Done.", {});
  // Compared with the text table instead of fixed words, so the test holds in whichever language
  // is set.
  EXPECT_EQ(Part(yesNo, "TextButtonYes")->label->text, StringData::Get(Str::YND_BUTTON_YES));
  EXPECT_EQ(Part(yesNo, "TextButtonNo")->label->text, StringData::Get(Str::YND_BUTTON_NO));
  EXPECT_EQ(Part(ok, "TextButtonOk")->label->text, StringData::Get(Str::DLGOK_OK));
}

class BottomBarTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    // Has to be set before Load, which uses it to fill the canvas; without it there would be no
    // UIManager to fetch below.
    build = [](engine::Node& c) { engine::LayoutLoader::Instantiate("Prefabs/UI/UIManager", c); };
    Load();
    ui = UIManager::GetInstance();
    ASSERT_NE(ui, nullptr);
  }
  // The order is item, equip, dungeon, status, option, and the expected lists below rely on it.
  std::vector<bool> Pressable() {
    return {ui->buttonItem->IsPressable(), ui->buttonEquip->IsPressable(), ui->buttonDungeon->IsPressable(),
            ui->buttonStatus->IsPressable(), ui->buttonOption->IsPressable()};
  }
  bool CoverShown() { return ui->lockBottomButtonObject->IsActiveSelf(); }
  UIManager* ui = nullptr;
};

TEST_F(BottomBarTest, CoverAndPressability) {
  const std::vector<bool> none(5, false), all(5, true);
  ui->EnableBottomButton(true);
  // Takes the press from all five buttons but leaves the cover alone; the two are separate states.
  ui->SetEnableBottomButton(false, false, false, false, false);
  EXPECT_FALSE(CoverShown()) << "no pressable button leaves the cover as it was";
  EXPECT_EQ(Pressable(), none);
  ui->DisableBottomButton();
  // Allowing a single button also lifts the cover that the line before put up, as that button
  // could not be reached otherwise.
  ui->SetEnableBottomItemOnly();
  EXPECT_FALSE(CoverShown());
  EXPECT_EQ(Pressable(), (std::vector<bool>{true, false, false, false, false}));
  ui->SetEnableBottomEquipOnly();
  EXPECT_EQ(Pressable(), (std::vector<bool>{false, true, false, false, false}));
  ui->EnableBottomButton(false);
  // Starts from a bar where only equip is pressable, and has to bring back all five buttons and
  // leave no cover.
  ui->ResetEnableBottomBottun();
  EXPECT_FALSE(CoverShown());
  EXPECT_EQ(Pressable(), all);
  ui->DisableBottomButton();
  EXPECT_TRUE(CoverShown());
}

TEST_F(BottomBarTest, TheCoverAndTheBlockerSwallowPresses) {
  int pressed = 0;
  // Replaces the button's own action, so a tap is counted and opens nothing.
  ui->buttonItem->button->onClick = [&] { ++pressed; };
  Tap(*ui->buttonItem);
  EXPECT_EQ(pressed, 1);
  ui->DisableBottomButton();
  Tap(*ui->buttonItem);
  EXPECT_EQ(pressed, 1);
  // The cover is lifted first, so that the next swallowed tap can be put down to the blocker
  // alone.
  ui->EnableBottomButton(true);
  ui->EnableInput(false);  // the same as DisableInput
  EXPECT_TRUE(ui->panelInputDisable->IsActiveSelf());
  Tap(*ui->buttonItem);
  EXPECT_EQ(pressed, 1);
  ui->EnableInput(true);
  Tap(*ui->buttonItem);
  EXPECT_EQ(pressed, 2);
}

TEST_F(BottomBarTest, DelayFuncRunsAfterItsIntervalAndNotAfterItsSceneIsGone) {
  int ran = 0;
  ui->DelayFunc(0.5f, [&] { ++ran; });
  Step(0.49);
  EXPECT_EQ(ran, 0);
  // 0.49 + 0.02 = 0.51, just past the interval of 0.5.
  Step(0.02);
  EXPECT_EQ(ran, 1);
  ui->DelayFunc(0.5f, [&] { ++ran; });
  engine::SceneManager::Get().Register("Empty", [](engine::Scene&) {});
  // The second call is still waiting when its scene is replaced. The next step is long enough for
  // it to fall due, so an unchanged count shows that it went with the scene.
  engine::SceneManager::Get().LoadScene("Empty");
  Step(1.0);
  EXPECT_EQ(ran, 1);
  // The instance pointer is cleared as well, so code that runs in a scene without the bar gets
  // null.
  EXPECT_EQ(UIManager::GetInstance(), nullptr);
}

}  // namespace
