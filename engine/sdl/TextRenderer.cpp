/*
 * Lays a label out as coloured textures, caches them and copies them to the renderer at the
 * aligned place. Draw looks up a key made from the label's look and text; on a miss, Build splits
 * the parsed spans into units, fills lines with them, merges same-coloured neighbours into runs
 * and renders a texture per run. Piece positions are relative to the block, so a label can move
 * without a new layout. Draw stamps the block with the frame counter that EndFrame advances, and
 * EndFrame drops blocks with old stamps.
 */
#include "engine/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/RichText.h"
#include "engine/sdl/FontSettings.h"

namespace engine {
namespace {

constexpr std::uint64_t kKeepFrames = 120;  // a text not drawn for this many frames is dropped
constexpr int kMinFontSize = 4;
constexpr int kMaxFontSize = 300;

// The smallest piece that line filling places as a whole: a word, a space, a line end or a wide
// character. Split leaves `width` at 0 and Build measures it.
struct Unit {
  std::string text;
  Color color;
  bool space = false;
  bool newline = false;
  bool glue = false;  // no line break allowed before it
  bool wide = false;  // a CJK character (with the marks glued to it)
  int width = 0;
};

// Length of the UTF-8 sequence starting with `lead` (1 for a stray byte, so bad input still advances).
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// Joins the payload bits of one sequence: E3 81 82 gives (3 << 12) | (1 << 6) | 2 = 0x3042. A
// stray byte comes back as its own value, below 0x2E80, so Split takes it as part of a word.
char32_t Decode(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  switch (s.size()) {
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default: return b(0);
  }
}

// Ideographs, kana, full-width forms and CJK punctuation: a line may break before any of them.
bool IsBreakableWide(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Closing marks that never start a line; they stay with the character before them.
bool NoLineStart(char32_t cp) {
  static constexpr char32_t kMarks[] = {U'、', U'。', U'，', U'．', U'」', U'』', U'）', U'！', U'？', U'ー',
                                        U'っ', U'ゃ', U'ゅ', U'ょ', U'ッ', U'ャ', U'ュ', U'ョ', U'…', U'〜',
                                        U'】', U'・', U'：', U'；', U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ'};
  return std::find(std::begin(kMarks), std::end(kMarks), cp) != std::end(kMarks);
}

std::vector<Unit> Split(const std::vector<RichText::Span>& spans, Color base, bool greyed) {
  std::vector<Unit> units;
  for (const auto& span : spans) {
    Color color = span.hasColor ? span.color : base;
    if (greyed) color = TextRenderer::Greyed(color);
    bool sameSpan = false;  // the last unit came from this span
    for (std::size_t i = 0; i < span.text.size();) {
      const std::size_t len = std::min(SequenceLength(static_cast<unsigned char>(span.text[i])), span.text.size() - i);
      const std::string_view ch(span.text.data() + i, len);
      const char32_t cp = Decode(ch);
      i += len;
      if (cp == U'\r') continue;
      Unit* last = units.empty() ? nullptr : &units.back();
      const bool lastIsWord = last != nullptr && !last->space && !last->newline;
      if (cp == U'\n') {
        units.push_back(Unit{"", color, false, true, false, false, 0});
      } else if (cp == U' ' || cp == U'\t' || cp == U'\u3000') {
        // U+3000 also lies in the range of IsBreakableWide, so it has to be caught first to count
        // as a space. A tab becomes a single space.
        units.push_back(Unit{cp == U'\u3000' ? "\u3000" : " ", color, true, false, false, false, 0});
      } else if (IsBreakableWide(cp) || cp == U'…') {
        // In one span "日。" becomes a single unit; a mark in another colour needs its own unit and
        // carries `glue` instead. After a space or newline there is nothing to hold on to.
        const bool glue = NoLineStart(cp) && lastIsWord;
        if (glue && sameSpan) {
          last->text += ch;
        } else {
          units.push_back(Unit{std::string(ch), color, false, false, glue, true, 0});
        }
      } else if (lastIsWord && sameSpan && !last->wide) {
        last->text += ch;  // the word goes on
      } else {
        // A word starts, or a word goes on in another colour (then it may not break there).
        const bool glue = lastIsWord && !sameSpan && !last->wide;
        units.push_back(Unit{std::string(ch), color, false, false, glue, false, 0});
      }
      sameSpan = true;
    }
  }
  return units;
}

// Alpha is opaque here; the colour's own alpha travels in Piece::alpha and is applied by Draw. A
// channel of 0.5 gives lround(127.5) = 128.
SDL_Color ToSdl(const Color& c) {
  const auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return SDL_Color{channel(c.r), channel(c.g), channel(c.b), 255};
}

int Measure(TTF_Font* font, const std::string& text) {
  int w = 0;
  int h = 0;
  if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

float AlignX(Label::Align a) {
  switch (a) {
    case Label::Align::TopLeft:
    case Label::Align::Left:
    case Label::Align::BottomLeft: return 0.0f;
    case Label::Align::Top:
    case Label::Align::Center:
    case Label::Align::Bottom: return 0.5f;
    default: return 1.0f;
  }
}

float AlignY(Label::Align a) {
  switch (a) {
    case Label::Align::TopLeft:
    case Label::Align::Top:
    case Label::Align::TopRight: return 0.0f;
    case Label::Align::Left:
    case Label::Align::Center:
    case Label::Align::Right: return 0.5f;
    default: return 1.0f;
  }
}

}  // namespace

// Mixes 35% of the colour with 65% of a mid grey: a channel of 1 ends at 0.7075 and one of 0 at
// 0.3575, so tagged colours stay faintly apart.
Color TextRenderer::Greyed(Color c) {
  const float grey = 0.55f;
  return Color{c.r * 0.35f + grey * 0.65f, c.g * 0.35f + grey * 0.65f, c.b * 0.35f + grey * 0.65f, c.a * 0.8f};
}

// The renderer is borrowed and must outlive this object. If the library does not start or neither
// font opens, fontPath_ stays empty and Draw returns at once.
TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string fontPath) : renderer_(renderer) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    Log::Error(std::string("Font: cannot start the font library: ") + TTF_GetError());
    return;
  }
  auto opens = [](const std::string& path) {
    TTF_Font* probe = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), 32);
    if (probe == nullptr) return false;
    TTF_CloseFont(probe);
    return true;
  };
  if (opens(fontPath)) {
    fontPath_ = fontPath;
    return;
  }
  Log::Error("Font: cannot open " + (fontPath.empty() ? std::string("(none)") : fontPath) +
             "; using the default font " + FontSettings::kDefaultFont);
  if (opens(FontSettings::kDefaultFont)) {
    fontPath_ = FontSettings::kDefaultFont;
  } else {
    Log::Error(std::string("Font: the default font is missing too (") + FontSettings::kDefaultFont +
               "); labels are not drawn. Run scripts/setup.");
  }
}

