/*
 * Runs the town screen: it owns the script and its host, shows pictures, messages and choices, and
 * carries the player between town and dungeon. Start binds the nodes and builds the script, then
 * Init resumes either the saved dungeon or the stored scene. A pressed choice, an inn stay or a
 * closed service window leads back into ScenarioManager, while a scripted move leaves its
 * continuation in arrival_ for SwitchPlace to run. Moves, delays and returns are coroutines, and
 * three separate blocks decide together whether input is held off.
 */
#include "game/town/TownManager.h"

#include <cstdio>
#include <memory>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/battle/BattleEvent.h"
#include "game/core/Const.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/data/DungeonData.h"
#include "game/data/MonsterDataTable.h"
#include "game/dungeon/DungeonAreaManager.h"
#include "game/dungeon/DungeonController.h"
#include "game/equipment/ShopWindowController.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/ImageFader.h"
#include "game/presentation/TextMessageManager.h"
#include "game/presentation/UIManager.h"
#include "game/presentation/DialogYesNo.h"
#include "game/town/MessageSpeaker.h"
#include "game/town/ScenarioManager.h"
#include "game/town/StageSelectWindowController.h"
#include "game/town/TownClock.h"
#include "game/town/TownScenarioHost.h"

namespace {

using Place = TownData::Place;

// A missing key and a value that is not a number both give the fallback.
float Number(const nlohmann::json& params, const char* key, float fallback) {
  const auto it = params.find(key);
  return it != params.end() && it->is_number() ? it->get<float>() : fallback;
}

// The label may sit on the button itself or on a child named Text; a null button gives null, so
// callers test only the result.
engine::Node* Caption(engine::Node* button) {
  if (button == nullptr) return nullptr;
  if (button->label) return button;
  return button->FindChild("Text");
}

// The place names shown on the place caption, in the order of TownData::Place.
constexpr Str kPlaceTitles[] = {Str::TOWN_PLACE_STREET,   Str::TOWN_PLACE_BACK_STREET, Str::TOWN_PLACE_WEAPON_SHOP,
                                Str::TOWN_PLACE_INN,      Str::TOWN_PLACE_MAYOR_HOUSE, Str::TOWN_PLACE_BAR,
                                Str::TOWN_PLACE_TRAINING, Str::TOWN_PLACE_GENERAL_MERCHANT,
                                Str::TOWN_PLACE_RENT_HOUSE, Str::TOWN_PLACE_DUNGEON, Str::TOWN_PLACE_VIRUZ};

void SetText(engine::Node* node, const std::string& text) {
  if (node != nullptr && node->label) node->label->text = text;
}

// Indexed by position on the bar, as BottomIndex returns it, and not by WindowType.
constexpr Str kBottomCaptions[] = {Str::TOWN_BUTTON_ITEM, Str::TOWN_BUTTON_EQUIP, Str::TOWN_BUTTON_MOVE,
                                   Str::TOWN_BUTTON_STATUS, Str::TOWN_BUTTON_SETTING};
// The windows of the bottom bar, by WindowType, found by these names on the screen. A window that is
// not there leaves its button unpressable.
constexpr const char* kWindowNames[] = {"ItemWindow", "EquipWindow", "QuestWindow", "StatusWindow", "SettingWindow"};

}  // namespace

TownManager::TownManager() = default;
TownManager::~TownManager() = default;

// Each member's own default is passed as the fallback, so params override only what they name.
TownManager::TownManager(const nlohmann::json& params) {
  intervalFade = Number(params, "intervalFade", intervalFade);
  intervalTick = Number(params, "intervalTick", intervalTick);
  intervalInnNoGold = Number(params, "intervalInnNoGold", intervalInnNoGold);
  intervalWarp = Number(params, "intervalWarp", intervalWarp);
  // Read as a float and cut off, not rounded: 10.9 becomes 10 minutes.
  elapsedMinutesMovetown = static_cast<int>(Number(params, "elapsedMinutesMovetown",
                                                   static_cast<float>(elapsedMinutesMovetown)));
}

// Looked up in the current scene at each call, so the answer follows a scene change and is null
// where no town stands on the canvas.
TownManager* TownManager::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<TownManager>(Const::Path::Canvas) : nullptr;
}

DungeonController* TownManager::GetDungeonController() const {
  engine::Scene* scene = GetScene();
  return scene != nullptr ? scene->FindBehaviour<DungeonController>(DungeonController::kObjectName) : nullptr;
}

// Methods that touch the bound nodes call this themselves, so they also work before Start; the
// flag makes later calls free.
void TownManager::Bind() {
  if (bound_) return;
  bound_ = true;
  engine::Node& root = GetNode();
  auto find = [&root](engine::Node*& field, const char* name) {
    // A field that already holds a node is left as it is.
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
    // A missing button is skipped here, and the later methods test for null as well, so a screen
    // with fewer choices still runs.
    if (engine::Node* button = buttonSelection[static_cast<std::size_t>(i)]; button && button->button) {
      button->button->onClick = [this, i] { OnClickSelectButton(i); };
    }
  }
}

