/*
 * Turns SDL events into pointer presses, moves and releases on the dispatcher. Mouse and touch
 * positions pass through Letterbox::ToCanvas, while keys look up a button in ScreenView's list and
 * press its centre. mouseDown_ and fingerDown_ let one pointer hold the press at a time, and a
 * move or release counts only for the pointer that went down. The view handed to Handle must be
 * the Fit of the same window size, or presses land beside what is drawn.
 */
#include "engine/sdl/SdlInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/InputDispatcher.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/headless/ScreenView.h"

namespace engine {
namespace {

std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char outside ASCII can have.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The first pressable button of the screen whose name is one of `names` (lower case).
Node* Named(Scene& scene, std::initializer_list<const char*> names) {
  // The list's order decides, not the order of the names: if a "buttonok" comes before a
  // "buttonnext", it is the one returned.
  for (const auto& e : ScreenView::Collect(scene)) {
    if (e.number <= 0) continue;
    const std::string name = Lower(e.node->Name());
    for (const char* n : names) {
      if (name == n) return e.node;
    }
  }
  return nullptr;
}

}  // namespace

// The smaller ratio wins so that the whole canvas fits. A 1000x800 window gives min(1.39, 0.625) =
// 0.625, a 450x800 view at x = 275, y = 0. Width and height stay at least 1 even for a window of
// size zero.
SDL_Rect Letterbox::Fit(int windowWidth, int windowHeight) {
  const float scale = std::min(static_cast<float>(windowWidth) / kCanvasWidth, static_cast<float>(windowHeight) / kCanvasHeight);
  const int w = std::max(1, static_cast<int>(std::lround(kCanvasWidth * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(kCanvasHeight * scale)));
  return SDL_Rect{(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

// Undoes Fit: with the view {275, 0, 450, 800}, the window point (500, 400) becomes (360, 640),
// the canvas centre, and x = 0 on the left bar becomes -440. An empty view gives a point off the
// canvas instead of a division by zero.
Vec2 Letterbox::ToCanvas(const SDL_Rect& view, float x, float y) {
  if (view.w <= 0 || view.h <= 0) return {-1.0f, -1.0f};
  return {(x - static_cast<float>(view.x)) * kCanvasWidth / static_cast<float>(view.w),
          (y - static_cast<float>(view.y)) * kCanvasHeight / static_cast<float>(view.h)};
}

void SdlInput::Press(Scene& scene, Node& node) {
  // Read once, before the press, so the release lands on the same point even if the press moves or
  // removes the node.
  const Vec2 at = node.WorldRect().Center();
  InputDispatcher::Get().PointerDown(scene, at);
  InputDispatcher::Get().PointerUp(scene, at);
}

bool SdlInput::PressNumber(Scene& scene, int number) {
  for (const auto& e : ScreenView::Collect(scene)) {
    if (e.number == number) {
      Press(scene, *e.node);
      return true;
    }
  }
  return false;
}

// The fallback ignores the name: when a ButtonBack is the sole pressable button, it is returned
// here as well.
Node* SdlInput::NextButton(Scene& scene) {
  if (Node* named = Named(scene, {"buttonnext", "buttonok"})) return named;
  Node* only = nullptr;
  for (const auto& e : ScreenView::Collect(scene)) {
    if (e.number <= 0) continue;
    if (only != nullptr) return nullptr;  // more than one: no obvious choice
    only = e.node;
  }
  return only;
}

Node* SdlInput::BackButton(Scene& scene) { return Named(scene, {"buttonback", "buttonclose", "buttoncancel"}); }

bool SdlInput::PressNext(Scene& scene) {
  Node* node = NextButton(scene);
  if (node != nullptr) Press(scene, *node);
  return node != nullptr;
}

bool SdlInput::PressBack(Scene& scene) {
  Node* node = BackButton(scene);
  if (node != nullptr) Press(scene, *node);
  return node != nullptr;
}

void SdlInput::Key(const SDL_KeyboardEvent& key, Scene& scene) {
  // Holding a key down sends repeats; without this, a held Enter could press its way through
  // several screens.
  if (key.repeat != 0) return;
  switch (key.keysym.sym) {
    case SDLK_1: case SDLK_KP_1: PressNumber(scene, 1); break;
    case SDLK_2: case SDLK_KP_2: PressNumber(scene, 2); break;
    case SDLK_3: case SDLK_KP_3: PressNumber(scene, 3); break;
    case SDLK_4: case SDLK_KP_4: PressNumber(scene, 4); break;
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_SPACE: PressNext(scene); break;
    case SDLK_ESCAPE: case SDLK_AC_BACK: PressBack(scene); break;
    default: break;
  }
}

void SdlInput::Handle(const SDL_Event& event, Scene* scene, const SDL_Rect& view, int windowW, int windowH) {
  if (scene == nullptr) return;
  auto& dispatcher = InputDispatcher::Get();
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as mouse events; the finger events below handle them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || fingerDown_) return;
      mouseDown_ = true;
      dispatcher.PointerDown(*scene, Letterbox::ToCanvas(view, static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      break;
    case SDL_MOUSEMOTION:
      // Without a button held the motion is dropped, so the dispatcher hears of drags but not of
      // hovering.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
      dispatcher.PointerMove(*scene, Letterbox::ToCanvas(view, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      // A release counts only after an accepted press; one whose press was ignored, or already
      // ended by the loss of focus, stops here.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
      mouseDown_ = false;
      dispatcher.PointerUp(*scene, Letterbox::ToCanvas(view, static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, so they are scaled to window units
      // first: 0.5 in a window 1000 wide is 500.
      const Vec2 at = Letterbox::ToCanvas(view, event.tfinger.x * static_cast<float>(windowW),
                                          event.tfinger.y * static_cast<float>(windowH));
      if (event.type == SDL_FINGERDOWN) {
        if (fingerDown_ || mouseDown_) return;  // one pointer at a time
        fingerDown_ = true;
        // Kept so that moves and releases of a second finger, which carry another id, are dropped
        // while the first is down.
        finger_ = event.tfinger.fingerId;
        dispatcher.PointerDown(*scene, at);
      } else if (fingerDown_ && event.tfinger.fingerId == finger_) {
        if (event.type == SDL_FINGERMOTION) {
          dispatcher.PointerMove(*scene, at);
        } else {
          fingerDown_ = false;
          dispatcher.PointerUp(*scene, at);
        }
      }
      break;
    }
    case SDL_KEYDOWN:
      Key(event.key, *scene);
      break;
    case SDL_WINDOWEVENT:
      // The release may never come once the window loses focus: end the press off the canvas, so a drag
      // ends without a drop and nothing is clicked.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && (mouseDown_ || fingerDown_)) {
        // Clearing both flags also makes a release that still arrives later count for nothing.
        mouseDown_ = fingerDown_ = false;
        dispatcher.PointerUp(*scene, Vec2{-1.0f, -1.0f});
      }
      break;
    default:
      break;
  }
}

}  // namespace engine
