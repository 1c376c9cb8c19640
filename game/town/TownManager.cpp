#include "game/town/TownManager.h"

#include <memory>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/core/Const.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/dungeon/DungeonAreaManager.h"
#include "game/dungeon/DungeonController.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/ImageFader.h"
#include "game/presentation/TextMessageManager.h"
#include "game/presentation/UIManager.h"
#include "game/town/TownPlaceholder.h"

namespace {

using Place = TownData::Place;

float Number(const nlohmann::json& params, const char* key, float fallback) {
  const auto it = params.find(key);
  return it != params.end() && it->is_number() ? it->get<float>() : fallback;
}

engine::Node* Caption(engine::Node* button) {
  if (button == nullptr) return nullptr;
  if (button->label) return button;
  return button->FindChild("Text");
}

constexpr Str kBottomCaptions[] = {Str::TOWN_BUTTON_ITEM, Str::TOWN_BUTTON_EQUIP, Str::TOWN_BUTTON_MOVE,
                                   Str::TOWN_BUTTON_STATUS, Str::TOWN_BUTTON_SETTING};
// The windows of the bottom bar, by WindowType, found by these names on the screen. A window that is
// not there leaves its button unpressable.
constexpr const char* kWindowNames[] = {"ItemWindow", "EquipWindow", "QuestWindow", "StatusWindow", "SettingWindow"};

}  // namespace

TownManager::TownManager(const nlohmann::json& params) {
  intervalFade = Number(params, "intervalFade", intervalFade);
  intervalTick = Number(params, "intervalTick", intervalTick);
  elapsedMinutesMovetown = static_cast<int>(Number(params, "elapsedMinutesMovetown",
                                                   static_cast<float>(elapsedMinutesMovetown)));
}

TownManager* TownManager::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<TownManager>(Const::Path::Canvas) : nullptr;
}

DungeonController* TownManager::GetDungeonController() const {
  engine::Scene* scene = GetScene();
  return scene != nullptr ? scene->FindBehaviour<DungeonController>(DungeonController::kObjectName) : nullptr;
}

void TownManager::Bind() {
  if (bound_) return;
  bound_ = true;
  engine::Node& root = GetNode();
  auto find = [&root](engine::Node*& field, const char* name) {
    if (field == nullptr) field = root.Find(name);
  };
  find(imageBG, "ImageBG");
  find(imageChara, "ImageChara");
  find(fadePanel, "FadeScreen");
  find(inputPanel, "PanelInputBlock");
  find(messageWindow, "MessageWindow");
  find(selectWindow, "SelectWindow");
  // The bottom bar's buttons, in the order of kBottomCaptions (UIManager's children).
  const char* bar[] = {"ButtonItem", "ButtonEquip", "ButtonDungeon", "ButtonStatus", "ButtonOption"};
  for (std::size_t i = 0; i < bottomButtons_.size(); ++i) find(bottomButtons_[i], bar[i]);
  for (int i = 0; i < SelectionCount; ++i) {
    const std::string name = "ButtonSelect" + std::to_string(i + 1);
    find(buttonSelection[static_cast<std::size_t>(i)], name.c_str());
    if (engine::Node* button = buttonSelection[static_cast<std::size_t>(i)]; button && button->button) {
      button->button->onClick = [this, i] { OnClickSelectButton(i); };
    }
  }
}

void TownManager::Start() {
  Bind();
  const std::array<std::function<void()>, 5> actions{
      [this] { OnClickItem(); }, [this] { OnClickEquip(); }, [this] { OnClickMove(); },
      [this] { OnClickStatus(); }, [this] { OnClickSetting(); }};
  for (std::size_t i = 0; i < bottomButtons_.size(); ++i) {
    engine::Node* button = bottomButtons_[i];
    if (button == nullptr || !button->button) continue;
    button->button->onClick = actions[i];
    if (engine::Node* text = Caption(button); text && text->label) text->label->text = StringData::Get(kBottomCaptions[i]);
  }
  for (int type = 0; type < WindowTypeCount; ++type) {
    if (engine::Node* window = GetNode().Find(kWindowNames[type])) SetWindow(static_cast<WindowType>(type), window);
  }
  RefreshBottomButtons();
  Init();
}

void TownManager::Init() {
  CloseAllWindows();
  SetMessage("", false);
  if (PlayerData::GetInstance().IsInDungeon()) {
    ResumeDungeon();
  } else {
    RestoreScenario();
  }
  PlayerData::GetInstance().ShowStatus();
}

