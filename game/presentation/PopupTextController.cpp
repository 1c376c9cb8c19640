/*
 * Builds a banner popup from the kLayout prefab under the current scene's Canvas, gives it a
 * picture and words, and lets it run its course as a coroutine. Show does the building and leaves
 * the popup at opacity 0; Start then launches Run, which fades in, holds, fades out and destroys
 * the node. Picture and words share one opacity, written through SetOpacity. The child nodes are
 * looked up in Bind, which Show needs before Start has run and which is harmless to repeat.
 */
#include "game/presentation/PopupTextController.h"

#include <algorithm>
#include <cmath>

#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PictureInfo.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/core/StringData.h"
#include "game/presentation/SceneFadeManager.h"

const char* PopupTextController::GetTypeName(Type type) {
  switch (type) {
    case Type::PlayerLVup: return "PlayerLVup";
    case Type::SoulTransfer: return "SoulTransfer";
    case Type::QuestAccepted: return "QuestAccepted";
    case Type::QuestComplete: return "QuestComplete";
    case Type::Congraturations: return "Congraturations";
  }
  // Reached by a value cast from outside the enum; GetTypeText falls back to the same type, so
  // picture and words still agree.
  return "PlayerLVup";
}

Str PopupTextController::GetTypeText(Type type) {
  switch (type) {
    case Type::PlayerLVup: return Str::POPUP_PLAYERLVUP;
    case Type::SoulTransfer: return Str::POPUP_SOULTRANSFER;
    case Type::QuestAccepted: return Str::POPUP_QUESTACCEPTED;
    case Type::QuestComplete: return Str::POPUP_QUESTCOMPLETE;
    case Type::Congraturations: return Str::POPUP_CONGRATURATIONS;
  }
  return Str::POPUP_PLAYERLVUP;
}

PopupTextController* PopupTextController::Show(Type type) {
  // SoulTransfer, for example, asks for "Images/Other/SoulTransfer". The string overload leaves
  // the label as the layout has it, so the words are set afterwards.
  PopupTextController* popup = Show(std::string("Images/Other/") + GetTypeName(type));
  // The picture is a banner; its words are a text of the current language laid over its calm band.
  if (popup != nullptr && popup->textPopupText != nullptr && popup->textPopupText->label) {
    popup->textPopupText->label->text = StringData::Get(GetTypeText(type));
  }
  return popup;
}

PopupTextController* PopupTextController::Show(const std::string& imagePath) {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  engine::Node* canvas = scene != nullptr ? scene->Find("Canvas") : nullptr;
  if (canvas == nullptr) {
    engine::Log::Error("PopupTextController.Show: no Canvas for " + imagePath);
    return nullptr;
  }
  engine::Node* node = engine::LayoutLoader::Instantiate(kLayout, *canvas);
  // The popup has just joined the Canvas and could draw over a running fade until the cover's next
  // Update.
  SceneFadeManager::KeepInFront();
  PopupTextController* popup = node != nullptr ? node->GetBehaviour<PopupTextController>() : nullptr;
  if (popup == nullptr) {
    engine::Log::Error("PopupTextController.Show: cannot build " + std::string(kLayout));
    return nullptr;
  }
  popup->Bind();
  if (popup->imagePopupText != nullptr && popup->imagePopupText->image) {
    if (engine::PictureInfo::Exists(imagePath)) {
      popup->imagePopupText->image->sprite = imagePath;
    } else {
      engine::Log::Error("PopupTextController.Show: missing picture " + imagePath);  // keeps its plain shape
    }
  }
  // Hidden before the caller gets it; otherwise it could appear at the layout's opacity until Run
  // starts.
  popup->SetOpacity(0.0f);
  return popup;
}

void PopupTextController::Bind() {
  if (imagePopupText == nullptr) imagePopupText = GetNode().Find("ImagePopupText");
  if (imagePopupText != nullptr && !imagePopupText->image) imagePopupText->AddImage();
  if (textPopupText == nullptr) textPopupText = GetNode().Find("TextPopupText");
}

void PopupTextController::Start() {
  Bind();
  StartSequence(Run());
}

float PopupTextController::GetOpacity() const {
  // The picture's alpha stands for the whole popup; without a picture the answer is 0.
  return imagePopupText != nullptr && imagePopupText->image ? imagePopupText->image->color.a : 0.0f;
}

void PopupTextController::SetOpacity(float alpha) {
  if (imagePopupText != nullptr && imagePopupText->image) imagePopupText->image->color.a = std::clamp(alpha, 0.0f, 1.0f);
  if (textPopupText != nullptr && textPopupText->label) textPopupText->label->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

engine::Task PopupTextController::Fade(float target, float interval) {
  // No length (or no tick): straight to the end.
  if (!(interval > 0.0f) || !(intervalTick > 0.0f)) {
    SetOpacity(target);
    co_return;
  }
  const float start = GetOpacity();
  const double steps = static_cast<double>(interval) / intervalTick;
  // Each step moves by (target - start) / steps; the fade ends at the first step that reaches the target.
  for (int k = 1;; ++k) {
    // The tolerance absorbs the rounding of the float tick: 0.5 / 0.02f is about 25.0000006, and a
    // plain comparison would add a 26th step. An interval of 0.25 gives 12.5 steps, so k = 12
    // draws 96 % of the way and k = 13 draws the target.
    const bool last = k + 1e-6 >= steps;
    SetOpacity(last ? target : static_cast<float>(start + (target - start) * (k / steps)));
    // Waiting after the draw gives the last value a tick on screen too, so the 0.25 s fade takes
    // 13 ticks, or 0.26 s.
    co_await engine::Wait{intervalTick};
    if (last) co_return;
  }
}

engine::Task PopupTextController::Run() {
  // Named tasks: GCC 12 destroys a temporary awaited in a coroutine twice.
  engine::Task clear = Fade(0.0f, 0.0f);
  co_await clear;
  engine::Task fadeIn = Fade(1.0f, intervalFadeIn);
  co_await fadeIn;
  co_await engine::Wait{intervalShow};
  engine::Task fadeOut = Fade(0.0f, intervalFadeOut);
  co_await fadeOut;
  // Must stay last, since this sequence belongs to a behaviour of the node being destroyed.
  GetNode().Destroy();
}
