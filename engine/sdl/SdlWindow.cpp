/*
 * Shows the current scene in a desktop window and drives the game's main loop. RunLoop repeats
 * events, a scene step by the elapsed time and drawing until PumpEvents reports a close. A frame
 * is drawn into a texture of canvas size and scaled into the window, or drawn straight through a
 * scaled viewport when that texture could not be made. Input and drawing both place the canvas
 * with Letterbox::Fit, which keeps presses on what the player sees.
 */
#include "engine/sdl/SdlWindow.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"

namespace engine {
namespace {

constexpr double kMaxFrameSeconds = 0.1;  // a stall (dragging the window, a breakpoint) is not a time jump
constexpr Uint32 kFrameMilliseconds = 16;

// A portrait window that takes most of the screen's height with the canvas's proportions.
void DefaultSize(int& width, int& height) {
  // These values stand when the screen's size cannot be read or its usable height is 200 or less.
  width = 450;
  height = 800;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 200) {
    // Whole-number arithmetic: 1920x1040 usable gives a height of 936 and a width of 526. On
    // 400x1000 the width of 506 would not fit, so it becomes 360 and the height 640.
    height = std::min(usable.h * 9 / 10, 1280);
    width = height * 9 / 16;
    if (width > usable.w) {
      width = usable.w * 9 / 10;
      height = width * 16 / 9;
    }
  }
}

}  // namespace

SdlWindow::SdlWindow(const std::string& fontPath, int width, int height, bool hidden) {
  if (width <= 0 || height <= 0) DefaultSize(width, height);
  IMG_Init(IMG_INIT_PNG);
  // SDL reads this hint when a texture is created, so it has to be set before the canvas texture
  // exists; "1" asks for smooth scaling.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  Uint32 flags = SDL_WINDOW_RESIZABLE | (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow("Morvantis", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window_ == nullptr) {
    Log::Error(std::string("Window: cannot open: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (renderer_ != nullptr) {
    // Tells RunLoop that presenting a frame waits for the display; with the software renderer it
    // paces itself.
    vsync_ = true;
  } else {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    Log::Error(std::string("Window: no renderer: ") + SDL_GetError());
    return;
  }
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
  if (target_ == nullptr) Log::Error(std::string("Window: no canvas texture, drawing scaled: ") + SDL_GetError());
  canvas_ = std::make_unique<CanvasRenderer>(renderer_, fontPath);
}

SdlWindow::~SdlWindow() {
  // The canvas goes while its renderer still exists, and the renderer before its window.
  canvas_.reset();
  if (target_ != nullptr) SDL_DestroyTexture(target_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

SDL_Rect SdlWindow::CanvasView() const {
  int w = 0;
  int h = 0;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
  return Letterbox::Fit(w, h);
}

bool SdlWindow::PumpEvents() {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) open = false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
    // After a close the queue is still emptied, but nothing more reaches the scene.
    if (!open) continue;
    int w = 0;
    int h = 0;
    // Asked again for each event, as the window may change size while the queue is being emptied.
    SDL_GetWindowSize(window_, &w, &h);
    input_.Handle(event, SceneManager::Get().Current(), Letterbox::Fit(w, h), w, h);
  }
  return open;
}

void SdlWindow::Render() {
  if (!IsOpen()) return;
  static const Node empty("Empty");
  Scene* scene = SceneManager::Get().Current();
  const Node& root = scene != nullptr ? scene->Root() : empty;
  int outW = 0;
  int outH = 0;
  // Drawing needs the output's pixels, while mouse events come in window units; on some displays
  // the two differ.
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const SDL_Rect view = Letterbox::Fit(outW, outH);
  if (target_ != nullptr) {
    SDL_SetRenderTarget(renderer_, target_);
    canvas_->Draw(root);
    // Back to the window before clearing, or the clear would wipe the canvas just drawn.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, target_, nullptr, &view);
  } else {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The viewport is set while the scale is still 1, because SDL multiplies it by the scale in
    // force.
    SDL_RenderSetViewport(renderer_, &view);
    SDL_RenderSetScale(renderer_, static_cast<float>(view.w) / kCanvasWidth, static_cast<float>(view.h) / kCanvasHeight);
    canvas_->Draw(root);
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    SDL_RenderSetViewport(renderer_, nullptr);
  }
  SDL_RenderPresent(renderer_);
}

void SdlWindow::RunLoop() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  while (PumpEvents()) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double delta = std::min(static_cast<double>(now - last) / frequency, kMaxFrameSeconds);
    // Taken from the start of the frame, so the time spent stepping, drawing and waiting counts
    // towards the next step.
    last = now;
    SceneManager::Get().Step(delta);
    Render();
    if (!vsync_) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency * 1000.0;
      // After 5.7 ms of work the cast gives 5 and the wait is 11 ms. The test comes first because
      // the unsigned subtraction would wrap to a huge delay.
      if (spent < kFrameMilliseconds) SDL_Delay(kFrameMilliseconds - static_cast<Uint32>(spent));
    }
  }
}

}  // namespace engine
