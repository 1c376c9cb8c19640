#include "game/core/TitleManager.h"

#include "engine/Node.h"

void TitleManager::Start() {
  engine::Node& root = GetNode();
  textStatus_ = root.Find("TextStatus");
  if (engine::Node* story = root.Find("ButtonStory"); story != nullptr && story->button) {
    story->button->onClick = [this] { OnClickStoyMode(); };
  }
  if (engine::Node* challenge = root.Find("ButtonChallenge"); challenge != nullptr && challenge->button) {
    challenge->button->onClick = [this] { OnClickChallengeMode(); };
  }
}

void TitleManager::OnClickStoyMode() { ShowChoice("Story mode"); }
void TitleManager::OnClickChallengeMode() { ShowChoice("Challenge mode"); }

void TitleManager::ShowChoice(const char* text) {
  if (textStatus_ != nullptr && textStatus_->label) textStatus_->label->text = text;
}
