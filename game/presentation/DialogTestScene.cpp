/*
 * Connects a test screen's buttons to the dialog and message calls and writes each answer into one
 * text label. Start attaches the click handlers; the answers come back later through callbacks
 * that all end in ShowResult. A button or label missing from the layout is passed over, so the
 * rest of the scene keeps working.
 */
#include "game/presentation/DialogTestScene.h"

#include <string>

#include "engine/Node.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/DialogYesNo.h"
#include "game/presentation/TextMessageManager.h"

namespace {
const char* YesNoName(DialogYesNo::Result result) {
  switch (result) {
    case DialogYesNo::Result::Cancel: return "Cancel";
    case DialogYesNo::Result::ButtonYes: return "ButtonYes";
    case DialogYesNo::Result::ButtonNo: return "ButtonNo";
  }
  return "?";
}
}  // namespace

void DialogTestScene::Start() {
  engine::Node& root = GetNode();
  auto bind = [&root](const char* name, std::function<void()> action) {
    if (engine::Node* n = root.Find(name); n != nullptr && n->button) n->button->onClick = std::move(action);
  };
  // Each handler keeps its own copy, so the callback outlives Start. It holds `this`, so the scene
  // must still exist when a dialog answers.
  DialogYesNo::Callback answer = [this](int id, DialogYesNo::Result result) {
    ShowResult("yes/no", id, YesNoName(result));
  };
  bind("ButtonAskYesNo", [answer] {
    DialogYesNo::Show(1, nullptr, "Open the gate to the lower floor?", "Open", "Leave it", answer);
  });
  // One press opens both dialogs without waiting for the first answer; ids 1 and 2 tell the
  // answers apart.
  bind("ButtonAskTwice", [answer] {
    DialogYesNo::Show(1, nullptr, "First question: rest at the inn?", "Rest", "Not now", answer);
    DialogYesNo::Show(2, nullptr, "Second question: pay 10 coins?", "Pay", "Keep them", answer);
  });
  bind("ButtonTypeMessage", [this] {
    if (TextMessageManager* typing = TextMessageManager::GetInstance()) {
      typing->SetMessageWithEffect("The lantern flickers <color=#FFD24AFF>twice</color> and goes out.", nullptr,
                                   [this] { ShowResult("message", 0, "typed"); });
    }
  });
  bind("ButtonNotice", [this] {
    DialogOk::Show(3, nullptr, "The bag is full.", "Close", [this](int id, DialogOk::Result result) {
      ShowResult("ok", id, result == DialogOk::Result::ButtonOk ? "ButtonOk" : "Cancel");
    });
  });
}

void DialogTestScene::ShowResult(const char* dialog, int dialogId, const char* result) {
  engine::Node* label = GetNode().Find("TextResult");
  if (label == nullptr || !label->label) return;
  // Declining the second question, for example, gives "yes/no 2: ButtonNo".
  label->label->text = std::string(dialog) + " " + std::to_string(dialogId) + ": " + result;
}
