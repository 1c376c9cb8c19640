/*
 * Paints a node tree through SDL. Draw clears the target and recurses through DrawNode, which
 * hands alpha and the greyed state down to the children; DrawImage then picks a triangle fan, a
 * plain box, a nine-part copy or a single copy. Picture loads a sprite on first use and fills the
 * texture, density and opacity tables that the drawing methods read by sprite name. The textures
 * belong to this object but the renderer doesn't, so the renderer must outlive it.
 */
#include "engine/sdl/CanvasRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "engine/InputDispatcher.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PictureInfo.h"
#include "engine/Resources.h"

namespace engine {
namespace {

// Clamps before scaling, so tints outside 0..1 can't wrap around in the byte; 0.5 becomes 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_FRect ToSdl(const Rect& r) { return SDL_FRect{r.x, r.y, r.w, r.h}; }

// A triangle fan from the centre of `rect`, clockwise from the top, over `amount` of the full turn. The
// angle runs in the rect's own unit square, so a full fill covers the rect exactly.
void RadialFan(const Rect& rect, float amount, SDL_Color color, std::vector<SDL_Vertex>& out) {
  const float end = std::clamp(amount, 0.0f, 1.0f) * 2.0f * std::numbers::pi_v<float>;
  std::vector<float> angles{0.0f};
  // The outline bends at the rect's corners, at 45, 135, 225 and 315 degrees, so each corner the
  // sweep passes needs its own vertex or the triangle would cut it off. For an amount of 0.5 the
  // angles are 0, 45, 135 and 180 degrees, which gives three triangles.
  for (int k = 0; k < 4; ++k) {
    const float corner = (0.25f + 0.5f * static_cast<float>(k)) * std::numbers::pi_v<float>;
    if (corner < end) angles.push_back(corner);
  }
  angles.push_back(end);
  const float cx = rect.x + rect.w * 0.5f;
  const float cy = rect.y + rect.h * 0.5f;
  auto edge = [&](float a) {
    const float dx = std::sin(a);
    const float dy = -std::cos(a);
    // Stretches the direction until its larger component is 1, moving the point from the unit
    // circle to the square's edge. At 45 degrees (0.707, -0.707) becomes (1, -1), the top right
    // corner. The larger component is never below about 0.707, so the division holds.
    const float scale = 1.0f / std::max(std::abs(dx), std::abs(dy));
    const float u = dx * scale;  // -1..1 across the rect
    const float v = dy * scale;
    return SDL_Vertex{SDL_FPoint{cx + u * rect.w * 0.5f, cy + v * rect.h * 0.5f}, color,
                      SDL_FPoint{0.5f + u * 0.5f, 0.5f + v * 0.5f}};
  };
  const SDL_Vertex centre{SDL_FPoint{cx, cy}, color, SDL_FPoint{0.5f, 0.5f}};
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    // Skips wedges without width, such as the single one left when the amount is 0.
    if (angles[i + 1] - angles[i] <= 0.0f) continue;
    out.push_back(centre);
    out.push_back(edge(angles[i]));
    out.push_back(edge(angles[i + 1]));
  }
}

// Whether every pixel is fully opaque: such pictures are copied without blending when drawn at full alpha.
bool IsOpaque(SDL_Surface* surface) {
  if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  // When the conversion fails the picture counts as not opaque, which only costs blending.
  if (rgba == nullptr) return false;
  bool opaque = true;
  for (int y = 0; y < rgba->h && opaque; ++y) {
    // Rows are stepped by pitch because they may be padded beyond w * 4 bytes. RGBA32 fixes the
    // byte order on every platform, so alpha is always the fourth byte.
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      if (row[x * 4 + 3] != 255) {
        opaque = false;
        break;
      }
    }
  }
  SDL_FreeSurface(rgba);
  return opaque;
}

}  // namespace

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), text_(renderer, std::move(fontPath)) {}

CanvasRenderer::~CanvasRenderer() {
  for (auto& [sprite, texture] : pictures_) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
}