void TownManager::Start() {
  Bind();
  // The host comes first because the script keeps a reference to it.
  scenarioHost_ = std::make_unique<TownScenarioHost>(*this);
  scenario_ = std::make_unique<ScenarioManager>(*scenarioHost_, PlayerData::GetInstance());
  // The table has to be in place before Init, which may restore a scene at once.
  scenario_->GetExcelData();
  // In the order of the bar's buttons, as actions[i] is paired with bottomButtons_[i] below.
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
    // SetWindow also hides the window, so one left visible in the layout does not show at the
    // start.
    if (engine::Node* window = GetNode().Find(kWindowNames[type])) SetWindow(static_cast<WindowType>(type), window);
  }
  RefreshBottomButtons();
  // Comes last: it may run the script or enter the dungeon, and both use the nodes, buttons and
  // windows set up above.
  Init();
}

void TownManager::OnDestroy() {
  // Callbacks of dialogs and windows still on screen must not reach a script that is gone.
  arrival_ = {};
}

void TownManager::Init() {
  CloseAllWindows();
  SetMessage("", false);
  if (PlayerData::GetInstance().IsInDungeon()) {
    ResumeDungeon();
  } else {
    // A story scene's label has no move of its own: the town's picture stands behind it until the scene
    // (or a place's move) sets another.
    UpdateBGImage();
    RestoreScenario();
  }
  UpdateStatus();
}

void TownManager::ResumeDungeon() {
  PlayerData& player = PlayerData::GetInstance();
  DungeonAreaManager& floors = DungeonAreaManager::GetInstance();
  DungeonController* dungeon = GetDungeonController();
  // The second argument asks for the saved layout, where a fresh entry in SwitchTownToDungeon
  // passes false.
  if (dungeon == nullptr || !floors.Generate(player.dungeonId, true)) {
    engine::Log::Error("Init: the saved dungeon " + std::to_string(player.dungeonId) +
                       " cannot be entered again; the game goes on in town");
    // Cleared and saved, so the next start goes to town directly and does not fail here again.
    player.isInDungeon = false;
    player.Save(true);
    RestoreScenario();
    return;
  }
  // A layout that had to be built afresh does not hold the saved area: start at the dungeon's start.
  startDungeonAreaIndex = floors.IsRestoredLayout() ? player.dungeonAreaIndex : 0;
  // Set before the move: without a fade MovePlace switches to the dungeon inside the call, and
  // Load follows only in its callback.
  dungeon->IsInLoad = true;
  MovePlace(Place::Dungeon, false, false, [this] {
    if (DungeonController* d = GetDungeonController()) d->Load();
  });
}

void TownManager::RestoreScenario() {
  if (scenario_) scenario_->RestoreScenario();
}

void TownManager::ReturnFirstDayForce() {
  if (scenario_) scenario_->ReturnFirstDayForce();
}

// Redraws the clock strip from PlayerData and the place caption from currentTownData, so it has to
// be called again after either changes.
void TownManager::UpdateStatus() {
  Bind();
  PlayerData& player = PlayerData::GetInstance();
  engine::Node& root = GetNode();
  SetText(root.Find("TextClockDay"), StringData::Format(Str::TOWN_CLOCK_DAY_FMT, player.GetDay()));
  char time[8];
  std::snprintf(time, sizeof time, "%02d:%02d", player.GetHour(), player.GetMinute());
  SetText(root.Find("TextClockTime"), time);
  SetText(root.Find("TextClockGold"), StringData::Format(Str::TOWN_GOLD_FMT, player.CoinCount()));
  if (engine::Node* moon = root.Find("ImageClockMoon"); moon != nullptr) {
    char path[32];
    // Two digits with a leading zero: a moon age of 7 gives Images/Moon/Moon07.
    std::snprintf(path, sizeof path, "Images/Moon/Moon%02d", player.GetMoonAge());
    if (!moon->image) moon->AddImage();
    moon->image->sprite = path;
  }
  const auto place = static_cast<std::size_t>(currentTownData->place);
  // A place beyond the titles gives an empty caption instead of reading past the array.
  SetText(root.Find("TextPlace"), place < std::size(kPlaceTitles) ? StringData::Get(kPlaceTitles[place]) : "");
  player.ShowStatus();
}

// ---- places and pictures ------------------------------------------------------------------------

void TownManager::UpdateBGImage() {
  const PlayerData& player = PlayerData::GetInstance();
  SetBGImage(std::string("Images/Stage/") + currentTownData->GetImageName(player.IsNight(), player.IsMidNight()));
}

void TownManager::SetBGImage(const std::string& path) {
  Bind();
  if (imageBG == nullptr) return;
  if (!imageBG->image) imageBG->AddImage();
  // A refused path is logged and the picture already showing stays.
  if (!engine::Resources::IsSafePath(path)) {
    engine::Log::Error("SetBGImage: refused path = " + path);
    return;
  }
  imageBG->image->sprite = path;
}

void TownManager::SetCharaImage(const std::string& path) {
  Bind();
  if (imageChara == nullptr) return;
  // An empty path means nobody is there: the node is hidden and its last sprite is kept.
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
      // Asks the floors already generated, so Generate has to run before a move to the dungeon
      // picks its music.
      return DungeonAreaManager::GetInstance().IsLastDungeon() ? BGM::Dungeon_Last : BGM::Dungeon;
    case Place::Bar:
      return BGM::Bar1;  // Bar2 once characters sit in the bar
    default:
      return PlayerData::GetInstance().IsNight() ? BGM::Town_Night : BGM::Town_Noon;
  }
}

