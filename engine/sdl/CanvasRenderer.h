#pragma once
#include <SDL.h>

#include <map>
#include <set>
#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "engine/sdl/TextRenderer.h"

namespace engine {

class Node;
struct Image;

// Draws a node tree onto an SDL renderer in canvas pixels (720x1280, the renderer's current target):
// each active node's image, then its label, then its children in order. Canvas-group alpha multiplies down
// the tree; the captions of buttons that cannot be pressed are greyed. Pictures are loaded once and kept;
// a picture that cannot be loaded is logged once and drawn as a magenta box.
class CanvasRenderer {
 public:
  CanvasRenderer(SDL_Renderer* renderer, std::string fontPath);
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  // Clears to black and draws `root` and everything below it.
  void Draw(const Node& root);

  TextRenderer& Text() { return text_; }
  std::size_t CachedPictures() const { return pictures_.size(); }

  static constexpr SDL_Color kMissingPicture{255, 0, 255, 255};

 private:
  void DrawNode(const Node& node, float alpha, bool greyed);
  void DrawImage(const Image& image, const Rect& rect, float alpha, float shade = 1.0f);
  void DrawSliced(SDL_Texture* texture, const Image& image, const SDL_FRect& dst);
  static constexpr float kPressedShade = 0.72f;   // a held button's picture, darkened
  static constexpr float kDisabledShade = 0.55f;  // a button that cannot be pressed, dimmed
  static constexpr float kDisabledAlpha = 0.85f;
  SDL_Texture* Picture(const std::string& sprite);

  SDL_Renderer* renderer_;
  TextRenderer text_;
  std::map<std::string, SDL_Texture*, std::less<>> pictures_;  // null: could not be loaded
  std::set<std::string, std::less<>> opaque_;                   // pictures without transparent pixels
  std::map<std::string, int, std::less<>> density_;              // file pixels per canvas unit of each picture
};

}  // namespace engine
