/*
 * Shows the enterable dungeons page by page and sends the player into the one pressed. OpenWindow
 * binds the nodes, resets the captions and tabs, reads the list afresh and shows its first page
 * before the window becomes visible. The page buttons change only currentPage and redraw; a stage
 * button turns its number and the page into an index of listDungeonData. Entering a dungeon goes
 * back through the TownManager handed to OpenWindow, and the quest tab through the openQuestList
 * hook.
 */
#include "game/town/StageSelectWindowController.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Node.h"
#include "game/core/Const.h"
#include "game/core/Lib.h"
#include "game/core/StringData.h"
#include "game/dungeon/DungeonController.h"
#include "game/dungeon/DungeonLinks.h"
#include "game/dungeon/DungeonManager.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/SoundManager.h"
#include "game/town/TownManager.h"

namespace {

void SetText(engine::Node* node, const std::string& text) {
  if (node != nullptr && node->label) node->label->text = text;
}

// The chosen tab sits on the gold plate, whose caption is dark.
constexpr engine::Color kChosenTabCaption{0.165f, 0.114f, 0.039f, 1.0f};

void SetClick(engine::Node* node, std::function<void()> action) {
  if (node != nullptr && node->button) node->button->onClick = std::move(action);
}

}  // namespace

// Rounds up to whole pages: 8 dungeons give 1 + 0 = 1, 9 give 1 + 1 = 2, 17 give 2 + 1 = 3. The
// early return makes an empty list one page too, which keeps the page clamps valid.
int StageSelectWindowController::MaxPage(int count) {
  if (count < MAX_VIEW_DUNGEON) return 1;
  return count / MAX_VIEW_DUNGEON + (count % MAX_VIEW_DUNGEON > 0 ? 1 : 0);
}

// Start and OpenWindow both call this, as either may come first; the flag keeps the lookup to one
// run.
void StageSelectWindowController::Bind() {
  if (bound_) return;
  bound_ = true;
  engine::Node& root = GetNode();
  textTitle = root.Find("TextTitle");
  textPage = root.Find("TextPage");
  buttonPageL = root.Find("ButtonPageL");
  buttonPageR = root.Find("ButtonPageR");
  textButtonDungeon = root.Find("TextButtonDungeon");
  textButtonQuest = root.Find("TextButtonQuest");
  listButton.clear();
  for (int i = 1; i <= MAX_VIEW_DUNGEON; ++i) {
    engine::Node* button = root.Find("ButtonStage" + std::to_string(i));
    // Stops at the first gap, so position i in listButton is always the button numbered i + 1.
    if (button == nullptr) break;
    listButton.push_back(button);
    SetClick(button, [this, i] { OnClickDungeon(i); });
  }
  SetClick(buttonPageL, [this] { OnClickPageL(); });
  SetClick(buttonPageR, [this] { OnClickPageR(); });
  // Only the caption is found by name; the pressable tab is its parent.
  if (textButtonQuest != nullptr) SetClick(textButtonQuest->Parent(), [this] { OnClickQuestList(); });
  if (textButtonDungeon != nullptr) SetClick(textButtonDungeon->Parent(), [this] {
    // Played here and not in OnClickDungeonList, which makes no sound of its own, unlike
    // OnClickQuestList.
    SoundManager::PlayButtonSE();
    OnClickDungeonList();
  });
}

void StageSelectWindowController::Start() { Bind(); }

bool StageSelectWindowController::IsOpen() const { return GetNode().IsActiveSelf(); }

void StageSelectWindowController::OpenWindow(TownManager* town) {
  Bind();
  townManager = town;
  InitButton();
  InitDungeonList();
  GetNode().SetActive(true);
}

void StageSelectWindowController::CloseWindow() { GetNode().SetActive(false); }

void StageSelectWindowController::InitButton() {
  SetText(textTitle, StringData::Get(Str::SSC_TITLE));
  SetText(textButtonDungeon, StringData::Get(Str::SSC_BUTTON_DUNGEON));
  SetText(textButtonQuest, StringData::Get(Str::SSC_BUTTON_QUEST));
  // The dungeon tab is the one shown: it looks chosen (a greyed tab would read as out of reach), and
  // pressing it only shows the list again.
  if (engine::Node* tab = textButtonDungeon != nullptr ? textButtonDungeon->Parent() : nullptr) {
    Lib::SetButtonEnable(tab, true);
    if (textButtonDungeon->label) textButtonDungeon->label->color = kChosenTabCaption;
  }
  // The hook is read at this moment, so it has to be set before OpenWindow for the tab to be
  // pressable.
  if (textButtonQuest != nullptr) Lib::SetButtonEnable(textButtonQuest->Parent(), static_cast<bool>(openQuestList));
}