void TownManager::ResumeDungeon() {
  PlayerData& player = PlayerData::GetInstance();
  DungeonAreaManager& floors = DungeonAreaManager::GetInstance();
  DungeonController* dungeon = GetDungeonController();
  if (dungeon == nullptr || !floors.Generate(player.dungeonId, true)) {
    engine::Log::Error("Init: the saved dungeon " + std::to_string(player.dungeonId) +
                       " cannot be entered again; the game goes on in town");
    player.isInDungeon = false;
    player.Save(true);
    RestoreScenario();
    return;
  }
  // A layout that had to be built afresh does not hold the saved area: start at the dungeon's start.
  startDungeonAreaIndex = floors.IsRestoredLayout() ? player.dungeonAreaIndex : 0;
  dungeon->IsInLoad = true;
  MovePlace(Place::Dungeon, false, false, [this] {
    if (DungeonController* d = GetDungeonController()) d->Load();
  });
}

void TownManager::RestoreScenario() { TownPlaceholder::Show(*this); }

// ---- places and pictures ------------------------------------------------------------------------

void TownManager::UpdateBGImage() {
  const PlayerData& player = PlayerData::GetInstance();
  SetBGImage(std::string("Images/Stage/") + currentTownData->GetImageName(player.IsNight(), player.IsMidNight()));
}

void TownManager::SetBGImage(const std::string& path) {
  Bind();
  if (imageBG == nullptr) return;
  if (!imageBG->image) imageBG->AddImage();
  if (!engine::Resources::IsSafePath(path)) {
    engine::Log::Error("SetBGImage: refused path = " + path);
    return;
  }
  imageBG->image->sprite = path;
}

void TownManager::SetCharaImage(const std::string& path) {
  Bind();
  if (imageChara == nullptr) return;
  if (path.empty()) {
    imageChara->SetActive(false);
    return;
  }
  if (!imageChara->image) imageChara->AddImage();
  imageChara->image->sprite = path;
  imageChara->SetActive(true);
}

SoundManager::BGM TownManager::GetBGM(Place place) {
  using BGM = SoundManager::BGM;
  switch (place) {
    case Place::Dungeon:
      return DungeonAreaManager::GetInstance().IsLastDungeon() ? BGM::Dungeon_Last : BGM::Dungeon;
    case Place::Bar:
      return BGM::Bar1;  // Bar2 once characters sit in the bar
    default:
      return PlayerData::GetInstance().IsNight() ? BGM::Town_Night : BGM::Town_Noon;
  }
}

// ---- messages and choices -----------------------------------------------------------------------

void TownManager::SetMessage(const std::string& text, bool isAnimation) {
  TextMessageManager* writer = TextMessageManager::GetInstance();
  if (writer == nullptr) return;
  if (isAnimation) {
    writer->SetMessageWithEffect(text);
  } else {
    writer->SetMessage(text);
  }
}

void TownManager::SetMessage(Str str, bool isAnimation) { SetMessage(StringData::Get(str), isAnimation); }

void TownManager::SetSelectionText(const std::string& text, int index, bool isGray) {
  Bind();
  if (index < 0 || index >= SelectionCount) {
    engine::Log::Error("SetSelectionText invalid index:" + std::to_string(index));
    return;
  }
  engine::Node* button = buttonSelection[static_cast<std::size_t>(index)];
  isGray_[static_cast<std::size_t>(index)] = isGray;
  if (engine::Node* caption = Caption(button); caption && caption->label) caption->label->text = text;
  Lib::SetButtonEnable(button, !isGray && !text.empty());
  // A choice without a text is no choice: its plate is not shown either.
  if (button != nullptr) button->SetActive(!text.empty());
}

void TownManager::EnableSelection() {
  Bind();
  for (std::size_t i = 0; i < buttonSelection.size(); ++i) {
    engine::Node* caption = Caption(buttonSelection[i]);
    const bool hasText = caption != nullptr && caption->label && !caption->label->text.empty();
    Lib::SetButtonEnable(buttonSelection[i], hasText && !isGray_[i]);
  }
}

void TownManager::DisableSelection() {
  Bind();
  for (engine::Node* button : buttonSelection) {
    if (button != nullptr && button->button) button->button->interactable = false;
  }
}

void TownManager::ClearSelection() {
  for (int i = 0; i < SelectionCount; ++i) SetSelectionText("", i, false);
}

