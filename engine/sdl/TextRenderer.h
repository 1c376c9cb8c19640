#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Label.h"

namespace engine {

// Lays out and draws labels: UTF-8 with colour tags, line breaks, wrapping to the rect's width (between
// words, and between any two CJK characters), the nine alignments. The laid-out text of a label is kept as
// textures and reused while its text, size, colour and width stay the same; entries unused for a while
// are dropped. A font that cannot be opened falls back to the default font with an error log.
class TextRenderer {
 public:
  TextRenderer(SDL_Renderer* renderer, std::string fontPath);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Draws `label` inside `rect` (canvas pixels). `alpha` multiplies the text's own alpha; `greyed` draws
  // every span in a disabled grey.
  void Draw(const Label& label, const Rect& rect, float alpha, bool greyed);
  // Call once a frame after drawing: forgets texts not drawn for a while.
  void EndFrame();

  bool HasFont() const { return !fontPath_.empty(); }
  const std::string& FontPath() const { return fontPath_; }
  std::size_t CachedTexts() const { return cache_.size(); }
  std::uint64_t BuiltTexts() const { return built_; }  // layouts made since start (for cache checks)

  static Color Greyed(Color color);

 private:
  struct Piece {
    SDL_Texture* texture = nullptr;
    SDL_Rect dst;  // relative to the block's top-left
    float alpha = 1.0f;  // the span colour's own alpha
  };
  struct Block {
    std::vector<Piece> pieces;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
  };

  TTF_Font* Font(int size);
  Block Build(const Label& label, int wrapWidth, bool greyed);
  static void Free(Block& block);

  SDL_Renderer* renderer_;
  std::string fontPath_;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Block> cache_;
  std::uint64_t frame_ = 0;
  std::uint64_t built_ = 0;
};

}  // namespace engine
