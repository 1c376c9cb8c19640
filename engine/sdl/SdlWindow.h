#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/sdl/CanvasRenderer.h"
#include "engine/sdl/SdlInput.h"

namespace engine {

// The game's window: a resizable portrait window showing the current scene's canvas letterboxed, with SDL
// input fed to the engine's dispatcher. The video subsystem must be started (SDL_InitSubSystem) first.
class SdlWindow {
 public:
  // width/height 0: a portrait window that fits the screen. `hidden` keeps it off the desktop (tests).
  SdlWindow(const std::string& fontPath, int width = 0, int height = 0, bool hidden = false);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool IsOpen() const { return renderer_ != nullptr; }
  // Handles the waiting events; false once the window was closed.
  bool PumpEvents();
  void Render();
  // Steps the scenes by real time and draws until the window is closed.
  void RunLoop();

  SDL_Window* Window() const { return window_; }
  // Where the canvas is inside the window, in window coordinates.
  SDL_Rect CanvasView() const;
  CanvasRenderer& Canvas() { return *canvas_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;  // the canvas at 720x1280, copied into the window each frame
  std::unique_ptr<CanvasRenderer> canvas_;
  SdlInput input_;
  bool vsync_ = false;
};

}  // namespace engine
