/*
 * Draws a node tree into a surface in memory and gives the result back as single pixels or a PNG
 * file. The constructor builds a chain of surface, renderer and canvas and stops at the first
 * failure, so a null link tells the methods what is usable. Draw has to run before PixelAt or
 * SavePng for them to see the picture.
 */
#include "engine/sdl/OffscreenCanvas.h"

#include <SDL_image.h>

#include "engine/Geometry.h"
#include "engine/Log.h"

namespace engine {

OffscreenCanvas::OffscreenCanvas(const std::string& fontPath) {
  IMG_Init(IMG_INIT_PNG);
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight), 32,
                                            SDL_PIXELFORMAT_RGBA32);
  if (surface_ == nullptr) {
    Log::Error(std::string("Offscreen canvas: ") + SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_ == nullptr) {
    Log::Error(std::string("Offscreen canvas: ") + SDL_GetError());
    return;
  }
  canvas_ = std::make_unique<CanvasRenderer>(renderer_, fontPath);
}

OffscreenCanvas::~OffscreenCanvas() {
  // Torn down in reverse order of creation: the canvas was built on the renderer, and the renderer
  // draws into the surface.
  canvas_.reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void OffscreenCanvas::Draw(const Node& root) {
  if (!IsReady()) return;
  canvas_->Draw(root);
  // SDL may hold drawing commands back in a queue; presenting carries them out, so the surface has
  // the finished picture.
  SDL_RenderPresent(renderer_);
}

Uint32 OffscreenCanvas::PixelAt(int x, int y) const {
  if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  // Rows lie pitch bytes apart, which may be more than width * 4.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  Uint32 pixel = 0;
  SDL_memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
  Uint8 r = 0;
  Uint8 g = 0;
  Uint8 b = 0;
  Uint8 a = 0;
  SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
  // Red 255, green 128, blue 0, alpha 255 gives 0xFF8000FF, whatever the machine's byte order.
  return (Uint32{r} << 24) | (Uint32{g} << 16) | (Uint32{b} << 8) | Uint32{a};
}

bool OffscreenCanvas::SavePng(const std::string& file) const {
  if (surface_ == nullptr) return false;
  if (IMG_SavePNG(surface_, file.c_str()) != 0) {
    Log::Error("Screenshot: cannot write " + file + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
