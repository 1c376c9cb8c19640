#pragma once
#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Node.h"

// What the OK and yes/no dialogs share: building from a layout under a parent ("Canvas" of the current
// scene by default), the background press, and the answer that is given once and removes the dialog.
class DialogBase : public engine::Behaviour {
 public:
  int dialogId = -1;

  bool IsAnswered() const { return answered_; }

 protected:
  // The dialog built from `layout` under `parent`, or null (with an error log).
  template <typename T>
  static T* Create(std::string_view layout, engine::Node* parent);
  static engine::Node* Instantiate(std::string_view layout, engine::Node* parent);

  void SetLabel(const char* child, const std::string& text);
  void BindButton(const char* child, int result);
  // Plays the click, hands the result to the callback and removes the dialog. Later presses (a second
  // tap in the same frame) are ignored.
  void Answer(int result);
  virtual void Deliver(int result) = 0;

 private:
  bool answered_ = false;
};

template <typename T>
T* DialogBase::Create(std::string_view layout, engine::Node* parent) {
  engine::Node* node = Instantiate(layout, parent);
  return node != nullptr ? node->template GetBehaviour<T>() : nullptr;
}
