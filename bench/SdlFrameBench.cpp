// CPU cost of drawing one frame of a busy screen with SDL's software renderer: a full-screen picture,
// 40 labels and 20 buttons with captions, at canvas size. Texts and pictures are cached after the first
// frame, so this is the steady cost of a frame.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/sdl/FontSettings.h"
#include "engine/sdl/OffscreenCanvas.h"

namespace {

// Both anchors and the pivot sit at the same corner, so the box keeps the given size and x, y
// count from that corner of the parent. The parent owns the new node; the caller only gets a
// reference.
engine::Node& Place(engine::Node& parent, const std::string& name, float x, float y, float w, float h) {
  engine::Node& n = parent.CreateChild(name);
  n.rect.anchorMin = n.rect.anchorMax = n.rect.pivot = {0, 0};
  n.rect.position = {x, y};
  n.rect.size = {w, h};
  return n;
}

// A 720x1280 picture with a gradient, written once to a temporary asset root.
std::filesystem::path MakeAssets() {
  const auto root = std::filesystem::temp_directory_path() / "morvantis-bench-assets";
  std::filesystem::create_directories(root / "Images");
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 1280; ++y) {
    // Rows are stepped by pitch, the real length of a row in bytes, since SDL may pad it beyond
    // 720 * 4.
    auto* row = static_cast<Uint8*>(picture->pixels) + y * picture->pitch;
    for (int x = 0; x < 720; ++x) {
      // The divisors keep the gradient within a byte over the whole picture: 719 / 3 = 239 and
      // 1279 / 5 = 255.
      row[x * 4 + 0] = static_cast<Uint8>(x / 3);
      row[x * 4 + 1] = static_cast<Uint8>(y / 5);
      row[x * 4 + 2] = 120;
      row[x * 4 + 3] = 255;
    }
  }
  IMG_SavePNG(picture, (root / "Images" / "Backdrop.png").string().c_str());
  SDL_FreeSurface(picture);
  return root;
}

std::unique_ptr<engine::Node> BusyScreen() {
  auto root = std::make_unique<engine::Node>("Root");
  engine::Node& bg = root->CreateChild("Backdrop");
  bg.rect = engine::RectTransform::Stretch();
  bg.AddImage().sprite = "Images/Backdrop";
  for (int i = 0; i < 40; ++i) {
    // Two columns at x 20 and 370, twenty rows 30 apart. The integer division i / 2 pairs the
    // labels into rows; the last row starts at 590 and ends at 620, above the buttons that begin
    // at 640.
    engine::Label& label = Place(*root, "Label" + std::to_string(i), 20.0f + static_cast<float>(i % 2) * 350.0f,
                                 20.0f + static_cast<float>(i / 2) * 30.0f, 330, 30)
                               .AddLabel();
    // Every third label mixes Japanese text with a colour tag, so the frame holds both tagged and
    // plain text.
    label.text = i % 3 == 0 ? "所持金 <color=#FFD040FF>" + std::to_string(i * 120) + "</color> G"
                            : "Item " + std::to_string(i) + ": a line of text";
    label.fontSize = 24;
    label.align = engine::Label::Align::Left;
  }
  for (int i = 0; i < 20; ++i) {
    // Ten rows 62 apart: the last starts at 1198 and ends at 1254, inside the 1280 of the picture.
    engine::Node& button = Place(*root, "Button" + std::to_string(i), 20.0f + static_cast<float>(i % 2) * 350.0f,
                                 640.0f + static_cast<float>(i / 2) * 62.0f, 330, 56);
    button.AddImage().color = engine::Color{0.24f, 0.35f, 0.6f, 0.9f};
    // Buttons 0, 5, 10 and 15 are disabled, so both states are on the screen.
    button.AddButton().interactable = i % 5 != 0;
    engine::Node& caption = button.CreateChild("Text");
    caption.rect = engine::RectTransform::Stretch();
    caption.AddLabel().text = "選ぶ " + std::to_string(i);
  }
  return root;
}

void BM_SoftwareFrame(benchmark::State& state) {
  // No SDL subsystem is asked for, not even video, as the drawing goes to an offscreen canvas.
  SDL_Init(0);
  TTF_Init();
  engine::Resources::SetRoots({MakeAssets()});
  {
    // The enclosing block destroys the canvas and the screen before TTF_Quit and SDL_Quit, because
    // fonts and other SDL resources must be released while their libraries are still up.
    engine::OffscreenCanvas canvas(engine::FontSettings::kDefaultFont);
    auto screen = BusyScreen();
    canvas.Draw(*screen);  // builds the caches
    for (auto _ : state) {
      canvas.Draw(*screen);
      // Reads the middle pixel of the 720x1280 picture, so the drawn result is used; the cost of
      // this read is part of the measured time.
      benchmark::DoNotOptimize(canvas.PixelAt(360, 640));
    }
  }
  TTF_Quit();
  SDL_Quit();
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