// A failure is stored as null like any other result, so a missing file is looked up and logged
// once rather than every frame. A file added later isn't noticed by this object.
SDL_Texture* CanvasRenderer::Picture(const std::string& sprite) {
  auto it = pictures_.find(sprite);
  if (it != pictures_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  // A dense file ("@3x") is drawn into the same rect as a plain one: sizes come from the nodes.
  const auto found = PictureInfo::Find(sprite);
  const auto file = found ? std::optional<std::filesystem::path>(found->file) : std::nullopt;
  if (found) density_[sprite] = found->density;
  if (!file) {
    Log::Error("Picture: not found = " + sprite);
  } else {
    SDL_Surface* surface = IMG_Load(file->string().c_str());
    if (surface == nullptr) {
      Log::Error("Picture: cannot load " + file->string() + ": " + IMG_GetError());
    } else {
      // Has to be asked while the surface still exists, as the pixels are read from it and not
      // from the texture.
      if (IsOpaque(surface)) opaque_.insert(sprite);
      texture = SDL_CreateTextureFromSurface(renderer_, surface);
      SDL_FreeSurface(surface);
      // Pictures are drawn at many sizes (dense files shrunk, icons in slots): filter them smoothly.
      if (texture != nullptr) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
      if (texture == nullptr) Log::Error("Picture: cannot load " + file->string() + ": " + SDL_GetError());
    }
  }
  pictures_.emplace(sprite, texture);
  return texture;
}

void CanvasRenderer::Draw(const Node& root) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  DrawNode(root, 1.0f, false);
  text_.EndFrame();
}

// `alpha` and `greyed` are passed by value, so what a node changes reaches its descendants but not
// its siblings. Two nested groups at 0.5 leave their contents at 0.25.
void CanvasRenderer::DrawNode(const Node& node, float alpha, bool greyed) {
  if (!node.IsActiveSelf() || node.IsDestroyed()) return;
  if (node.group) alpha *= std::clamp(node.group->alpha, 0.0f, 1.0f);
  if (alpha <= 0.0f) return;
  // Stays set for the whole subtree, so labels below the button are greyed too, while the shade
  // further down touches only the button's own image.
  if (node.button && !node.IsPressable()) greyed = true;
  const Rect rect = node.WorldRect();
  // A button's own picture shows its state: darker while held down, dim grey while it cannot be pressed.
  float shade = 1.0f;
  if (node.button) {
    if (!node.IsPressable()) {
      shade = kDisabledShade;
    } else if (InputDispatcher::Get().IsHeld(node)) {
      shade = kPressedShade;
    }
  }
  if (node.image) DrawImage(*node.image, rect, alpha, shade);
  if (node.label) text_.Draw(*node.label, rect, alpha, greyed);
  for (const auto& child : node.Children()) DrawNode(*child, alpha, greyed);
}

void CanvasRenderer::DrawImage(const Image& image, const Rect& rect, float alpha, float shade) {
  if (rect.w <= 0.0f || rect.h <= 0.0f) return;
  const float fill = image.fill == Image::Fill::None ? 1.0f : std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  SDL_Texture* texture = nullptr;
  // The disabled state is recognised by its shade value: 0.55 brings the extra fade, 0.72 for a
  // held button doesn't. Lowering kPressedShade to kDisabledShade or less would make held buttons
  // fade as well.
  const float fade = shade < 1.0f && shade <= kDisabledShade ? kDisabledAlpha : 1.0f;
  SDL_Color color{Channel(image.color.r * shade), Channel(image.color.g * shade), Channel(image.color.b * shade),
                  Channel(image.color.a * alpha * fade)};
  if (!image.sprite.empty()) {
    texture = Picture(image.sprite);
    // The box ignores the image's own tint and alpha, so a missing picture shows even where the
    // image colour is transparent.
    if (texture == nullptr) color = SDL_Color{kMissingPicture.r, kMissingPicture.g, kMissingPicture.b, Channel(alpha)};
  }
  if (color.a == 0) return;

  // A full radial fill needs no fan and goes on to the ordinary copy below.
  if (image.fill == Image::Fill::Radial && fill < 1.0f) {
    std::vector<SDL_Vertex> vertices;
    RadialFan(rect, fill, color, vertices);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The cached texture is shared by all its users, and an earlier opaque draw may have left
    // blending off.
    if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    return;
  }

  // Horizontal fills grow from the left, vertical ones from the bottom.
  SDL_FRect dst = ToSdl(rect);
  float u0 = 0.0f;
  float u1 = 1.0f;
  float v0 = 0.0f;
  // The source shrinks with the destination, so a fill uncovers the picture instead of squeezing
  // it. At 0.25 a rect 200 wide draws 50 units from the left quarter of the texture.
  if (image.fill == Image::Fill::Horizontal) {
    dst.w = rect.w * fill;
    u1 = fill;
  } else if (image.fill == Image::Fill::Vertical) {
    dst.h = rect.h * fill;
    // y grows downwards, so the top edge moves to keep the bottom fixed. At 0.3 a rect 100 high
    // starts 70 lower and reads the texture from v = 0.7.
    dst.y = rect.y + rect.h - dst.h;
    v0 = 1.0f - fill;
  }
  if (texture == nullptr) {
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &dst);
    return;
  }
  int tw = 0;
  int th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                     static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                     std::max(1, static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw)))),
                     std::max(1, static_cast<int>(std::lround((1.0f - v0) * static_cast<float>(th))))};
  SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(texture, color.a);
  // Blending may be skipped only when both the picture and the final alpha are opaque; a fading
  // parent brings it back.
  const bool opaque = color.a == 255 && opaque_.count(image.sprite) != 0;
  SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // Only unfilled images are sliced; one with a fill mode is stretched whole, even at full fill.
  if (image.Sliced() && image.fill == Image::Fill::None) {
    DrawSliced(texture, image, dst);
    return;
  }
  SDL_RenderCopyF(renderer_, texture, &src, &dst);
}