void StageSelectWindowController::InitDungeonList() {
  listDungeonData = DungeonManager::GetInstance().GetDungeonList();
  currentPage = 0;
  maxPage = MaxPage(static_cast<int>(listDungeonData.size()));
  UpdatePageInfo();
}

void StageSelectWindowController::UpdatePageInfo() {
  for (std::size_t i = 0; i < listButton.size() && i < static_cast<std::size_t>(MAX_VIEW_DUNGEON); ++i) {
    // On the second page (currentPage 1) the third button gives 2 + 1 * 8 = 10, the eleventh
    // dungeon.
    const std::size_t index = static_cast<std::size_t>(GetDungeonIndex(static_cast<int>(i)));
    engine::Node* button = listButton[i];
    if (index < listDungeonData.size()) {
      SetButtonInfo(button, *listDungeonData[index]);
      button->SetActive(true);
    } else {
      // Leftover buttons of a short last page are hidden: with 9 dungeons the second page shows
      // one button and hides seven.
      button->SetActive(false);
    }
  }
  // Each arrow goes away at its end of the list, and a single page shows neither.
  if (buttonPageL != nullptr) buttonPageL->SetActive(currentPage > 0 && maxPage > 1);
  if (buttonPageR != nullptr) buttonPageR->SetActive(currentPage < maxPage - 1);
  SetText(textPage, TextFormat::Apply("{0}/{1}", {std::to_string(currentPage + 1), std::to_string(maxPage)}));
}

void StageSelectWindowController::SetButtonInfo(engine::Node* button, const DungeonParam& dungeonData) {
  if (button == nullptr) return;
  SetText(button->Find(TEXT_NAME), dungeonData.Name());
  const std::string level =
      DungeonManager::GetInstance().IsCleared(dungeonData.Id)
          ? StringData::Get(Str::STAGE_CLEAR)
          : TextFormat::Apply("{0} {1}", {StringData::Get(Str::QWC_QUEST_LV), std::to_string(dungeonData.Level)});
  SetText(button->Find(TEXT_LEVEL), level);
}

void StageSelectWindowController::OnClickPageL() {
  SoundManager::PlayButtonSE();
  // Stays within 0 and maxPage - 1 even if a press arrives at the first page.
  currentPage = std::clamp(currentPage - 1, 0, maxPage - 1);
  UpdatePageInfo();
}

void StageSelectWindowController::OnClickPageR() {
  SoundManager::PlayButtonSE();
  currentPage = std::clamp(currentPage + 1, 0, maxPage - 1);
  UpdatePageInfo();
}

void StageSelectWindowController::OnClickDungeon(int buttonId) {
  const DungeonController* dungeon = DungeonController::GetInstance();
  // The list can also be opened inside a dungeon, but there it is only for looking.
  if (dungeon != nullptr && dungeon->IsInDungeon()) return;
  engine::Log::Info("Select button:" + std::to_string(buttonId));
  // Same index as GetDungeonIndex, from a number that counts from 1: button 3 on the second page
  // gives 3 + 8 - 1 = 10.
  const int index = buttonId + currentPage * MAX_VIEW_DUNGEON - 1;
  if (buttonId < 1 || buttonId > MAX_VIEW_DUNGEON || index < 0 || index >= static_cast<int>(listDungeonData.size())) {
    engine::Log::Error("StageSelectWindowController: no dungeon behind button " + std::to_string(buttonId));
    return;
  }
  const DungeonParam* dungeonData = listDungeonData[static_cast<std::size_t>(index)];
  SoundManager::PlayButtonSE();
  // This dungeon is not entered from the list: the press shows a notice and leaves the window
  // open.
  if (dungeonData->Id == Const::Id::QU012DungeonId) {
    DialogOk::Show(0, nullptr, Str::QU012_NO_HAVE_HOLY_GRAIL, [](int, DialogOk::Result) {});
    return;
  }
  if (townManager == nullptr) {
    engine::Log::Error("StageSelectWindowController: opened without a town");
    return;
  }
  // Closed before the caption is refreshed, because RefreshMoveCaption reads whether the list is
  // open.
  CloseWindow();
  townManager->RefreshMoveCaption();
  if (const auto& reset = DungeonLinks::Get().battle.resetCardAll) reset();
  townManager->SwitchTownToDungeon(dungeonData, 0);
}

void StageSelectWindowController::OnClickQuestList() {
  if (!openQuestList) return;
  SoundManager::PlayButtonSE();
  CloseWindow();
  openQuestList();
}

// Opening again with the same town also goes back to the first page.
void StageSelectWindowController::OnClickDungeonList() { OpenWindow(townManager); }