// ---- messages and choices -----------------------------------------------------------------------

void TownManager::SetMessage(const std::string& text, bool isAnimation) {
  const MessageSpeaker::Parts parts = MessageSpeaker::Split(text);
  // The speaker is updated even when there is no message writer; a text without a speaker hides
  // the name plate.
  ShowSpeaker(parts.name);
  TextMessageManager* writer = TextMessageManager::GetInstance();
  if (writer == nullptr) return;
  if (isAnimation) {
    writer->SetMessageWithEffect(parts.text);
  } else {
    writer->SetMessage(parts.text);
  }
}

void TownManager::ShowSpeaker(const std::string& name) {
  engine::Node& root = GetNode();
  SetText(root.Find("TextSpeaker"), name);
  if (engine::Node* plate = root.Find("PanelSpeaker")) plate->SetActive(!name.empty());
}

void TownManager::SetMessage(Str str, bool isAnimation) { SetMessage(StringData::Get(str), isAnimation); }

void TownManager::SetSelectionText(const std::string& text, int index, bool isGray) {
  Bind();
  if (index < 0 || index >= SelectionCount) {
    engine::Log::Error("SetSelectionText invalid index:" + std::to_string(index));
    return;
  }
  engine::Node* button = buttonSelection[static_cast<std::size_t>(index)];
  // Remembered because EnableSelection has to tell a greyed choice from one that was only switched
  // off for a while.
  isGray_[static_cast<std::size_t>(index)] = isGray;
  if (engine::Node* caption = Caption(button); caption && caption->label) caption->label->text = text;
  Lib::SetButtonEnable(button, !isGray && !text.empty());
  // A choice without a text is no choice: its plate is not shown either.
  if (button != nullptr) button->SetActive(!text.empty());
}

// Rebuilds each button's state from its caption and isGray_, so after a block the greyed and the
// empty choices stay unpressable.
void TownManager::EnableSelection() {
  Bind();
  for (std::size_t i = 0; i < buttonSelection.size(); ++i) {
    engine::Node* caption = Caption(buttonSelection[i]);
    const bool hasText = caption != nullptr && caption->label && !caption->label->text.empty();
    Lib::SetButtonEnable(buttonSelection[i], hasText && !isGray_[i]);
  }
}

// Touches only interactable and leaves the captions and isGray_ alone, which is what lets
// EnableSelection restore the choices.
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
  // Switched off before the script moves on, so a second press cannot follow another choice of the
  // same scene.
  DisableSelection();
  // The script clears the buttons and its labels together, then follows the pressed one.
  if (scenario_) scenario_->SelectJump(index);
}

// Holds off the input panel, the bottom bar and the choices together; SetInputDisable alone
// changes only the panel.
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
  // The panel stays up while any one reason holds. waitBlock_ is a count because delays may
  // overlap: with two running it is 2, and when one ends the remaining 1 still blocks.
  if (inputPanel != nullptr) inputPanel->SetActive(inputBlock_ || moveBlock_ || waitBlock_ > 0);
}

// ---- fades --------------------------------------------------------------------------------------

void TownManager::FadeImage(engine::Node* image, float target, float seconds, std::function<void()> onEnd) {
  // A missing image counts as a fade already finished. Without this call MoveSequence would wait
  // forever for its flag.
  if (image == nullptr) {
    if (onEnd) onEnd();
    return;
  }
  ImageFader::Of(*image).Fade(target, seconds, std::move(onEnd), intervalTick);
}

void TownManager::FadeScreen(bool cover, std::function<void()> action) { FadeScreen(cover, intervalFade, std::move(action)); }

