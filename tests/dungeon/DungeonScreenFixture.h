#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/InputDispatcher.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/RecordingAudio.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/GameSetup.h"
#include "game/core/PlayerData.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/core/StringData.h"
#include "game/data/DungeonData.h"
#include "game/dungeon/DungeonAreaManager.h"
#include "game/dungeon/DungeonController.h"
#include "game/dungeon/DungeonLinks.h"
#include "game/presentation/SoundManager.h"
#include "game/town/TownManager.h"
#include "support/TempDir.h"

// The real town scene on a fresh data folder, in story mode and English, with a recording audio fake that
// has every clip (1 s long), the subsystems' hooks but no random events, and the Mossy Cellar (dungeon 1)
// generated from a fixed seed. Tests walk it through the buttons, as a finger would.
class DungeonScreenTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 64.0;  // exact in binary, so the waits of the screen add up exactly
  static constexpr int kDungeonId = 1;

  void SetUp() override {
    dir.UseAsDataDir();
    engine::Resources::SetRoots({MORVANTIS_ASSETS, MORVANTIS_GENERATED_ASSETS});
    PrefsStore::Reopen();
    StringData::ResetInstance();
    StringData::SetLanguage(StringData::Lang::English);
    SettingData::SetPlayMode(SettingData::Mode::Story);
    PlayerData::ResetInstance();
    DungeonAreaManager::ResetInstance();
    DungeonLinks::Get() = {};
    auto fake = std::make_unique<engine::RecordingAudio>();
    fake->assumeAllClips = true;
    fake->assumedClipLength = 1.0f;
    audio = fake.get();
    engine::Audio::Install(std::move(fake));
    SoundManager::DeleteInstance();
    engine::Random::Install(std::make_unique<engine::SeededRandom>(7));
    GameSetup::Install();
    // Corridors stay quiet: these tests walk the floors; the random events' tests link them again.
    DungeonLinks::Get().events = {};
    PlayerData::GetInstance().SetIsShownFirstDungeonPopup(true);
  }

  void TearDown() override {
    engine::SceneManager::Get().Unload();
    DungeonLinks::Get() = {};
    SoundManager::DeleteInstance();
    engine::Audio::Install(nullptr);
    engine::Random::Install(std::make_unique<engine::SeededRandom>());
    DungeonAreaManager::ResetInstance();
    PlayerData::ResetInstance();
    StringData::ResetInstance();
    PrefsStore::Reopen();
  }

  // Loads the town screen and lets it settle.
  void LoadTown() {
    engine::SceneManager::Get().LoadScene("Town");
    engine::SceneManager::Get().ApplyPendingLoad();
    Settle();
  }
  // The town screen, then into the dungeon by the town's own way in (a fresh layout), settled.
  void EnterDungeon() {
    LoadTown();
    ASSERT_TRUE(Town().SwitchTownToDungeon(DungeonData::GetInstance().GetData(kDungeonId), 0));
    Settle();
    ASSERT_TRUE(Dungeon().IsInDungeon());
  }
  // Puts the player on an area of the entered dungeon, as a resumed game starts there, and settles.
  void StandOn(const DungeonArea* area) {
    ASSERT_NE(area, nullptr);
    Dungeon().SwitchDungeon(&Town(), Floors().Dungeon(), Town().imageBG, area->Index);
    Settle();
  }

  engine::Scene& SceneNow() { return *engine::SceneManager::Get().Current(); }
  TownManager& Town() { return *TownManager::GetInstance(); }
  DungeonController& Dungeon() { return *DungeonController::GetInstance(); }
  static DungeonAreaManager& Floors() { return DungeonAreaManager::GetInstance(); }
  static PlayerData& Player() { return PlayerData::GetInstance(); }
  DungeonArea* Here() { return Dungeon().CurrentDungeonArea(); }

  // The first area of floor 0 that satisfies `match`.
  static DungeonArea* Find(const std::function<bool(const DungeonArea&)>& match, int floor = 0) {
    for (const auto& area : Floors().ListDungeonArea()) {
      if (area->Floor() == floor && match(*area)) return area.get();
    }
    return nullptr;
  }
  static DungeonArea* FindKind(DungeonArea::TypeArea kind, int floor = 0) {
    return Find([kind](const DungeonArea& a) { return a.Area == kind; }, floor);
  }

  void Step(double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < std::max(frames, 1); ++i) engine::SceneManager::Get().Step(kFrame);
  }
  // Steps until nothing runs that the player would wait for: no sequence waits on time (fades, typing),
  // the town is not moving and the dungeon has no display, rest or drink under way.
  void Settle(double limit = 30.0) {
    for (double t = 0; t < limit; t += kFrame) {
      engine::SceneManager::Get().Step(kFrame);
      const TownManager* town = TownManager::GetInstance();
      const DungeonController* dungeon = DungeonController::GetInstance();
      if (!SceneNow().Sequences().HasTimedOneShot() && (town == nullptr || !town->IsMoving()) &&
          (dungeon == nullptr || !dungeon->IsBusy())) {
        return;
      }
    }
  }

  // A press and release at the centre of the node through the hit test: a blocker in front takes it.
  void Tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Vec2 at = node->WorldRect().Center();
    engine::InputDispatcher::Get().PointerDown(SceneNow(), at);
    engine::InputDispatcher::Get().PointerUp(SceneNow(), at);
  }
  engine::Node* Button(int n) { return SceneNow().Find("SelectWindow1")->Find("Button" + std::to_string(n)); }
  void Press(int n) {
    Tap(Button(n));
    Settle();
  }
  // Whether the player could press the dungeon button now: pressable and nothing in front of it.
  bool CanPress(int n) {
    engine::Node* button = Button(n);
    if (button == nullptr || !button->IsPressable()) return false;
    engine::Node* hit = engine::InputDispatcher::PressHandler(
        engine::InputDispatcher::HitTest(SceneNow(), button->WorldRect().Center()));
    return hit == button;
  }
  // Answers the dialog on top.
  void Answer(bool yes) {
    engine::Node* dialog = nullptr;
    for (const auto& child : SceneNow().Find("Canvas")->Children()) {
      if (!child->IsDestroyed() && (child->Name() == "DialogYesNo" || child->Name() == "DialogOk")) dialog = child.get();
    }
    ASSERT_NE(dialog, nullptr) << "no dialog is up";
    Tap(dialog->Find(yes ? "ButtonYes" : "ButtonNo"));
    Settle();
  }
  bool HasDialog() {
    for (const auto& child : SceneNow().Find("Canvas")->Children()) {
      if (!child->IsDestroyed() && child->Name() == "DialogYesNo") return true;
    }
    return false;
  }

  std::string Text(const char* name) {
    engine::Node* node = SceneNow().Find("DungeonController")->Find(name);
    return node != nullptr && node->label ? node->label->text : "";
  }
  std::string Message() { return Text("TextMessage"); }
  bool Played(const std::string& effect) const {
    for (const auto& call : audio->calls) {
      if (call == "effect Sounds/SE/" + effect) return true;
    }
    return false;
  }
  std::string StoredLayout() const {
    return PrefsStore::GetString(DungeonAreaManager::GetKey(DungeonAreaManager::KEY_LIST_AREA, kDungeonId), "");
  }
  // The stored record of one area: "kind,event,..." as the save holds it now.
  std::string StoredArea(int index) const { return AreaRecord(StoredLayout(), index); }
  // The same record as the save file on disk holds it: what a new start of the game would find.
  std::string FiledArea(int index) const {
    std::ifstream in(PrefsStore::FileName());
    std::stringstream file;
    file << in.rdbuf();
    const std::string text = file.str();
    const std::string key = DungeonAreaManager::GetKey(DungeonAreaManager::KEY_LIST_AREA, kDungeonId) + " : ";
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return "";
    const std::size_t begin = at + key.size();
    return AreaRecord(text.substr(begin, text.find(" : ", begin) - begin), index);
  }
  // A value as the save file on disk holds it (key with its prefix): what a new start would find.
  static std::string Filed(const std::string& key) {
    std::ifstream in(PrefsStore::FileName());
    std::stringstream file;
    file << in.rdbuf();
    const std::string text = file.str();
    const std::string at = key + " : ";
    std::size_t found = text.find(at);
    while (found != std::string::npos && found != 0 && text.compare(found - 2, 2, "; ") != 0) found = text.find(at, found + 1);
    if (found == std::string::npos) return "";
    const std::size_t begin = found + at.size();
    return text.substr(begin, text.find(" : ", begin) - begin);
  }
  static std::string AreaRecord(const std::string& text, int index) {
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('|', start), text.size());
      const std::string piece = text.substr(start, end - start);
      if (piece.size() > 2 && piece.substr(piece.rfind(',') + 1) == std::to_string(index)) return piece;
      start = end + 1;
    }
    return "";
  }
  static std::string KindEvent(DungeonArea::TypeArea kind, DungeonArea::TypeEvent event) {
    return std::to_string(static_cast<int>(kind)) + "," + std::to_string(static_cast<int>(event)) + ",";
  }

  TempDir dir;
  engine::RecordingAudio* audio = nullptr;
};
