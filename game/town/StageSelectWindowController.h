#pragma once
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "game/data/Entity_DungeonData.h"

namespace engine {
class Node;
}
class TownManager;

// The dungeon list behind the bottom bar's Move button: the enterable dungeons, eight a page, each with
// its name and level (or the cleared mark), page buttons, and the tabs of the dungeon list and the quest
// list. Children found by name: TextTitle, TextButtonDungeon and TextButtonQuest (captions of the two tab
// buttons), ButtonStage1..ButtonStage8 (each with TextName and TextLevel), ButtonPageL, ButtonPageR,
// TextPage.
class StageSelectWindowController : public engine::Behaviour {
 public:
  using DungeonParam = Entity_DungeonData::Param;

  static constexpr int MAX_VIEW_DUNGEON = 8;
  static constexpr const char* TEXT_NAME = "TextName";
  static constexpr const char* TEXT_LEVEL = "TextLevel";
  static constexpr const char* kObjectName = "StageSelectWindow";

  // Pages for a list of `count` dungeons: at least one.
  static int MaxPage(int count);

  void Start() override;

  void OpenWindow(TownManager* town);
  void CloseWindow();
  bool IsOpen() const;

  void InitButton();
  void InitDungeonList();
  void UpdatePageInfo();
  void SetButtonInfo(engine::Node* button, const DungeonParam& dungeonData);
  int GetDungeonIndex(int buttonIndex) const { return buttonIndex + currentPage * MAX_VIEW_DUNGEON; }
  void OnClickPageL();
  void OnClickPageR();
  // buttonId counts from 1, as the buttons are numbered.
  void OnClickDungeon(int buttonId);
  void OnClickQuestList();
  void OnClickDungeonList();

  // Opens the quest list of the town from the second tab; none: the tab cannot be pressed yet.
  std::function<void()> openQuestList;

  engine::Node* textTitle = nullptr;
  std::vector<engine::Node*> listButton;
  engine::Node* textPage = nullptr;
  engine::Node* buttonPageL = nullptr;
  engine::Node* buttonPageR = nullptr;
  engine::Node* textButtonDungeon = nullptr;
  engine::Node* textButtonQuest = nullptr;
  std::vector<const DungeonParam*> listDungeonData;
  int maxPage = 1;
  int currentPage = 0;
  TownManager* townManager = nullptr;

 private:
  void Bind();
  bool bound_ = false;
};
