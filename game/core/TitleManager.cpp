#include "game/core/TitleManager.h"

#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "game/core/Const.h"
#include "game/core/PrefsStore.h"

TitleManager::Links& TitleManager::Presentation() {
  static Links links;
  return links;
}

void TitleManager::Start() {
  engine::Node& root = GetNode();
  if (engine::Node* story = root.Find("ButtonStory"); story != nullptr && story->button) {
    story->button->onClick = [this] { OnClickStoyMode(); };
  }
  if (engine::Node* challenge = root.Find("ButtonChallenge"); challenge != nullptr && challenge->button) {
    challenge->button->onClick = [this] { OnClickChallengeMode(); };
  }
}

void TitleManager::OnClickStoyMode() { OnClickMode(SettingData::Mode::Story); }
void TitleManager::OnClickChallengeMode() { OnClickMode(SettingData::Mode::Challenge); }

void TitleManager::OnClickMode(SettingData::Mode mode) {
  if (isStarting_) return;
  if (Presentation().playClickSound) Presentation().playClickSound();
  if (IsFirstPlay() || !Presentation().startShowStory) {
    StartWithPlayMode(mode);
    return;
  }
  modeStart = mode;
  Presentation().startShowStory(*this, true);
}

bool TitleManager::IsFirstPlay() { return PrefsStore::GetBool(KEY_FIRST_PLAY, false); }
void TitleManager::SetFirstPlay(bool isPlayed) { PrefsStore::SetBool(KEY_FIRST_PLAY, isPlayed); }

void TitleManager::StartWithPlayMode(SettingData::Mode mode) {
  // A second tap during the move must not reload the state and load the town twice.
  if (isStarting_) return;
  isStarting_ = true;
  SettingData::SetPlayMode(mode);
  if (Presentation().moveScene) {
    Presentation().moveScene(Const::Scene::Town);
  } else {
    engine::SceneManager::Get().LoadScene(Const::Scene::Town);
  }
}
