/*
 * Creates a question dialog from its layout, fills in its texts and passes the chosen answer to a
 * callback. The Show overloads all end in the one that takes plain strings: Str ids are looked up
 * in StringData on the way, and calls without button texts get the YND_BUTTON ones. Each button is
 * bound to a Result as an int, which Deliver casts back for the callback.
 */
#include "game/presentation/DialogYesNo.h"

#include "engine/Node.h"
#include "game/core/StringData.h"

DialogYesNo* DialogYesNo::Show(int dialogId, engine::Node* parent, const std::string& message,
                               const std::string& textButtonYes, const std::string& textButtonNo,
                               Callback callback) {
  DialogYesNo* dialog = Create<DialogYesNo>(kLayout, parent);
  // Nothing was created, so the callback is dropped and never called; callers must allow for null.
  if (dialog == nullptr) return nullptr;
  // Binding here makes the node fields usable as soon as Show returns, without waiting for Start.
  dialog->Bind();
  dialog->dialogId = dialogId;
  dialog->callbackDialog = std::move(callback);
  dialog->SetLabel("TextMessage", message);
  dialog->SetLabel("TextButtonYes", textButtonYes);
  dialog->SetLabel("TextButtonNo", textButtonNo);
  return dialog;
}

DialogYesNo* DialogYesNo::Show(int dialogId, engine::Node* parent, const std::string& message, Str textButtonYes,
                               Str textButtonNo, Callback callback) {
  return Show(dialogId, parent, message, StringData::Get(textButtonYes), StringData::Get(textButtonNo),
              std::move(callback));
}

DialogYesNo* DialogYesNo::Show(int dialogId, engine::Node* parent, const std::string& message, Callback callback) {
  return Show(dialogId, parent, message, Str::YND_BUTTON_YES, Str::YND_BUTTON_NO, std::move(callback));
}

DialogYesNo* DialogYesNo::Show(int dialogId, engine::Node* parent, Str message, Str textButtonYes,
                               Str textButtonNo, Callback callback) {
  return Show(dialogId, parent, StringData::Get(message), textButtonYes, textButtonNo, std::move(callback));
}

DialogYesNo* DialogYesNo::Show(int dialogId, engine::Node* parent, Str message, Callback callback) {
  return Show(dialogId, parent, StringData::Get(message), std::move(callback));
}

void DialogYesNo::Bind() {
  // Show and Start both call this, and the flag keeps the buttons from being bound twice.
  if (bound_) return;
  bound_ = true;
  textMessage = GetNode().Find("TextMessage");
  textButtonYes = GetNode().Find("TextButtonYes");
  textButtonNo = GetNode().Find("TextButtonNo");
  BindButton("Background", static_cast<int>(Result::Cancel));
  BindButton("ButtonYes", static_cast<int>(Result::ButtonYes));
  BindButton("ButtonNo", static_cast<int>(Result::ButtonNo));
}

void DialogYesNo::Start() { Bind(); }

void DialogYesNo::Deliver(int result) {
  if (callbackDialog) callbackDialog(dialogId, static_cast<Result>(result));
}
