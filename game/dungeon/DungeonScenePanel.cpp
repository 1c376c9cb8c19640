/*
 * Puts a dungeon scene on screen: it finds the panel's child nodes once, passes button presses to
 * the scenario manager and carries out what the manager asks through the host interface. Outside
 * code enters by the static Run, which finds the panel of the current scene and starts the label
 * on its manager. The manager is created on first use and calls back into this same panel. Choice
 * buttons are filled first and become pressable only in EnableChoices.
 */
#include "game/dungeon/DungeonScenePanel.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/dungeon/DungeonController.h"
#include "game/dungeon/DungeonScenarioManager.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/TextMessageManager.h"
#include "game/town/MessageSpeaker.h"

namespace {

engine::Node* Caption(engine::Node* button) { return button != nullptr ? button->Find("Text") : nullptr; }

}  // namespace

// Constructor and destructor are defined here because the header only forward declares
// DungeonScenarioManager, and the unique_ptr needs the complete type to destroy it.
DungeonScenePanel::DungeonScenePanel() = default;
DungeonScenePanel::~DungeonScenePanel() = default;

DungeonScenePanel* DungeonScenePanel::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<DungeonScenePanel>(kObjectName) : nullptr;
}

void DungeonScenePanel::Run(const std::string& label, std::function<void()> done) {
  DungeonScenePanel* panel = GetInstance();
  if (panel == nullptr) {
    engine::Log::Error("DungeonScenePanel: no scene panel on this screen; the scene " + label + " is skipped");
    // The end action still runs without a panel, so a caller waiting for the scene to finish goes
    // on.
    if (done) done();
    return;
  }
  panel->Manager().StartScenario(label, std::move(done));
}

void DungeonScenePanel::Start() { Bind(); }

// Creates the interpreter on first use with this panel as its host, so it works whether or not
// Start has run.
DungeonScenarioManager& DungeonScenePanel::Manager() {
  if (!manager) manager = std::make_unique<DungeonScenarioManager>(*this, PlayerData::GetInstance());
  return *manager;
}

// Called by Start and by the host methods that touch the nodes, so whichever comes first does the
// lookup. A child that is not found stays null and is not searched for again, which is why the
// users of these pointers check them.
void DungeonScenePanel::Bind() {
  if (bound) return;
  bound = true;
  engine::Node& root = GetNode();
  imageCharacter = root.Find("ImageScenarioChara");
  textMessage = root.Find("TextScenarioMessage");
  panelSpeaker = root.Find("PanelScenarioSpeaker");
  textSpeaker = root.Find("TextScenarioSpeaker");
  for (int i = 0; i < 2; ++i) {
    // Node names count from 1 and choice indices from 0: ButtonScenario1 reports choice 0.
    engine::Node* button = root.Find("ButtonScenario" + std::to_string(i + 1));
    buttons[static_cast<std::size_t>(i)] = button;
    if (button != nullptr && button->button) {
      button->button->onClick = [this, i] { Manager().OnClickSelection(i); };
    }
  }
}

void DungeonScenePanel::SetVisible(bool isVisible) {
  Bind();
  if (!isVisible) {
    if (DungeonController* dungeon = DungeonController::GetInstance()) dungeon->SetMessage("", false);
  }
  GetNode().SetActive(isVisible);
}

void DungeonScenePanel::SetMessage(const std::string& text) {
  Bind();
  const MessageSpeaker::Parts parts = MessageSpeaker::Split(text);
  if (textSpeaker != nullptr && textSpeaker->label) textSpeaker->label->text = parts.name;
  // A text without a speaker hides the name plate instead of showing it empty.
  if (panelSpeaker != nullptr) panelSpeaker->SetActive(!parts.name.empty());
  if (textMessage == nullptr || !textMessage->label) return;
  TextMessageManager* writer = TextMessageManager::GetInstance();
  // The typed effect is used only for a text on an active panel. While a scene opens, the message
  // is cleared before the panel is shown, so that call sets the text directly.
  if (writer != nullptr && !parts.text.empty() && GetNode().IsActiveSelf()) {
    writer->SetMessageWithEffect(parts.text, textMessage);
  } else if (writer != nullptr) {
    writer->SetMessage(parts.text, textMessage);
  } else {
    textMessage->label->text = parts.text;
  }
}

void DungeonScenePanel::SetCharaImage(const std::string& path) {
  Bind();
  if (imageCharacter == nullptr) return;
  if (path.empty()) {
    imageCharacter->SetActive(false);
    return;
  }
  if (!imageCharacter->image) imageCharacter->AddImage();
  imageCharacter->image->sprite = path;
  imageCharacter->SetActive(true);
}

void DungeonScenePanel::SetChoice(int index, const std::string& text, bool gray) {
  Bind();
  if (index < 0 || index > 1) return;
  engine::Node* button = buttons[static_cast<std::size_t>(index)];
  // Remembered here because EnableChoices decides later, when the scene waits, and must leave grey
  // choices disabled.
  isGray[static_cast<std::size_t>(index)] = gray;
  if (engine::Node* caption = Caption(button); caption != nullptr && caption->label) caption->label->text = text;
  // Enabled by the next wait, not before: a press must never run ahead of the rows.
  Lib::SetButtonEnable(button, false);
  if (button != nullptr) button->SetActive(!text.empty());
}

void DungeonScenePanel::ClearChoices() {
  for (int i = 0; i < 2; ++i) SetChoice(i, "", false);
}

void DungeonScenePanel::EnableChoices() {
  Bind();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    engine::Node* caption = Caption(buttons[i]);
    // The caption decides whether there is a choice to press, so a button without a caption label
    // stays disabled.
    const bool hasText = caption != nullptr && caption->label && !caption->label->text.empty();
    Lib::SetButtonEnable(buttons[i], hasText && !isGray[i]);
  }
}

void DungeonScenePanel::UpdateStatus() {
  // The dungeon's screen shows no purse while a scene runs; the status window reads it when opened.
}

void DungeonScenePanel::PlayBGM(const std::string& name) { SoundManager::GetInstance().PlayBGM(name, false); }
