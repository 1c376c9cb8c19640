#pragma once
#include <SDL.h>

#include "engine/Geometry.h"

namespace engine {

class Node;
class Scene;

// Where the 720x1280 canvas sits in a window: scaled to fit whole, centred, with bars on the spare sides.
struct Letterbox {
  static SDL_Rect Fit(int windowWidth, int windowHeight);
  // A window point (same units as the size given to Fit) in canvas pixels; points on the bars land
  // outside 0..720 x 0..1280.
  static Vec2 ToCanvas(const SDL_Rect& view, float x, float y);
};

// Turns SDL input into the engine's pointer events and the window's keyboard shortcuts:
//   mouse (left button) and touch (the first finger) -> InputDispatcher PointerDown/Move/Up;
//   1-4      press the pressable buttons of the screen in their on-screen order ([1]..[4] of ScreenView);
//   Enter, Space  press the "next"/OK action: a pressable button named ButtonNext or ButtonOk (any case),
//                 else the only pressable button on the screen;
//   Escape   presses a pressable button named ButtonBack, ButtonClose or ButtonCancel, when there is one.
// A key press is a press and release at the button's centre, so it goes through the same hit test as a tap.
// Losing the window's focus mid-press ends the press off the canvas (a drag ends without a drop).
class SdlInput {
 public:
  // `view`: where the canvas is, in window coordinates; `windowW/H` the window's size (for touch).
  void Handle(const SDL_Event& event, Scene* scene, const SDL_Rect& view, int windowW, int windowH);

  static bool PressNumber(Scene& scene, int number);  // 1-based; false when there is no such button
  static bool PressNext(Scene& scene);
  static bool PressBack(Scene& scene);
  static Node* NextButton(Scene& scene);
  static Node* BackButton(Scene& scene);
  static void Press(Scene& scene, Node& node);

 private:
  void Key(const SDL_KeyboardEvent& key, Scene& scene);
  bool mouseDown_ = false;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace engine
