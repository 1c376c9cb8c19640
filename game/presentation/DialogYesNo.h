/*
 * Declares a dialog that is opened through a static Show and answers through a callback with the
 * caller's id. The id lets one callback serve several dialogs, as it comes back unchanged with the
 * Result.
 */
#pragma once
#include <functional>
#include <string>

#include "Str.h"
#include "game/presentation/DialogBase.h"

// A question with a yes and a no button. A press on the backdrop answers Cancel, not ButtonNo.
class DialogYesNo : public DialogBase {
 public:
  // Bind and Deliver carry these values as int, so a new button needs a value here and a
  // BindButton call.
  enum class Result { Cancel = 0, ButtonYes = 1, ButtonNo = 2 };
  using Callback = std::function<void(int dialogId, Result result)>;
  static constexpr const char* kLayout = "Prefabs/Dialog/DialogYesNo";

  static DialogYesNo* Show(int dialogId, engine::Node* parent, const std::string& message,
                           const std::string& textButtonYes, const std::string& textButtonNo, Callback callback);
  static DialogYesNo* Show(int dialogId, engine::Node* parent, const std::string& message, Str textButtonYes,
                           Str textButtonNo, Callback callback);
  static DialogYesNo* Show(int dialogId, engine::Node* parent, const std::string& message, Callback callback);
  static DialogYesNo* Show(int dialogId, engine::Node* parent, Str message, Str textButtonYes, Str textButtonNo,
                           Callback callback);
  static DialogYesNo* Show(int dialogId, engine::Node* parent, Str message, Callback callback);

  void Start() override;

  // The three node pointers are null until Bind has looked them up by name in the layout.
  engine::Node* textMessage = nullptr;
  engine::Node* textButtonYes = nullptr;
  engine::Node* textButtonNo = nullptr;
  Callback callbackDialog;

 private:
  void Bind();
  void Deliver(int result) override;
  bool bound_ = false;
};
