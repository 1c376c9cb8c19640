#pragma once
#include <string>

#include "Str.h"  // generated from assets/Data/StringData.csv
#include "engine/Behaviour.h"
#include "engine/Task.h"

namespace engine {
class Node;
}

// A picture that fades in, stays and fades out over the scene, then removes itself. It does not block
// input.
class PopupTextController : public engine::Behaviour {
 public:
  enum class Type { PlayerLVup = 0, SoulTransfer = 1, QuestAccepted = 2, QuestComplete = 3, Congraturations = 4 };
  static constexpr const char* kLayout = "Prefabs/Popup/PopupText";

  static const char* GetTypeName(Type type);
  static Str GetTypeText(Type type);
  // The picture "Images/Other/<type name>" with the type's text over it.
  static PopupTextController* Show(Type type);
  static PopupTextController* Show(const std::string& imagePath);

  void Start() override;

  engine::Node* imagePopupText = nullptr;
  engine::Node* textPopupText = nullptr;  // the words over the banner (child "TextPopupText"); may be absent
  float intervalTick = 0.02f;
  float intervalFadeIn = 0.25f;
  float intervalShow = 2.0f;
  float intervalFadeOut = 0.5f;

  float GetOpacity() const;

 private:
  engine::Task Run();
  engine::Task Fade(float target, float interval);
  void SetOpacity(float alpha);
  void Bind();
};
