/*
 * Feeds made-up mouse, touch, key and focus events to an SDL window on the dummy video driver and
 * checks what reaches the scene. Helpers turn canvas points into window points and push events
 * onto SDL's queue; nothing is handled until Pump drains the queue and steps the scene. Buttons
 * and probe behaviours append a line to one shared event list, which the tests compare with an
 * expected list or with what the headless runner produced. Loading a scene clears that list. The
 * letterbox arithmetic is tested on its own, without a window.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/InputDispatcher.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/sdl/FontSettings.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlWindow.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

// One list for the whole test program, returned by reference; a test that needs it after the next
// Load must copy it first.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

class DragProbe : public engine::Behaviour {
 public:
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const engine::PointerEvent&) override { Events().push_back("begin " + GetNode().Name()); }
  void OnEndDrag(const engine::PointerEvent&) override { Events().push_back("end " + GetNode().Name()); }
};

class DropProbe : public engine::Behaviour {
 public:
  bool HandlesDrop() const override { return true; }
  void OnDrop(const engine::PointerEvent& e) override {
    const Vec2 local = GetNode().ScreenToLocal(e.position);
    // The local point is cut down to cells of 40 units, so small rounding differences between
    // window and canvas points do not show. The middle of the 200x200 slot is 100,100 and prints
    // as 2,2, as does anything from 80 to 119.
    Events().push_back("drop " + (e.dragged != nullptr ? e.dragged->Name() : std::string("?")) + " on " +
                       GetNode().Name() + " near " + std::to_string(static_cast<int>(local.x) / 40) + "," +
                       std::to_string(static_cast<int>(local.y) / 40));
  }
};

Node& Place(Node& parent, const std::string& name, Rect r) {
  Node& n = parent.CreateChild(name);
  // With both anchors and the pivot at zero, position and size are plain canvas units measured
  // from the parent's origin and do not stretch with the parent.
  n.rect.anchorMin = n.rect.anchorMax = {0, 0};
  n.rect.pivot = {0, 0};
  n.rect.position = {r.x, r.y};
  n.rect.size = {r.w, r.h};
  return n;
}

void AddButton(Node& parent, const std::string& name, Rect r) {
  Node& b = Place(parent, name, r);
  b.AddImage();
  // The name is captured by value because the click comes long after the parameter's reference has
  // ended.
  b.AddButton().onClick = [name] { Events().push_back("click " + name); };
  Place(b, "Text", Rect{0, 0, r.w, r.h}).AddLabel().text = name;
}

// Two choices, a back button, a card that can be dragged and a slot that takes drops.
void BuildBoard(engine::Scene& scene) {
  Node& canvas = scene.Root().CreateChild("Canvas");
  canvas.rect = engine::RectTransform::Stretch();
  AddButton(canvas, "ButtonA", Rect{100, 100, 200, 100});
  AddButton(canvas, "ButtonB", Rect{400, 100, 200, 100});
  AddButton(canvas, "ButtonBack", Rect{20, 1160, 160, 100});
  Node& card = Place(canvas, "Card", Rect{100, 500, 120, 160});
  card.AddImage();
  card.AddBehaviour<DragProbe>();
  Node& slot = Place(canvas, "Slot", Rect{400, 800, 200, 200});
  slot.AddImage();
  slot.AddBehaviour<DropProbe>();
}

void BuildDialog(engine::Scene& scene) {
  Node& canvas = scene.Root().CreateChild("Canvas");
  canvas.rect = engine::RectTransform::Stretch();
  AddButton(canvas, "ButtonYes", Rect{100, 600, 200, 100});
  AddButton(canvas, "ButtonOk", Rect{400, 600, 200, 100});
}

class SdlInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL reads the driver names when a subsystem starts, so they are set before the init call.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    engine::SceneManager::Get().Register("SdlBoard", BuildBoard);
    engine::SceneManager::Get().Register("SdlDialog", BuildDialog);
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

  void Load(const char* scene) {
    Events().clear();
    // LoadScene only leaves a request; ApplyPendingLoad carries it out, and one frame is stepped
    // before the test sends input.
    engine::SceneManager::Get().LoadScene(scene);
    engine::SceneManager::Get().ApplyPendingLoad();
    engine::SceneManager::Get().Step(1.0 / 60.0);
  }
  void TearDown() override { engine::SceneManager::Get().Unload(); }

  // A canvas point as a point of the window (500x640: the canvas is drawn at half size, 70 px from the left).
  SDL_Point ToWindow(Vec2 p) const {
    // The middle of ButtonB, 500,150 on the canvas, becomes 70 + 250 = 320 and 75 in the window.
    // The cast drops fractions, so a point can land up to one window pixel, or two canvas units,
    // off.
    const SDL_Rect view = window.CanvasView();
    return {view.x + static_cast<int>(p.x * static_cast<float>(view.w) / engine::kCanvasWidth),
            view.y + static_cast<int>(p.y * static_cast<float>(view.h) / engine::kCanvasHeight)};
  }
  Uint32 WindowId() const { return SDL_GetWindowID(window.Window()); }

  void Mouse(Uint32 type, Vec2 canvasPoint) {
    const SDL_Point p = ToWindow(canvasPoint);
    SDL_Event e{};
    e.type = type;
    // Motion and button data share one union in SDL_Event, so the type decides which member may be
    // filled. The motion carries the left button mask because the moves sent here belong to a
    // drag.
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = WindowId();
      e.motion.x = p.x;
      e.motion.y = p.y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.windowID = WindowId();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = p.x;
      e.button.y = p.y;
    }
    // A failed assert in a helper leaves the helper only; the test itself goes on.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = WindowId();
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // Handles everything queued so far, then advances one frame. A press and its release may
  // therefore share one Pump and still make a click.
  void Pump() {
    ASSERT_TRUE(window.PumpEvents());
    engine::SceneManager::Get().Step(1.0 / 60.0);
  }
  // Gives canvas coordinates. The name must exist in the current scene, since the result of Find
  // is used unchecked.
  Vec2 Centre(const char* name) { return engine::SceneManager::Get().Current()->Find(name)->WorldRect().Center(); }

  // Each test has its own window, built after the suite's SDL setup. At 500x640 it is wider than
  // the canvas shape, which leaves the side bars the touch test presses.
  engine::SdlWindow window{engine::FontSettings::kDefaultFont, 500, 640, true};
};

TEST_F(SdlInputTest, PressAndDragThroughSdlEventsMatchTheHeadlessRunner) {
  ASSERT_TRUE(window.IsOpen());
  Load("SdlBoard");
  std::ostringstream out;
  engine::HeadlessRunner runner(out);
  ASSERT_EQ(runner.Execute("tap ButtonB").code, 0);
  ASSERT_EQ(runner.Execute("drag Card to Slot").code, 0);
  const std::vector<std::string> headless = Events();
  // Spelling out the headless result keeps the later comparison from passing on two empty lists.
  ASSERT_EQ(headless, (std::vector<std::string>{"click ButtonB", "begin Card", "drop Card on Slot near 2,2", "end Card"}));

  Load("SdlBoard");
  Mouse(SDL_MOUSEBUTTONDOWN, Centre("ButtonB"));
  Mouse(SDL_MOUSEBUTTONUP, Centre("ButtonB"));
  Pump();
  const Vec2 from = Centre("Card");
  const Vec2 to = Centre("Slot");
  Mouse(SDL_MOUSEBUTTONDOWN, from);
  Pump();
  // The card travels from 160,580 to 500,900 in six moves, each with its own frame; the third is
  // at 330,740 and the last is exactly on the slot's middle.
  for (int i = 1; i <= 6; ++i) {
    const float t = static_cast<float>(i) / 6.0f;
    Mouse(SDL_MOUSEMOTION, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    Pump();
  }
  Mouse(SDL_MOUSEBUTTONUP, to);
  Pump();
  EXPECT_EQ(Events(), headless);
}

TEST_F(SdlInputTest, TouchPressesAndPressesOnTheBarsMissEverything) {
  ASSERT_TRUE(window.IsOpen());
  Load("SdlBoard");
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window.Window(), &w, &h);
  auto finger = [&](Uint32 type, SDL_Point p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window. The middle of ButtonA is at 170,75 in
    // the window, so x is 170 / 500 = 0.34.
    e.tfinger.x = static_cast<float>(p.x) / static_cast<float>(w);
    e.tfinger.y = static_cast<float>(p.y) / static_cast<float>(h);
    SDL_PushEvent(&e);
  };
  finger(SDL_FINGERDOWN, ToWindow(Centre("ButtonA")));
  finger(SDL_FINGERUP, ToWindow(Centre("ButtonA")));
  Pump();
  EXPECT_EQ(Events(), std::vector<std::string>{"click ButtonA"});

  // The left bar at the height of ButtonA: x 10 of the window is left of the canvas.
  Events().clear();
  const SDL_Point bar{10, ToWindow(Centre("ButtonA")).y};
  // Without a bar the press would hit the canvas and the empty list would prove nothing about
  // bars.
  ASSERT_LT(bar.x, window.CanvasView().x);
  finger(SDL_FINGERDOWN, bar);
  finger(SDL_FINGERUP, bar);
  Pump();
  EXPECT_TRUE(Events().empty());
}

TEST_F(SdlInputTest, LosingFocusMidDragEndsItWithoutADrop) {
  ASSERT_TRUE(window.IsOpen());
  Load("SdlBoard");
  const Vec2 from = Centre("Card");
  const Vec2 to = Centre("Slot");
  Mouse(SDL_MOUSEBUTTONDOWN, from);
  Mouse(SDL_MOUSEMOTION, {(from.x + to.x) / 2, (from.y + to.y) / 2});
  Mouse(SDL_MOUSEMOTION, to);
  // The focus event is queued after the pointer has reached the slot and before the release. The
  // drag must end there with no drop, although the slot lies under the pointer.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.windowID = WindowId();
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&focus);
  Mouse(SDL_MOUSEBUTTONUP, to);  // a late release does nothing more
  Pump();
  EXPECT_EQ(Events(), (std::vector<std::string>{"begin Card", "end Card"}));
  EXPECT_FALSE(engine::InputDispatcher::Get().IsDragging());
}

TEST_F(SdlInputTest, KeysPressChoicesNextAndBack) {
  ASSERT_TRUE(window.IsOpen());
  struct Case {
    const char* scene;
    SDL_Keycode key;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"SdlBoard", SDLK_1, {"click ButtonA"}},
      {"SdlBoard", SDLK_2, {"click ButtonB"}},
      {"SdlBoard", SDLK_3, {"click ButtonBack"}},
      {"SdlBoard", SDLK_4, {}},               // only three buttons
      {"SdlBoard", SDLK_ESCAPE, {"click ButtonBack"}},
      {"SdlBoard", SDLK_RETURN, {}},          // several buttons, none is the next/OK one
      {"SdlDialog", SDLK_RETURN, {"click ButtonOk"}},
      {"SdlDialog", SDLK_SPACE, {"click ButtonOk"}},
      {"SdlDialog", SDLK_ESCAPE, {}},         // no back button
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " key " + SDL_GetKeyName(c.key));
    // Loading again for every case gives an untouched scene and an empty list, so no click carries
    // over.
    Load(c.scene);
    Key(c.key);
    Pump();
    EXPECT_EQ(Events(), c.events);
  }
  // A disabled choice is skipped by the numbering, like the runner's [N].
  Load("SdlBoard");
  engine::SceneManager::Get().Current()->Find("ButtonA")->button->interactable = false;
  Key(SDLK_1);
  Pump();
  EXPECT_EQ(Events(), std::vector<std::string>{"click ButtonB"});
}

TEST(LetterboxTest, FitsTheCanvasWholeAndMapsPointsBack) {
  struct Case {
    int w, h;
    SDL_Rect view;
  };
  // The canvas of 720x1280 takes the smaller of the two scales and is centred. A 360x1000 window
  // allows 0.5 by width, giving 360x640 with (1000 - 640) / 2 = 180 above.
  const Case cases[] = {
      {720, 1280, {0, 0, 720, 1280}},
      {1000, 1280, {140, 0, 720, 1280}},  // bars left and right
      {360, 1000, {0, 180, 360, 640}},    // bars top and bottom
      {450, 800, {0, 0, 450, 800}},
  };
  for (const auto& c : cases) {
    const SDL_Rect v = engine::Letterbox::Fit(c.w, c.h);
    EXPECT_EQ(v.x, c.view.x);
    EXPECT_EQ(v.y, c.view.y);
    EXPECT_EQ(v.w, c.view.w);
    EXPECT_EQ(v.h, c.view.h);
    // The view's far corner must give the full canvas size in each case, which holds only if the
    // bar offset is taken off before scaling.
    const Vec2 corner = engine::Letterbox::ToCanvas(v, static_cast<float>(v.x + v.w), static_cast<float>(v.y + v.h));
    EXPECT_NEAR(corner.x, 720.0f, 0.01f);
    EXPECT_NEAR(corner.y, 1280.0f, 0.01f);
  }
}

}  // namespace