TextRenderer::~TextRenderer() {
  for (auto& [key, block] : cache_) Free(block);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

void TextRenderer::Free(Block& block) {
  for (auto& piece : block.pieces) SDL_DestroyTexture(piece.texture);
  block.pieces.clear();
}

// Opens each clamped size once, so sizes 1 and 4 share a font. A failure is stored as null too, so
// its error is not logged again on every call.
TTF_Font* TextRenderer::Font(int size) {
  size = std::clamp(size, kMinFontSize, kMaxFontSize);
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = fontPath_.empty() ? nullptr : TTF_OpenFont(fontPath_.c_str(), size);
  if (font == nullptr && !fontPath_.empty()) Log::Error("Font: cannot open " + fontPath_ + " at size " + std::to_string(size));
  fonts_[size] = font;
  return font;
}

TextRenderer::Block TextRenderer::Build(const Label& label, int wrapWidth, bool greyed) {
  ++built_;
  Block block;
  TTF_Font* font = Font(label.fontSize);
  if (font == nullptr) return block;

  std::vector<Unit> units = Split(RichText::Parse(label.text), label.color, greyed);
  for (auto& u : units) u.width = u.newline ? 0 : Measure(font, u.text);

  // Greedy line filling; a word wider than the line is cut between characters.
  std::vector<std::vector<Unit>> lines(1);
  int x = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    Unit u = units[i];
    if (u.newline) {
      lines.emplace_back();
      x = 0;
      continue;
    }
    auto& line = lines.back();
    // The last test lets a single character through even when it is wider than the line; cutting
    // it again would give the same unit and loop forever.
    if (wrapWidth > 0 && !u.space && u.width > wrapWidth && SequenceLength(static_cast<unsigned char>(u.text[0])) < u.text.size()) {
      // Cut it into characters and lay those out one by one.
      std::vector<Unit> chars;
      for (std::size_t k = 0; k < u.text.size();) {
        const std::size_t len = std::min(SequenceLength(static_cast<unsigned char>(u.text[k])), u.text.size() - k);
        Unit c{u.text.substr(k, len), u.color, false, false, false, false, 0};
        c.width = Measure(font, c.text);
        chars.push_back(std::move(c));
        k += len;
      }
      if (!chars.empty()) chars.front().glue = u.glue;
      units.erase(units.begin() + static_cast<std::ptrdiff_t>(i));
      units.insert(units.begin() + static_cast<std::ptrdiff_t>(i), chars.begin(), chars.end());
      // Steps back so the loop's ++i lands on the first new character; at i = 0 the unsigned index
      // wraps to its maximum and then back to 0.
      --i;
      continue;
    }
    // With wrapWidth 100 and x at 80, a unit 30 wide starts a new line. An empty line accepts any
    // unit, and a glued one stays put even past the width.
    if (wrapWidth > 0 && !line.empty() && !u.glue && x + u.width > wrapWidth) {
      lines.emplace_back();
      x = 0;
      if (u.space) continue;  // a break eats the space
    }
    lines.back().push_back(u);
    x += u.width;
  }

  const int lineSkip =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(TTF_FontLineSkip(font)) * label.lineSpacing)));
  const float ax = AlignX(label.align);
  struct Run {
    std::string text;
    Color color;
  };
  std::vector<std::vector<Run>> runs(lines.size());
  std::vector<int> widths(lines.size(), 0);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    // Spaces at the end would shift centred and right-aligned text to the left, so they go before
    // the line is measured.
    auto& line = lines[l];
    while (!line.empty() && line.back().space) line.pop_back();
    for (const auto& u : line) {
      // Joining neighbours of one colour saves textures and lets the font space the run as a
      // whole, so widths are measured again from the runs, not summed from the units.
      if (!runs[l].empty() && runs[l].back().color == u.color) runs[l].back().text += u.text;
      else runs[l].push_back(Run{u.text, u.color});
    }
    for (const auto& r : runs[l]) widths[l] += Measure(font, r.text);
    block.width = std::max(block.width, widths[l]);
  }
  block.height = static_cast<int>(lines.size()) * lineSkip;

  for (std::size_t l = 0; l < runs.size(); ++l) {
    int px = static_cast<int>(std::lround(static_cast<float>(block.width - widths[l]) * ax));
    const int py = static_cast<int>(l) * lineSkip;
    for (const auto& r : runs[l]) {
      SDL_Surface* surface = TTF_RenderUTF8_Blended(font, r.text.c_str(), ToSdl(r.color));
      if (surface == nullptr) continue;
      SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
      const SDL_Rect dst{px, py, surface->w, surface->h};
      px += surface->w;
      SDL_FreeSurface(surface);
      if (texture == nullptr) continue;
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      block.pieces.push_back(Piece{texture, dst, std::clamp(r.color.a, 0.0f, 1.0f)});
    }
  }
  return block;
}

