#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/sdl/CanvasRenderer.h"

namespace engine {

class Node;

// A 720x1280 RGBA picture drawn by SDL's software renderer: no window and no display needed. Used for
// screenshots, tests and the frame benchmark.
class OffscreenCanvas {
 public:
  explicit OffscreenCanvas(const std::string& fontPath);
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  bool IsReady() const { return renderer_ != nullptr; }
  void Draw(const Node& root);
  // The colour at a canvas pixel as 0xRRGGBBAA (0 outside the canvas).
  Uint32 PixelAt(int x, int y) const;
  SDL_Surface* Surface() const { return surface_; }
  bool SavePng(const std::string& file) const;  // false (with an error log) when it cannot be written
  CanvasRenderer& Renderer() { return *canvas_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<CanvasRenderer> canvas_;
};

}  // namespace engine
