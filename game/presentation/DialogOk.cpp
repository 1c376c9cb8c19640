/*
 * Shows a one-button notice. The Show overloads resolve text ids and the default caption, then all
 * end in the first one, which builds the dialog, binds its buttons and fills in the texts. A press
 * comes back through Deliver to the stored callback.
 */
#include "game/presentation/DialogOk.h"

#include "engine/Node.h"
#include "game/core/StringData.h"

DialogOk* DialogOk::Show(int dialogId, engine::Node* parent, const std::string& message,
                         const std::string& textButtonOk, Callback callback) {
  DialogOk* dialog = Create<DialogOk>(kLayout, parent);
  // When the dialog cannot be built, the callback is dropped without being called, so a caller
  // waiting for an answer must check for null.
  if (dialog == nullptr) return nullptr;
  // Binding here makes the dialog usable as soon as Show returns; the later call from Start then
  // does nothing because of bound_.
  dialog->Bind();
  dialog->dialogId = dialogId;
  dialog->callbackDialog = std::move(callback);
  dialog->SetLabel("TextMessage", message);
  dialog->SetLabel("TextButtonOk", textButtonOk);
  return dialog;
}

DialogOk* DialogOk::Show(int dialogId, engine::Node* parent, const std::string& message, Callback callback) {
  return Show(dialogId, parent, message, StringData::Get(Str::DLGOK_OK), std::move(callback));
}

DialogOk* DialogOk::Show(int dialogId, engine::Node* parent, Str message, Str textButtonOk, Callback callback) {
  return Show(dialogId, parent, StringData::Get(message), StringData::Get(textButtonOk), std::move(callback));
}

DialogOk* DialogOk::Show(int dialogId, engine::Node* parent, Str message, Callback callback) {
  return Show(dialogId, parent, StringData::Get(message), std::move(callback));
}

void DialogOk::Bind() {
  if (bound_) return;
  bound_ = true;
  textMessage = GetNode().Find("TextMessage");
  textButtonOk = GetNode().Find("TextButtonOk");
  BindButton("Background", static_cast<int>(Result::Cancel));
  BindButton("ButtonOk", static_cast<int>(Result::ButtonOk));
}

void DialogOk::Start() { Bind(); }

void DialogOk::Deliver(int result) {
  // An empty callback is allowed: the press still closes the dialog through Answer.
  if (callbackDialog) callbackDialog(dialogId, static_cast<Result>(result));
}