void TownManager::OnClickSelectButton(int index) {
  SoundManager::GetInstance().PlaySE(SoundManager::SE::ButtonPush);
  DisableSelection();
  ClearSelection();
  if (onSelect) onSelect(index);
}

void TownManager::DisableInput(bool isDisable) {
  SetInputDisable(isDisable);
  if (UIManager* ui = UIManager::GetInstance()) ui->EnableBottomButton(!isDisable);
  if (isDisable) {
    DisableSelection();
  } else {
    EnableSelection();
  }
}

void TownManager::SetInputDisable(bool isDisable) {
  inputBlock_ = isDisable;
  ApplyInputBlock();
}

void TownManager::ApplyInputBlock() {
  Bind();
  if (inputPanel != nullptr) inputPanel->SetActive(inputBlock_ || moveBlock_);
}

// ---- fades --------------------------------------------------------------------------------------

void TownManager::FadeImage(engine::Node* image, float target, float seconds, std::function<void()> onEnd) {
  if (image == nullptr) {
    if (onEnd) onEnd();
    return;
  }
  ImageFader::Of(*image).Fade(target, seconds, std::move(onEnd), intervalTick);
}

void TownManager::FadeScreen(bool cover, std::function<void()> action) { FadeScreen(cover, intervalFade, std::move(action)); }

void TownManager::FadeScreen(bool cover, float seconds, std::function<void()> action) {
  Bind();
  if (fadePanel == nullptr) {
    if (action) action();
    return;
  }
  if (cover) {
    fadePanel->SetActive(true);
    FadeImage(fadePanel, 1.0f, seconds, std::move(action));
    return;
  }
  FadeImage(fadePanel, 0.0f, seconds, [this, action = std::move(action)] {
    // An uncover that a new cover replaced has not reached 0: the panel stays up for the cover.
    if (fadePanel->image && fadePanel->image->color.a <= 0.0f) fadePanel->SetActive(false);
    if (action) action();
  });
}

// ---- moving and switching -----------------------------------------------------------------------

void TownManager::MovePlace(Place place, bool isElapseTime, bool isFade, std::function<void()> action) {
  Bind();
  moveBlock_ = true;
  ApplyInputBlock();
  if (isElapseTime && isFade) PlayerData::GetInstance().AddTimeMinutes(elapsedMinutesMovetown);
  const SoundManager::BGM bgm = GetBGM(place);
  if (!isFade) {
    SwitchPlace(place);
    SoundManager::GetInstance().PlayBGM(bgm, false, true);
    moveBlock_ = false;
    ApplyInputBlock();
    if (action) action();
    return;
  }
  StartSequence(MoveSequence(place, bgm, std::move(action)));
}

engine::Task TownManager::MoveSequence(Place place, SoundManager::BGM bgm, std::function<void()> action) {
  const float charInterval = intervalFade * 0.25f;
  const bool isDungeon = place == Place::Dungeon;
  auto faded = std::make_shared<bool>(false);
  FadeImage(imageBG, 0.0f, intervalFade, [faded] { *faded = true; });
  FadeImage(imageChara, 0.0f, charInterval);
  if (isDungeon) FadeScreen(true, intervalFade, {});
  engine::Until out{[faded] { return *faded; }};
  co_await out;

  PlayerData::GetInstance().ShowStatus();
  SwitchPlace(place);
  SoundManager::GetInstance().PlayBGM(bgm, false, true);
  if (isDungeon) FadeScreen(false, intervalFade, {});
  auto shown = std::make_shared<bool>(false);
  FadeImage(imageBG, 1.0f, intervalFade, [shown] { *shown = true; });
  co_await engine::Wait{intervalFade - charInterval};
  FadeImage(imageChara, 1.0f, charInterval);
  engine::Until in{[shown] { return *shown; }};
  co_await in;
  moveBlock_ = false;
  ApplyInputBlock();
  if (action) action();
}

void TownManager::SwitchPlace(Place place) {
  if (place == Place::Dungeon) {
    SwitchDungeon();
    return;
  }
  currentTownData = &TownData::GetTownData(place);
  UpdateBGImage();
  // The town's script goes on here, and the end of the 30 days is checked on every arrival.
}

