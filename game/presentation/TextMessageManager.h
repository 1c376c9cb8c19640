#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/Task.h"

namespace engine {
class Node;
}

// Types messages into labels a few characters at a time, at the speed the player chose. It lives on the
// object named "UIMamager". While a text types, the tap catcher ("LockTextObject") is shown; a tap on it
// completes the text. Colour tags arrive whole, and an open colour span is always shown with its closing
// tag. A newer message stops an older one at the older one's next step.
// Layout fields: "message" (the default label's object name), "lock" (the tap catcher's object name).
class TextMessageManager : public engine::Behaviour {
 public:
  using OnCallbackTextFinished = std::function<void()>;
  using Callback = OnCallbackTextFinished;
  static constexpr const char* kObjectName = "UIMamager";

  TextMessageManager() = default;
  explicit TextMessageManager(const nlohmann::json& params);

  static TextMessageManager* GetInstance();
  static void DisableInput();
  static void EnableInput();

  void Start() override;

  void SetMessage(const std::string& msg, engine::Node* label = nullptr);
  void SetMessageWithEffect(const std::string& msg, engine::Node* label = nullptr, Callback callback = {});
  void OnClickLockObject() { isStopStartTextEffect = true; }
  void SetEnableLock(bool isLock);

  // Characters per step and the pause after each step for a language and a text speed (1 slow, 2 normal,
  // 3 fast; anything else counts as fast).
  struct Pace {
    float interval = 0.0f;
    int chars = 1;
  };
  Pace GetPace(bool isJapanese, int textSpeed) const;

  // The texts a typing run shows after each step, with `chars` characters a step (for tests and tools).
  static std::vector<std::string> TypingSteps(std::string_view msg, int chars);

  bool IsTyping() const { return typing_ > 0; }

  engine::Node* textMessage = nullptr;
  engine::Node* lockTextObject = nullptr;
  float intervalTextEffect = 0.015f;
  int textEffectCharNum = 2;
  int textEffectCharNumMultiple = 2;
  bool isForceEnd = false;
  bool isStopStartTextEffect = false;

 private:
  engine::Task TypingRun(std::string msg, engine::Node* label, Callback callback, std::uint64_t run);
  void Bind();
  static void SetLabelText(engine::Node* label, const std::string& text);

  std::string messageName_ = "TextMessage";
  std::string lockName_ = "LockTextObject";
  std::uint64_t currentRun_ = 0;
  int typing_ = 0;
  bool bound_ = false;
};