void TownManager::FadeScreen(bool cover, float seconds, std::function<void()> action) {
  Bind();
  // Without a panel the action runs at once, so a warp still reaches the town.
  if (fadePanel == nullptr) {
    if (action) action();
    return;
  }
  if (cover) {
    // Shown before the fade starts, since an earlier uncover has left the panel inactive.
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
  // Time passes only when both flags are set, so a move without a fade costs no minutes even if
  // isElapseTime is true.
  if (isElapseTime && isFade) {
    // Saved at once: the script stored where the move goes before it started, and a game closed on the
    // way must not arrive earlier than it left.
    PlayerData::GetInstance().AddTimeMinutes(elapsedMinutesMovetown);
    PlayerData::GetInstance().Save(true);
  }
  // Chosen after the minutes were added, so a walk that runs into the night already arrives with
  // the night's music.
  const SoundManager::BGM bgm = GetBGM(place);
  // Without a fade everything, the action included, has happened by the time this call returns.
  if (!isFade) {
    SwitchPlace(place);
    SoundManager::GetInstance().PlayBGM(bgm, false, true);
    // Lifted before the action, which may start another move: clearing it afterwards would take
    // away that move's block.
    moveBlock_ = false;
    ApplyInputBlock();
    if (action) action();
    return;
  }
  StartSequence(MoveSequence(place, bgm, std::move(action)));
}

engine::Task TownManager::MoveSequence(Place place, SoundManager::BGM bgm, std::function<void()> action) {
  // The character's fade takes a quarter of the picture's: with a fade of 2 seconds, 0.5.
  const float charInterval = intervalFade * 0.25f;
  const bool isDungeon = place == Place::Dungeon;
  // Shared with the fade's callback, so the flag lives as long as either the sequence or the
  // callback still holds it.
  auto faded = std::make_shared<bool>(false);
  FadeImage(imageBG, 0.0f, intervalFade, [faded] { *faded = true; });
  FadeImage(imageChara, 0.0f, charInterval);
  if (isDungeon) FadeScreen(true, intervalFade, {});
  engine::Until out{[faded] { return *faded; }};
  // The place may change only when the old picture is gone; otherwise the new one would jump in
  // half faded.
  co_await out;

  PlayerData::GetInstance().ShowStatus();
  // In town this also runs the waiting script, while the new picture is still invisible and
  // moveBlock_ still holds the input.
  SwitchPlace(place);
  SoundManager::GetInstance().PlayBGM(bgm, false, true);
  if (isDungeon) FadeScreen(false, intervalFade, {});
  auto shown = std::make_shared<bool>(false);
  FadeImage(imageBG, 1.0f, intervalFade, [shown] { *shown = true; });
  // Lets the character finish together with the picture: with a fade of 2 seconds it starts at 1.5
  // and takes 0.5.
  co_await engine::Wait{intervalFade - charInterval};
  FadeImage(imageChara, 1.0f, charInterval);
  engine::Until in{[shown] { return *shown; }};
  co_await in;
  // Lifted before the action for the same reason as in MovePlace.
  moveBlock_ = false;
  ApplyInputBlock();
  if (action) action();
}

void TownManager::MovePlaceForScenario(Place place, bool isElapseTime, bool isFade, std::function<void()> arrived) {
  // Stored before the move because a move without a fade reaches SwitchPlace inside the call. The
  // move's own action stays empty, so the script is resumed once.
  arrival_ = std::move(arrived);
  MovePlace(place, isElapseTime, isFade, {});
}

void TownManager::SwitchPlace(Place place) {
  if (place == Place::Dungeon) {
    // Entering the dungeon ends the script's move: its continuation is dropped, so no town row
    // runs behind the dungeon.
    arrival_ = {};
    SwitchDungeon();
    RefreshBottomButtons();
    return;
  }
  // Set first, as the picture, the place caption and the arriving script depend on it. The
  // callback below is taken out of arrival_ before it runs, so a script that moves on at once can
  // store the next one.
  currentTownData = &TownData::GetTownData(place);
  UpdateBGImage();
  UpdateStatus();
  // The script goes on with the row after its move, or to the time-over scene after thirty days.
  if (auto arrived = std::exchange(arrival_, {})) arrived();
}

bool TownManager::SwitchTownToDungeon(const Entity_DungeonData::Param* dungeonData, int startIndex, int startFloor) {
  if (dungeonData == nullptr) {
    engine::Log::Error("SwitchTownToDungeon: no dungeon");
    return false;
  }
  DungeonAreaManager& floors = DungeonAreaManager::GetInstance();
  // Generated before anything else changes, so a dungeon that cannot be built leaves the player in
  // town with no time spent.
  if (!floors.Generate(dungeonData->Id, false)) return false;  // logged by the generator
  startDungeonAreaIndex = startIndex;
  // A floor above 0 takes precedence over startIndex: the first Start area on that floor is used.
  // If no area matches, startIndex stands.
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
  // A walk with time and fade: the minutes are added and saved before the picture fades, and the
  // tutorial comes after the dungeon has appeared.
  MovePlace(Place::Dungeon, true, true, [this] { ShowFirstDungeonPopup(); });
  return true;
}

// Two dialogs in a row, the second opened by the answer to the first. The shown flag is saved only
// after the second, so a game closed in between shows both again.
void TownManager::ShowFirstDungeonPopup() {
  if (PlayerData::GetInstance().IsShownFirstDungeonPopup()) return;
  DialogOk::Show(0, nullptr, Str::DM_DIALOG_MARKER_TUTORIAL1, Str::SELECT_NEXT, [this](int, DialogOk::Result) {
    DialogOk::Show(0, nullptr, Str::DM_DIALOG_MARKER_TUTORIAL2, Str::SELECT_NEXT, [this](int, DialogOk::Result) {
      PlayerData::GetInstance().SetIsShownFirstDungeonPopup(true);
      PlayerData::GetInstance().Save(true);
      // Looked up by name, not captured: the copy is made after this callback is set up, and not
      // at all when the dungeon has no marker button.
      if (engine::Node* dummy = GetNode().FindChild("DummyMarker")) dummy->Destroy();
    });
    // A copy of the marker button in front of the dialog's backdrop shows which button the text means.
    const DungeonController* dungeon = GetDungeonController();
    if (dungeon == nullptr || dungeon->buttonMarker == nullptr) return;
    const engine::Rect at = dungeon->buttonMarker->WorldRect();
    engine::Node& dummy = GetNode().CreateChild("DummyMarker");
    // With anchors and pivot at zero, the copied rectangle's corner and size can be used as they
    // are.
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
  // The message and choice windows belong to the town; SwitchTownSequence shows them again on the
  // way back.
  if (messageWindow != nullptr) messageWindow->SetActive(false);
  if (selectWindow != nullptr) selectWindow->SetActive(false);
  DungeonController* dungeon = GetDungeonController();
  if (dungeon == nullptr) {
    engine::Log::Error("SwitchDungeon: the screen has no DungeonController");
    return;
  }
  // startDungeonAreaIndex must be set by now; each way into the dungeon does so before calling
  // MovePlace.
  dungeon->SwitchDungeon(this, DungeonAreaManager::GetInstance().Dungeon(), imageBG, startDungeonAreaIndex);
  SetCharaImage("");
}

bool TownManager::StartScenarioBattle(int dungeonId, int monsterId) {
  const Entity_DungeonData::Param* data = DungeonData::GetInstance().GetData(dungeonId);
  DungeonController* dungeon = GetDungeonController();
  BattleEvent* battle = BattleEvent::GetInstance();
  // The dungeon, the monster and the screen's parts are all checked before anything is changed, so
  // these refusals leave the town as it was.
  if (data == nullptr || monsterId < 0 || MonsterDataTable::GetInstance().FindItemData(monsterId) == nullptr) {
    engine::Log::Error("StartScenarioBattle: no dungeon " + std::to_string(dungeonId) + " or no monster " +
                       std::to_string(monsterId));
    return false;
  }
  if (dungeon == nullptr || battle == nullptr) {
    engine::Log::Error("StartScenarioBattle: the screen has no dungeon or no battle");
    return false;
  }
  DungeonAreaManager& floors = DungeonAreaManager::GetInstance();
  if (!floors.Generate(dungeonId, true)) return false;  // logged by the generator
  // The layout is saved along with the player's position, since ResumeDungeon asks for the saved
  // one when the game starts again.
  floors.Save();
  dungeon->InitData(this, data, imageBG);
  startDungeonAreaIndex = 0;
  dungeon->IsInLoad = true;
  // The player stands in the dungeon before the battle is saved: a game closed from here on resumes
  // the battle, and its end brings the town back at the stored place.
  PlayerData& player = PlayerData::GetInstance();
  player.isInDungeon = true;
  player.dungeonId = dungeonId;
  player.dungeonAreaIndex = 0;
  player.Save(true);
  CloseAllWindows();
  FadeScreen(true, intervalFade, {});
  // The battle is prepared before the move, because the move has no fade and its callback calls
  // Load within the same call.
  battle->InitScenarioBattle(monsterId);
  MovePlace(Place::Dungeon, false, false, [this] {
    if (DungeonController* d = GetDungeonController()) d->Load();
    FadeScreen(false, intervalFade, {});
  });
  return true;
}

void TownManager::SwitchTown(std::function<void()> callback) {
  StartSequence(SwitchTownSequence(std::move(callback)));
}

engine::Task TownManager::SwitchTownSequence(std::function<void()> callback) {
  SoundManager::GetInstance().PlaySE(SoundManager::SE::FootStep);
  moveBlock_ = true;
  ApplyInputBlock();
  FadeScreen(true, intervalFade, {});
  // A little longer than the fade, so the screen is covered before anything is swapped: a fade of
  // 2 seconds waits 2.4.
  co_await engine::Wait{intervalFade * 1.2f};

  if (DungeonController* dungeon = GetDungeonController()) dungeon->SetVisibleWindow(false);
  inputBlock_ = false;  // whatever the dungeon held ends with it
  PlayerData& player = PlayerData::GetInstance();
  player.ShowStatus();
  if (messageWindow != nullptr) messageWindow->SetActive(true);
  if (selectWindow != nullptr) selectWindow->SetActive(true);
  // A dead player is left out, so the label stored for that return is not replaced by the cure's.
  if (!player.IsDead() && player.isBadStatusForTurnDamage()) {
    // A scene label stored by the script (a tournament's result, a battle's aftermath) is kept: only a
    // return to a plain place goes to Viruz's cure.
    if (IsPlaceLabel(player.currentTownPlace)) player.currentTownPlace = PlaceBadStatusReturn;
    // Cleared for a kept scene label too; only the change of destination depends on the label.
    player.RecoveryAllStatus(false);
  }
  // Saved after the label and the cure are settled and before the script runs, so a restart from
  // here resumes at the same scene.
  player.Save(true);
  SetMessage("", false);
  RefreshBottomButtons();
  // The bar comes back before the script goes on, so a scene that holds it off (the time-over scene)
  // keeps it off; the input block covers it until the screen is uncovered. The dungeon's picture gives
  // way to the town's, which a place's move or the scene itself may then replace.
  if (UIManager* ui = UIManager::GetInstance()) ui->EnableBottomButton(true);
  UpdateBGImage();
  // The clock strip shows the hour of the return (a scene label after a battle has no move to refresh it).
  UpdateStatus();
  // Runs behind the covered screen, so the first rows of the scene have changed the picture and
  // text before the player sees them.
  RestoreScenario();
  co_await engine::Wait{intervalFade * 0.5f};

  FadeScreen(false, intervalFade, {});
  co_await engine::Wait{intervalFade};
  // Held until the screen is clear again; a press during the return would otherwise reach a
  // half-shown scene.
  moveBlock_ = false;
  ApplyInputBlock();
  if (callback) callback();
}

// Compares with the places that have a table entry: Viruz is a place, while ViruzDeadReturn is a
// scene. Dungeon has no entry and gives false.
bool TownManager::IsPlaceLabel(const std::string& label) {
  for (const auto& entry : TownData::table()) {
    if (TownData::PlaceName(entry.place) == label) return true;
  }
  return false;
}

void TownManager::Delay(float seconds, std::function<void()> action) {
  StartSequence(DelaySequence(seconds, std::move(action)));
}

engine::Task TownManager::DelaySequence(float seconds, std::function<void()> action) {
  ++waitBlock_;
  ApplyInputBlock();
  co_await engine::Wait{seconds};
  // Lowered before the action, so what the action opens is not held back by this delay; other
  // delays still running keep the panel up.
  --waitBlock_;
  ApplyInputBlock();
  if (action) action();
}

void TownManager::InnRest(int price, int stayMinutes, bool isSleep) {
  StartSequence(InnSequence(price, stayMinutes, isSleep));
}

// The stay is applied behind a covered screen, and the script goes on only once the room is
// visible again. Whether the player can pay was checked by the command that asked the question.
engine::Task TownManager::InnSequence(int price, int stayMinutes, bool isSleep) {
  DisableInput(true);
  SoundManager::GetInstance().PlaySE(SoundManager::SE::FootStep);
  SetMessage(Str::TOWN_INN_REST_START, true);
  co_await engine::Wait{intervalFade};
  FadeScreen(true, intervalFade, {});
  co_await engine::Wait{intervalFade};

  PlayerData& player = PlayerData::GetInstance();
  const bool isTimeOver = TownClock::ApplyInnStay(player, price, stayMinutes, isSleep);
  // ApplyInnStay saves nothing itself, so this one save keeps the time, the price and the healing
  // together.
  player.Save(true);
  UpdateStatus();
  UpdateBGImage();  // the morning (or the evening) outside
  SetMessage("", false);
  co_await engine::Wait{intervalFade * 2};

  SoundManager::GetInstance().PlaySE(SoundManager::SE::HpRecoverry);
  // Asked again after the stay, because the clock may have passed from night to day or back.
  SoundManager::GetInstance().PlayBGM(GetBGM(Place::Inn), false, true);
  FadeScreen(false, intervalFade, {});
  co_await engine::Wait{intervalFade};
  // Given back before the script resumes, so a scene that switches input off itself is not
  // overruled afterwards.
  DisableInput(false);
  if (!scenario_) co_return;
  // Past the limit the stay does not return to the inn's row. Otherwise the script goes on at the
  // row the inn command stored in backScenarioIdForDialog.
  if (isTimeOver) {
    scenario_->ReturnFirstDayForce();
  } else {
    scenario_->BackPlaceForDialog();
  }
}

void TownManager::WarpToTown() {
  // Not undone here: SwitchTownSequence clears the input block and brings the bar back once the
  // screen is covered.
  DisableInput(true);
  SoundManager::GetInstance().PlaySE(SoundManager::SE::Warp);
  FadeScreen(true, intervalWarp, [this] { SwitchTown({}); });
}

std::string TownManager::ReplaceTiredMessage(const std::string& message) {
  const PlayerData& player = PlayerData::GetInstance();
  // The stronger fatigue is asked first, so it wins if both tests hold.
  if (player.IsTired()) return StringData::Get(Str::DM_DESC_VERY_TIRED);
  if (player.IsTiredLittle()) return StringData::Get(Str::DM_DESC_TIRED);
  return message;
}

// ---- the bottom bar -----------------------------------------------------------------------------

int TownManager::BottomIndex(WindowType type) {
  // Position 2 is missing here because the Move button opens the dungeon list, which is not a
  // WindowType.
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
  // Null for the quest window, which has no button of its own; callers must allow for it.
  return i >= 0 ? bottomButtons_[static_cast<std::size_t>(i)] : nullptr;
}

// Sets each button from what exists now, so it has to run again after a window is registered, the
// dungeon is entered or left, or some buttons were held off.
void TownManager::RefreshBottomButtons() {
  Bind();
  auto pressable = [](engine::Node* button, bool isPressable) {
    if (button != nullptr && button->button) button->button->interactable = isPressable;
  };
  for (WindowType type : {WindowType::Item, WindowType::Equip, WindowType::Status, WindowType::Setting}) {
    pressable(BottomButton(type), windows_[static_cast<std::size_t>(type)] != nullptr);
  }
  const DungeonController* dungeon = GetDungeonController();
  const bool isInDungeon = dungeon != nullptr && dungeon->IsInDungeon();
  // Move: the dungeon list or leaving a place in town; the quest list in the dungeon, once there is one.
  pressable(bottomButtons_[2], !isInDungeon || static_cast<bool>(openCheckQuestWindow));
  // Settings: its window, or until there is one, the way back to the title.
  pressable(bottomButtons_[4], true);
}

void TownManager::SetWindow(WindowType type, engine::Node* window) {
  windows_[static_cast<std::size_t>(type)] = window;
  // A window starts hidden once it is registered; passing null takes it away, and the refresh then
  // makes an item, equipment or status button unpressable.
  if (window != nullptr) window->SetActive(false);
  RefreshBottomButtons();
}

void TownManager::OnClickItem(bool isSkipCheck) {
  SoundManager::PlayButtonSE();
  BattleEvent* battle = BattleEvent::GetInstance();
  // The gauge matters only for opening in a battle: closing the window is always allowed, and
  // isSkipCheck passes the test by. A refusal tells the player the cost and opens nothing.
  if (!isSkipCheck && !IsWindowOpen(WindowType::Item) && battle != nullptr && battle->IsInBattle() &&
      battle->Session() != nullptr && !battle->Session()->Gauge().IsCanUseItem() && !battle->IsSkipCheckActionGauge()) {
    battle->SetNotEnoughACGaugeMessage(Const::ActionGauge::UseItemGauge);
    return;
  }
  OpenWindow(WindowType::Item);
}

void TownManager::OnClickEquip(bool isSkipCheck) {
  SoundManager::PlayButtonSE();
  BattleEvent* battle = BattleEvent::GetInstance();
  // The same rule as for items, against the gauge needed for equipment.
  if (!isSkipCheck && !IsWindowOpen(WindowType::Equip) && battle != nullptr && battle->IsInBattle() &&
      battle->Session() != nullptr && !battle->Session()->Gauge().IsCanEquipItem() && !battle->IsSkipCheckActionGauge()) {
    battle->SetNotEnoughACGaugeMessage(Const::ActionGauge::UseEquipGauge);
    return;
  }
  OpenWindow(WindowType::Equip);
}

void TownManager::OnClickMove() {
  SoundManager::PlayButtonSE();
  OnClickDungeonList(false);
}

StageSelectWindowController* TownManager::GetStageSelect() const {
  engine::Scene* scene = GetScene();
  return scene != nullptr ? scene->FindBehaviour<StageSelectWindowController>(StageSelectWindowController::kObjectName)
                          : nullptr;
}

void TownManager::OnClickDungeonList(bool isRequestDungeonList) {
  // During the opening the button does nothing, so the player cannot walk out of its scenes.
  if (scenario_ && scenario_->IsInOpening()) return;
  StageSelectWindowController* list = GetStageSelect();
  const bool isListOpen = list != nullptr && list->IsOpen();
  const DungeonController* dungeon = GetDungeonController();
  if (dungeon != nullptr && dungeon->IsInDungeon()) {
    // In the dungeon a direct request for the list comes first, then closing an open list, and
    // only then the quest list.
    if (isRequestDungeonList && list != nullptr) {
      list->OpenWindow(this);
    } else if (isListOpen) {
      list->CloseWindow();
    } else if (openCheckQuestWindow) {
      openCheckQuestWindow(true);
    }
    RefreshMoveCaption();
    return;
  }
  const Place place = currentTownData->place;
  if (place != Place::Street && place != Place::BackStreet) {
    // Inside a house or a shop the button leads back out, to the place the script named for it.
    CloseAllWindows();
    if (list != nullptr) list->CloseWindow();
    RefreshMoveCaption();
    if (scenario_) {
      // The choices belong to the place being left; still on screen, they could be pressed while
      // the script is already going back.
      scenario_->ClearChoices();
      scenario_->BackPlace();
    }
    return;
  }
  if (list == nullptr) {
    engine::Log::Error("OnClickDungeonList: the town has no dungeon list");
    return;
  }
  if (isListOpen) {
    list->CloseWindow();
  } else {
    CloseAllWindows();
    // Handed over before OpenWindow, which reads it to decide whether the quest tab can be
    // pressed.
    list->openQuestList = openCheckQuestWindow ? [this] { openCheckQuestWindow(true); } : std::function<void()>{};
    list->OpenWindow(this);
  }
  RefreshMoveCaption();
}

// The caption follows the list's real state, so this is called after the list opens or closes, not
// before.
void TownManager::RefreshMoveCaption() {
  const StageSelectWindowController* list = GetStageSelect();
  const bool isOpen = list != nullptr && list->IsOpen();
  if (engine::Node* text = Caption(bottomButtons_[2]); text && text->label) {
    text->label->text = StringData::Get(isOpen ? Str::TOWN_BUTTON_CLOSE : Str::TOWN_BUTTON_MOVE);
  }
}

void TownManager::OnClickStatus() {
  SoundManager::PlayButtonSE();
  OpenWindow(WindowType::Status);
}

void TownManager::OnClickSetting() {
  SoundManager::PlayButtonSE();
  // Without a settings window the button still has a use: it offers the way back to the title.
  if (windows_[static_cast<std::size_t>(WindowType::Setting)] == nullptr) {
    AskReturnToTitle();
    return;
  }
  OpenWindow(WindowType::Setting);
}

void TownManager::AskReturnToTitle() {
  DialogYesNo::Show(0, nullptr, Str::TOWN_DIALOG_RETURN_TITLE, [](int, DialogYesNo::Result result) {
    if (result != DialogYesNo::Result::ButtonYes) return;
    // Everything is saved as it happens; the flush makes sure the file has it before the scene goes.
    PlayerData::GetInstance().Save(true);
    engine::SceneManager::Get().LoadScene(Const::Scene::Title);
  });
}

bool TownManager::IsWindowOpen(WindowType type) const {
  const engine::Node* window = windows_[static_cast<std::size_t>(type)];
  return window != nullptr && window->IsActiveSelf();
}

// Works as a toggle: a press on the button of an open window closes it. Only one window is up at a
// time, so the others and the dungeon list are closed first.
void TownManager::OpenWindow(WindowType type) {
  engine::Node* window = windows_[static_cast<std::size_t>(type)];
  if (window == nullptr) return;
  if (IsWindowOpen(type)) {
    CloseWindow(type);
    return;
  }
  for (int other = 0; other < WindowTypeCount; ++other) {
    // The target itself is left out, because closing it would fire a close action that was stored
    // for it a moment ago.
    if (other != static_cast<int>(type)) CloseWindow(static_cast<WindowType>(other));
  }
  if (StageSelectWindowController* list = GetStageSelect()) list->CloseWindow();
  RefreshMoveCaption();
  window->SetActive(true);
  if (engine::Node* text = Caption(BottomButton(type)); text && text->label) {
    text->label->text = StringData::Get(Str::TOWN_BUTTON_CLOSE);
  }
}

void TownManager::OpenWindow(WindowType type, std::function<void()> closeAction) {
  // There is one slot for a close action, so a new one replaces the old. It is stored before
  // opening; if the window is already open, the toggle closes it and runs the action at once.
  windowTypeCloseAction = type;
  actionCloseBottomButton = std::move(closeAction);
  OpenWindow(type);
}

bool TownManager::OpenWindowForFullBag(bool isEquip, std::function<void()> onClose) {
  const WindowType type = isEquip ? WindowType::Equip : WindowType::Item;
  // False tells the caller that no window opened and onClose will never be called.
  if (windows_[static_cast<std::size_t>(type)] == nullptr) return false;
  // Only this window's button works while the bag is sorted, so the find's question comes back next.
  for (std::size_t i = 0; i < bottomButtons_.size(); ++i) {
    engine::Node* button = bottomButtons_[i];
    // For items only position 0 stays pressable, for equipment only position 1; pressing it closes
    // the window and so ends the sorting.
    if (button != nullptr && button->button) button->button->interactable = static_cast<int>(i) == BottomIndex(type);
  }
  // Set only when the item bag is full; sorting equipment leaves it false.
  isOrganizeForItemFull_ = !isEquip;
  OpenWindow(type, [this, onClose = std::move(onClose)] {
    isOrganizeForItemFull_ = false;
    // The other buttons come back before onClose, so a callback that restricts the bar again has
    // the last word.
    RefreshBottomButtons();
    if (onClose) onClose();
  });
  return true;
}

void TownManager::CloseWindow(WindowType type) {
  engine::Node* window = windows_[static_cast<std::size_t>(type)];
  if (window == nullptr) return;
  window->SetActive(false);
  // The quest window has no button, so Caption gives null and the table is never read at index -1.
  if (engine::Node* text = Caption(BottomButton(type)); text && text->label) {
    text->label->text = StringData::Get(kBottomCaptions[BottomIndex(type)]);
  }
  // Does not ask whether the window was visible: a close action still waiting for this type runs
  // even if the window is already hidden.
  if (actionCloseBottomButton && windowTypeCloseAction == type) {
    auto action = std::move(actionCloseBottomButton);
    // The slot is emptied before the action runs, so the action can open another window with a
    // close action of its own.
    actionCloseBottomButton = {};
    action();
  }
}

void TownManager::ReturnScenario(const std::string& label, bool isBackPlace) {
  // An open shop takes over the whole return: it closes itself and receives only isBackPlace, and
  // nothing below runs.
  if (ShopWindowController* shop = ShopWindowController::GetInstance(); shop != nullptr && shop->IsOpen()) {
    shop->CloseWindow();
    shop->ReturnScenario(isBackPlace);
    return;
  }
  CloseAllWindows();
  // The bar as a whole comes first, then RefreshBottomButtons decides button by button, so those
  // without a window end up unpressable again.
  if (UIManager* ui = UIManager::GetInstance()) ui->EnableBottomButton(true);
  // A service may have left only some buttons pressable (the random shop keeps the equipment one).
  RefreshBottomButtons();
  UpdateStatus();  // the gold and the clock strip after what the window did
  if (!scenario_) return;
  scenario_->ClearChoices();
  // A label takes precedence over isBackPlace. Without one, true returns to the place's row and
  // false to the row stored for a dialog.
  if (!label.empty()) {
    scenario_->JumpScenario(label);
  } else if (isBackPlace) {
    scenario_->BackPlace();
  } else {
    scenario_->BackPlaceForDialog();
  }
}

void TownManager::StartDelayAndReturnScenario(float seconds, bool isEnableBottomButton) {
  Delay(seconds, [this, isEnableBottomButton] {
    if (isEnableBottomButton) {
      if (UIManager* ui = UIManager::GetInstance()) ui->EnableBottomButton(true);
    }
    // With an empty label and true this ends in BackPlace, or in the shop's own return if the shop
    // is open.
    ReturnScenario("", true);
  });
}

void TownManager::CloseAllWindows() {
  // Goes through CloseWindow for hidden windows as well, which resets their captions and runs a
  // close action still waiting.
  for (int type = 0; type < WindowTypeCount; ++type) CloseWindow(static_cast<WindowType>(type));
}