bool TownManager::SwitchTownToDungeon(const Entity_DungeonData::Param* dungeonData, int startIndex, int startFloor) {
  if (dungeonData == nullptr) {
    engine::Log::Error("SwitchTownToDungeon: no dungeon");
    return false;
  }
  DungeonAreaManager& floors = DungeonAreaManager::GetInstance();
  if (!floors.Generate(dungeonData->Id, false)) return false;  // logged by the generator
  startDungeonAreaIndex = startIndex;
  if (startFloor > 0) {
    for (const auto& area : floors.ListDungeonArea()) {
      if (area->Floor() == startFloor && area->Area == DungeonArea::TypeArea::Start) {
        startDungeonAreaIndex = area->Index;
        break;
      }
    }
  }
  SoundManager::GetInstance().PlaySE(SoundManager::SE::FootStep);
  floors.SetOldAreaIndex(-1);
  MovePlace(Place::Dungeon, true, true, [this] { ShowFirstDungeonPopup(); });
  return true;
}

void TownManager::ShowFirstDungeonPopup() {
  if (PlayerData::GetInstance().IsShownFirstDungeonPopup()) return;
  DialogOk::Show(0, nullptr, Str::DM_DIALOG_MARKER_TUTORIAL1, Str::SELECT_NEXT, [this](int, DialogOk::Result) {
    DialogOk::Show(0, nullptr, Str::DM_DIALOG_MARKER_TUTORIAL2, Str::SELECT_NEXT, [this](int, DialogOk::Result) {
      PlayerData::GetInstance().SetIsShownFirstDungeonPopup(true);
      PlayerData::GetInstance().Save(true);
      if (engine::Node* dummy = GetNode().FindChild("DummyMarker")) dummy->Destroy();
    });
    // A copy of the marker button in front of the dialog's backdrop shows which button the text means.
    const DungeonController* dungeon = GetDungeonController();
    if (dungeon == nullptr || dungeon->buttonMarker == nullptr) return;
    const engine::Rect at = dungeon->buttonMarker->WorldRect();
    engine::Node& dummy = GetNode().CreateChild("DummyMarker");
    dummy.rect.anchorMin = dummy.rect.anchorMax = {0.0f, 0.0f};
    dummy.rect.pivot = {0.0f, 0.0f};
    dummy.rect.position = {at.x, at.y};
    dummy.rect.size = {at.w, at.h};
    dummy.AddImage().color = {0.95f, 0.85f, 0.55f, 1.0f};
    if (dungeon->imageMarker != nullptr && dungeon->imageMarker->image) {
      engine::Node& icon = dummy.CreateChild("Icon");
      icon.rect = engine::RectTransform::Stretch();
      icon.rect.size = {-12.0f, -12.0f};
      icon.AddImage().sprite = dungeon->imageMarker->image->sprite;
    }
  });
}

void TownManager::SwitchDungeon() {
  Bind();
  if (messageWindow != nullptr) messageWindow->SetActive(false);
  if (selectWindow != nullptr) selectWindow->SetActive(false);
  DungeonController* dungeon = GetDungeonController();
  if (dungeon == nullptr) {
    engine::Log::Error("SwitchDungeon: the screen has no DungeonController");
    return;
  }
  dungeon->SwitchDungeon(this, DungeonAreaManager::GetInstance().Dungeon(), imageBG, startDungeonAreaIndex);
  SetCharaImage("");
}

void TownManager::SwitchTown(std::function<void()> callback) {
  StartSequence(SwitchTownSequence(std::move(callback)));
}

engine::Task TownManager::SwitchTownSequence(std::function<void()> callback) {
  SoundManager::GetInstance().PlaySE(SoundManager::SE::FootStep);
  moveBlock_ = true;
  ApplyInputBlock();
  FadeScreen(true, intervalFade, {});
  co_await engine::Wait{intervalFade * 1.2f};

  if (DungeonController* dungeon = GetDungeonController()) dungeon->SetVisibleWindow(false);
  inputBlock_ = false;  // whatever the dungeon held ends with it
  PlayerData& player = PlayerData::GetInstance();
  player.ShowStatus();
  if (messageWindow != nullptr) messageWindow->SetActive(true);
  if (selectWindow != nullptr) selectWindow->SetActive(true);
  if (!player.IsDead() && player.isBadStatusForTurnDamage()) {
    player.currentTownPlace = PlaceBadStatusReturn;
    player.RecoveryAllStatus(false);
  }
  player.Save(true);
  SetMessage("", false);
  RestoreScenario();
  co_await engine::Wait{intervalFade * 0.5f};

  FadeScreen(false, intervalFade, {});
  co_await engine::Wait{intervalFade};
  moveBlock_ = false;
  ApplyInputBlock();
  if (UIManager* ui = UIManager::GetInstance()) ui->EnableBottomButton(true);
  if (callback) callback();
}