void TextRenderer::Draw(const Label& label, const Rect& rect, float alpha, bool greyed) {
  if (label.text.empty() || alpha <= 0.0f || fontPath_.empty()) return;
  // At least 1 when wrapping, because Build takes 0 as no wrapping and a very narrow rect would
  // switch it off.
  const int wrapWidth = label.wrap ? std::max(1, static_cast<int>(std::lround(rect.w))) : 0;
  // A new label value that Build reads must be added here, or stale textures are reused. `alpha`
  // is left out so a fade does not rebuild. The text comes last, so a '|' inside it is not taken
  // for a separator.
  std::string key = std::to_string(label.fontSize) + '|' + std::to_string(wrapWidth) + '|' +
                    std::to_string(static_cast<int>(label.align)) + '|' + (greyed ? 'g' : 'n') + '|' +
                    std::to_string(label.lineSpacing) + '|' + label.color.ToHex() + '|' + label.text;
  auto it = cache_.find(key);
  if (it == cache_.end()) it = cache_.emplace(std::move(key), Build(label, wrapWidth, greyed)).first;
  Block& block = it->second;
  block.lastUsed = frame_;

  // Text larger than its box keeps its beginning in view (top left) and is cut at the box's edges: it
  // never runs over the window or the screen around it.
  const float spareW = rect.w - static_cast<float>(block.width);
  const float spareH = rect.h - static_cast<float>(block.height);
  // For centred text 140 wide, a rect of 200 leaves 60 spare and an offset of 30; a rect of 100
  // gives -40, so the offset is 0 and the text is clipped.
  const float x0 = rect.x + (spareW < 0.0f ? 0.0f : spareW * AlignX(label.align));
  const float y0 = rect.y + (spareH < 0.0f ? 0.0f : spareH * AlignY(label.align));
  const int bx = static_cast<int>(std::lround(x0));
  const int by = static_cast<int>(std::lround(y0));
  const bool clip = spareW < 0.0f || spareH < 0.0f;
  SDL_Rect previous{};
  const bool hadClip = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  if (clip) {
    SDL_Rect box{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                 static_cast<int>(std::ceil(rect.w)), static_cast<int>(std::ceil(rect.h))};
    // Clips to the overlap with the active clip, so the text does not escape an outer area; the
    // old clip is kept to be restored after drawing.
    if (hadClip) {
      SDL_RenderGetClipRect(renderer_, &previous);
      SDL_IntersectRect(&previous, &box, &box);
    }
    SDL_RenderSetClipRect(renderer_, &box);
  }
  for (const auto& piece : block.pieces) {
    // Set on every draw, since a cached texture still holds the value of the draw before: 0.8 *
    // 0.5 * 255 gives 102.
    SDL_SetTextureAlphaMod(piece.texture, static_cast<Uint8>(std::lround(piece.alpha * std::clamp(alpha, 0.0f, 1.0f) * 255.0f)));
    const SDL_Rect dst{bx + piece.dst.x, by + piece.dst.y, piece.dst.w, piece.dst.h};
    SDL_RenderCopy(renderer_, piece.texture, nullptr, &dst);
  }
  if (clip) SDL_RenderSetClipRect(renderer_, hadClip ? &previous : nullptr);
}

// Sweeps the cache on every 60th frame. A text last drawn at frame 10 survives the sweep at 120
// (130 < 120 is false) and goes at 180.
void TextRenderer::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.lastUsed + kKeepFrames < frame_) {
      Free(it->second);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