// Corners keep their size, edges stretch along one axis and the middle along both. Tint, alpha and
// blend mode are taken from the texture as DrawImage has just set them, so it must be called after
// that.
void CanvasRenderer::DrawSliced(SDL_Texture* texture, const Image& image, const SDL_FRect& dst) {
  int tw = 0;
  int th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const auto it = density_.find(image.sprite);
  const float density = it != density_.end() ? static_cast<float>(it->second) : 1.0f;
  // Borders in file pixels (source) and canvas units (destination); a rect smaller than its borders shrinks them.
  float src[4];
  float out[4];
  for (int i = 0; i < 4; ++i) {
    // The borders run left, top, right, bottom. Each is held to half the texture so that opposite
    // ones can't cross: at density 3 a border of 20 units wants 60 pixels, but a texture 90 wide
    // allows 45, drawn as 15 units.
    const float limit = static_cast<float>(i % 2 == 0 ? tw : th) / 2.0f;
    src[i] = std::min(image.slice[i] * density, limit);
    out[i] = src[i] / density;
  }
  // Borders of 30 and 30 in a rect 40 wide give kx = 0.667, so each is drawn 20 wide and no middle
  // column is left. The small floor avoids dividing by zero when there are no borders.
  const float kx = std::min(1.0f, dst.w / std::max(1e-3f, out[0] + out[2]));
  const float ky = std::min(1.0f, dst.h / std::max(1e-3f, out[1] + out[3]));
  const float sx[4] = {0, src[0], static_cast<float>(tw) - src[2], static_cast<float>(tw)};
  const float sy[4] = {0, src[1], static_cast<float>(th) - src[3], static_cast<float>(th)};
  const float dx[4] = {dst.x, dst.x + out[0] * kx, dst.x + dst.w - out[2] * kx, dst.x + dst.w};
  const float dy[4] = {dst.y, dst.y + out[1] * ky, dst.y + dst.h - out[3] * ky, dst.y + dst.h};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // Empty cells must be dropped here, because the one-pixel minimum below would otherwise give
      // a border of zero a source strip.
      if (sx[c + 1] <= sx[c] || sy[r + 1] <= sy[r] || dx[c + 1] <= dx[c] || dy[r + 1] <= dy[r]) continue;
      const SDL_Rect from{static_cast<int>(std::lround(sx[c])), static_cast<int>(std::lround(sy[r])),
                          std::max(1, static_cast<int>(std::lround(sx[c + 1] - sx[c]))),
                          std::max(1, static_cast<int>(std::lround(sy[r + 1] - sy[r])))};
      const SDL_FRect to{dx[c], dy[r], dx[c + 1] - dx[c], dy[r + 1] - dy[r]};
      SDL_RenderCopyF(renderer_, texture, &from, &to);
    }
  }
}

}  // namespace engine