std::string TownManager::ReplaceTiredMessage(const std::string& message) {
  const PlayerData& player = PlayerData::GetInstance();
  if (player.IsTired()) return StringData::Get(Str::DM_DESC_VERY_TIRED);
  if (player.IsTiredLittle()) return StringData::Get(Str::DM_DESC_TIRED);
  return message;
}

// ---- the bottom bar -----------------------------------------------------------------------------

int TownManager::BottomIndex(WindowType type) {
  switch (type) {
    case WindowType::Item:
      return 0;
    case WindowType::Equip:
      return 1;
    case WindowType::Status:
      return 3;
    case WindowType::Setting:
      return 4;
    case WindowType::Quest:
      return -1;  // opened through Move
  }
  return -1;
}

engine::Node* TownManager::BottomButton(WindowType type) const {
  const int i = BottomIndex(type);
  return i >= 0 ? bottomButtons_[static_cast<std::size_t>(i)] : nullptr;
}

void TownManager::RefreshBottomButtons() {
  Bind();
  auto pressable = [](engine::Node* button, bool isPressable) {
    if (button != nullptr && button->button) button->button->interactable = isPressable;
  };
  for (WindowType type : {WindowType::Item, WindowType::Equip, WindowType::Status, WindowType::Setting}) {
    pressable(BottomButton(type), windows_[static_cast<std::size_t>(type)] != nullptr);
  }
  pressable(bottomButtons_[2], static_cast<bool>(onClickMove));
}

void TownManager::SetWindow(WindowType type, engine::Node* window) {
  windows_[static_cast<std::size_t>(type)] = window;
  if (window != nullptr) window->SetActive(false);
  RefreshBottomButtons();
}

void TownManager::OnClickItem() {
  SoundManager::PlayButtonSE();
  OpenWindow(WindowType::Item);
}

void TownManager::OnClickEquip() {
  SoundManager::PlayButtonSE();
  OpenWindow(WindowType::Equip);
}

void TownManager::OnClickMove() {
  SoundManager::PlayButtonSE();
  if (onClickMove) onClickMove();
}

void TownManager::OnClickStatus() {
  SoundManager::PlayButtonSE();
  OpenWindow(WindowType::Status);
}

void TownManager::OnClickSetting() {
  SoundManager::PlayButtonSE();
  OpenWindow(WindowType::Setting);
}

bool TownManager::IsWindowOpen(WindowType type) const {
  const engine::Node* window = windows_[static_cast<std::size_t>(type)];
  return window != nullptr && window->IsActiveSelf();
}

void TownManager::OpenWindow(WindowType type) {
  engine::Node* window = windows_[static_cast<std::size_t>(type)];
  if (window == nullptr) return;
  if (IsWindowOpen(type)) {
    CloseWindow(type);
    return;
  }
  for (int other = 0; other < WindowTypeCount; ++other) {
    if (other != static_cast<int>(type)) CloseWindow(static_cast<WindowType>(other));
  }
  window->SetActive(true);
  if (engine::Node* text = Caption(BottomButton(type)); text && text->label) {
    text->label->text = StringData::Get(Str::TOWN_BUTTON_CLOSE);
  }
}

void TownManager::OpenWindow(WindowType type, std::function<void()> closeAction) {
  windowTypeCloseAction = type;
  actionCloseBottomButton = std::move(closeAction);
  OpenWindow(type);
}

void TownManager::CloseWindow(WindowType type) {
  engine::Node* window = windows_[static_cast<std::size_t>(type)];
  if (window == nullptr) return;
  window->SetActive(false);
  if (engine::Node* text = Caption(BottomButton(type)); text && text->label) {
    text->label->text = StringData::Get(kBottomCaptions[BottomIndex(type)]);
  }
  if (actionCloseBottomButton && windowTypeCloseAction == type) {
    auto action = std::move(actionCloseBottomButton);
    actionCloseBottomButton = {};
    action();
  }
}

void TownManager::CloseAllWindows() {
  for (int type = 0; type < WindowTypeCount; ++type) CloseWindow(static_cast<WindowType>(type));
}
