/*
 * Declares the one-button notice, which is created through Show and reports its single answer to a
 * callback together with the caller's dialogId.
 */
#pragma once
#include <functional>
#include <string>

#include "Str.h"
#include "game/presentation/DialogBase.h"

// A notice with one button. A press on the backdrop answers Cancel.
class DialogOk : public DialogBase {
 public:
  // The values travel as plain int through BindButton and Answer and are cast back in Deliver.
  enum class Result { Cancel = 0, ButtonOk = 1 };
  using Callback = std::function<void(int dialogId, Result result)>;
  static constexpr const char* kLayout = "Prefabs/Dialog/DialogOk";

  static DialogOk* Show(int dialogId, engine::Node* parent, const std::string& message,
                        const std::string& textButtonOk, Callback callback);
  static DialogOk* Show(int dialogId, engine::Node* parent, const std::string& message, Callback callback);
  static DialogOk* Show(int dialogId, engine::Node* parent, Str message, Str textButtonOk, Callback callback);
  static DialogOk* Show(int dialogId, engine::Node* parent, Str message, Callback callback);

  void Start() override;

  // Found by Bind among the dialog's children and not owned here; null when the layout lacks the
  // child.
  engine::Node* textMessage = nullptr;
  engine::Node* textButtonOk = nullptr;
  Callback callbackDialog;

 private:
  void Bind();
  void Deliver(int result) override;
  // Lets both Show and Start call Bind while the work is done once.
  bool bound_ = false;
};
