/*
 * Checks the drawing of node trees by looking at the resulting pixels. The first tests start the
 * game binary with its screenshot option and examine the picture file and exit status. The others
 * build a small tree over a black backdrop, draw it on an offscreen canvas in this process and
 * probe the result. Text is judged by amounts and positions of ink, not by exact shapes, while
 * flat colours are compared exactly. Tests with pictures write them to a temporary directory and
 * point the resource roots there.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CanvasProbe.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "engine/InputDispatcher.h"
#include "engine/LayoutLoader.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/GameSetup.h"

namespace {

using engine::Color;
using engine::Image;
using engine::Label;
using engine::Node;
using engine::Rect;

class CanvasRendererTest : public ::testing::Test {
 protected:
  // No SDL subsystem is started, since the canvas draws without a window. The font library must be
  // up before the first fixture object exists, because the canvas member opens a font while it is
  // constructed.
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(0), 0);
    ASSERT_EQ(TTF_Init(), 0);
  }
  // The roots are shared by the whole process, and a test may have pointed them at a temporary
  // directory that no longer exists.
  void TearDown() override { engine::Resources::SetRoots({MORVANTIS_ASSETS}); }

  // A new canvas for each test, so text caches and counters do not carry over.
  engine::OffscreenCanvas canvas{engine::FontSettings::kDefaultFont};
};

// White text gives the strongest contrast to the black backdrop. The node is returned so that a
// test can adjust wrapping, alignment or spacing before drawing.
Node& AddText(Node& root, const std::string& name, Rect r, const std::string& text, int size = 48) {
  Node& n = probe::Place(root, name, r);
  Label& label = n.AddLabel();
  label.text = text;
  label.fontSize = size;
  label.color = Color{1, 1, 1, 1};
  return n;
}

TEST_F(CanvasRendererTest, TitleScreenshotHasCanvasSizeAndDrawnText) {
  TempDir dir;
  const std::string png = (dir.path() / "title.png").string();
  // The game runs as a separate process without display or sound, and its saved data goes into the
  // temporary directory, so earlier play cannot change the title screen.
  const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + MORVANTIS_BINARY +
                              "' --screenshot '" + png + "' --data-dir '" + dir.path().string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  SDL_Surface* shot = IMG_Load(png.c_str());
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  // RGBA32 means the bytes lie in memory as red, green, blue, alpha on any machine, which lets the
  // lambda below read them one by one.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(shot);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 720);
  EXPECT_EQ(rgba->h, 1280);
  auto at = [&](int x, int y) {
    // Rows are stepped by pitch and not by width * 4, since a surface may pad its rows.
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return (Uint32{p[0]} << 24) | (Uint32{p[1]} << 16) | (Uint32{p[2]} << 8) | p[3];
  };
  // Under the title label some pixels differ from the background of their row (the row's left edge:
  // the title screen's backdrop runs the full width).
  GameSetup::Install();
  engine::SceneManager::Get().LoadScene(GameSetup::FirstScene());
  // LoadScene only asks for the change; the scene becomes current here. It is built in this
  // process just to learn where the title label lies, not to be drawn.
  engine::SceneManager::Get().ApplyPendingLoad();
  ASSERT_NE(engine::SceneManager::Get().Current(), nullptr);
  Node* title = engine::SceneManager::Get().Current()->Find("TextLogo");
  ASSERT_NE(title, nullptr);
  // Copied before the scene is unloaded, because the node goes away with it.
  const Rect r = title->WorldRect();
  engine::SceneManager::Get().Unload();
  int ink = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h * 0.9f); ++y) {  // not the rule below it
    // The reference colour is taken anew for each row, so a backdrop that changes from top to
    // bottom does not count as ink.
    const Uint32 background = at(0, y);
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) ink += at(x, y) != background ? 1 : 0;
  }
  SDL_FreeSurface(rgba);
  EXPECT_GT(ink, 500);
}

TEST_F(CanvasRendererTest, ScreenshotAfterAScriptKeepsTheScriptsStatus) {
  struct Case {
    const char* script;
    int status;
  };
  // The three statuses are a passed script, a failed expectation and a line that cannot be carried
  // out, here a tap without a target.
  const Case cases[] = {{"idle\nexpect ButtonStory\n", 0}, {"idle\nexpect-not ButtonStory\n", 1}, {"tap\n", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    TempDir dir;
    const auto script = dir.path() / "shot.play";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts.
    std::ofstream(script) << c.script;
    const auto png = dir.path() / "shot.png";
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen '") + MORVANTIS_BINARY + "' --screenshot '" +
                                png.string() + "' --after 0.5 --script '" + script.string() + "' --data-dir '" +
                                dir.path().string() + "' >/dev/null 2>&1";
    const int result = std::system(command.c_str());
    // The result of system is a wait status, not the exit code itself. The code may be taken out
    // only after a normal exit.
    ASSERT_TRUE(WIFEXITED(result));
    EXPECT_EQ(WEXITSTATUS(result), c.status);
    // Checked for all three statuses: a failed script must still leave its picture, which shows
    // the state it failed in.
    EXPECT_TRUE(std::filesystem::exists(png));
  }
}

// Without --after the picture waits for the screen to settle, past the opening fade; --after 0 is still
// the first frame, under the cover.
TEST_F(CanvasRendererTest, ScreenshotWaitsForTheOpeningFadeUnlessAskedForTheFirstFrame) {
  // Gives the mean of all colour channels on the 0..255 scale, 0 for a fully black picture. Each
  // run has its own data directory, so the two pictures start from the same state.
  auto brightness = [](const std::string& after) {
    TempDir dir;
    const auto png = dir.path() / "shot.png";
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen '") + MORVANTIS_BINARY + "' --screenshot '" +
                                png.string() + "' " + after + " --data-dir '" + dir.path().string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    SDL_Surface* shot = IMG_Load(png.string().c_str());
    // A missing picture gives a value below any real mean. If the default picture is missing, the
    // comparison at the end fails instead of the test crashing.
    if (shot == nullptr) return -1.0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    double sum = 0;
    for (int y = 0; y < rgba->h; ++y) {
      const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x) sum += row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2];
    }
    // Three channels are summed for each pixel, hence the factor 3; alpha is left out because it
    // would brighten even a black picture.
    const double mean = sum / (3.0 * rgba->w * rgba->h);
    SDL_FreeSurface(rgba);
    return mean;
  };
  const double settled = brightness("");
  const double first = brightness("--after 0");
  EXPECT_LT(first, 8.0) << "the first frame is under the black cover";
  EXPECT_GT(settled, first + 20.0) << "the default screenshot caught the fade";
}

// A text longer than its box, wrapped or not, draws nothing outside the box; a tall one shows its start.
TEST_F(CanvasRendererTest, TextTooLongForItsBoxStaysInsideIt) {
  std::string longText;
  // 40 sentences of 43 characters make 1720 characters. At font size 40 that is far too wide for
  // 400 units on one line and far too tall for 200 when wrapped.
  for (int i = 0; i < 40; ++i) longText += "The wind howls through the old mine shaft. ";
  const Rect box{160, 500, 400, 200};
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrapped" : "one line");
    auto root = probe::BlackRoot();
    AddText(*root, "Long", box, longText, 40).label->wrap = wrap;
    // Centring is the hard case: text that is too large would spill over on both sides if it were
    // not held in the box.
    root->Find("Long")->label->align = Label::Align::Center;
    canvas.Draw(*root);
    const Rect whole{0, 0, 720, 1280};
    // The box is part of the whole canvas, so equal counts mean that no ink lies outside it.
    const int all = probe::Count(probe::Ink(canvas, whole, probe::kBlack));
    const int inside = probe::Count(probe::Ink(canvas, box, probe::kBlack));
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(all, inside) << "ink outside the box";
    if (wrap) {
      // Taller than the box: the first line stands at its top, not cut off above it.
      EXPECT_GT(probe::Count(probe::Ink(canvas, Rect{box.x, box.y, box.w, 40}, probe::kBlack)), 100);
    }
  }
}

TEST_F(CanvasRendererTest, JapaneseTextDrawsGlyphsNotTofu) {
  ASSERT_TRUE(canvas.IsReady());
  ASSERT_TRUE(canvas.Renderer().Text().HasFont());
  // U+E000 (private use) has no glyph in the font: it draws the font's missing-glyph box.
  TTF_Font* font = TTF_OpenFont(engine::FontSettings::kDefaultFont, 48);
  ASSERT_NE(font, nullptr);
  // Makes sure the font really lacks this character; otherwise the reference picture below would
  // be a real glyph and prove nothing.
  EXPECT_EQ(TTF_GlyphIsProvided32(font, 0xE000), 0);
  TTF_CloseFont(font);

  auto root = probe::BlackRoot();
  const Rect tofuRect{0, 0, 720, 100};
  AddText(*root, "Tofu", tofuRect, "\uE000");
  canvas.Draw(*root);
  const auto tofu = probe::Ink(canvas, tofuRect, probe::kBlack);
  ASSERT_GT(probe::Count(tofu), 0);  // the box itself is drawn

  for (const char* text : {"あ", "冒", "険", "ン"}) {
    SCOPED_TRACE(text);
    // The same node and rect are used again, so both masks cover the same pixels and can be
    // compared one by one.
    root->Find("Tofu")->label->text = text;
    canvas.Draw(*root);
    const auto glyph = probe::Ink(canvas, tofuRect, probe::kBlack);
    EXPECT_GT(probe::Count(glyph), 50);
    // A character the font lacks would draw the same box as the reference and give no difference
    // at all.
    EXPECT_GT(probe::Differences(glyph, tofu), 100);
  }
}

TEST_F(CanvasRendererTest, ColourTagsLineBreaksAndWrapping) {
  auto root = probe::BlackRoot();
  const Rect tagged{0, 0, 720, 100};
  AddText(*root, "Tagged", tagged, "<color=#FF0000FF>RED</color> plain");
  const Rect breaks{0, 100, 720, 300};
  AddText(*root, "Breaks", breaks, "one\ntwo\nthree");
  const Rect wrapped{0, 400, 300, 400};
  AddText(*root, "Wrapped", wrapped, "a rather long line of words that cannot fit in one");
  const Rect wrappedJa{300, 400, 300, 400};
  AddText(*root, "WrappedJa", wrappedJa, "町の朝は早い。市場に人が集まり始めた。");
  const Rect unwrapped{0, 800, 300, 200};
  AddText(*root, "Unwrapped", unwrapped, "a rather long line of words").label->wrap = false;
  // Broken bytes and a broken tag are drawn as what they are, never a crash.
  const Rect broken{0, 1000, 720, 200};
  AddText(*root, "Broken", broken, "bad \xFF\xC3 bytes <color=#FF00>tag</color");
  canvas.Draw(*root);
  EXPECT_GT(probe::Count(probe::Ink(canvas, broken, probe::kBlack)), 100);

  int red = 0;
  int white = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 720; ++x) {
      // Counts only strongly coloured pixels. The blended edges of the letters fall in neither
      // group, so each count shows that a part of the text really has its own colour.
      const Uint32 p = canvas.PixelAt(x, y);
      if (probe::Red(p) > 200 && probe::Green(p) < 40 && probe::Blue(p) < 40) ++red;
      if (probe::Red(p) > 200 && probe::Green(p) > 200 && probe::Blue(p) > 200) ++white;
    }
  }
  EXPECT_GT(red, 50);
  EXPECT_GT(white, 50);
  // Here the breaks come from the text itself; in the two tests that follow they come from the
  // width of 300 units. The Japanese sentence has no spaces, so it must break between characters.
  EXPECT_EQ(probe::InkLines(canvas, breaks, probe::kBlack), 3);
  EXPECT_GE(probe::InkLines(canvas, wrapped, probe::kBlack), 3);
  EXPECT_GE(probe::InkLines(canvas, wrappedJa, probe::kBlack), 3);
  // With wrapping off the text is cut at its rect and must not flow onto a second line.
  EXPECT_EQ(probe::InkLines(canvas, unwrapped, probe::kBlack), 1);
  // Wrapped text stays inside its rect's width.
  const probe::Box box = probe::InkBox(canvas, Rect{0, 400, 720, 400}, probe::kBlack);
  // The two wrapped texts fill x from 0 to 300 and from 300 to 600. The scan covers the full width
  // of 720, so ink running out of the right column would be seen.
  EXPECT_LT(box.right, 600);
}

TEST_F(CanvasRendererTest, LineSpacingWidensThePitchOfTheLines) {
  auto root = probe::BlackRoot();
  const Rect plain{0, 0, 360, 600};
  AddText(*root, "Plain", plain, "one\ntwo\nthree").label->align = Label::Align::Top;
  const Rect spaced{360, 0, 360, 600};
  Node& wide = AddText(*root, "Spaced", spaced, "one\ntwo\nthree");
  wide.label->align = Label::Align::Top;
  // A factor on the normal line distance, so 1.5 adds half a line to each gap.
  wide.label->lineSpacing = 1.5f;
  canvas.Draw(*root);
  const probe::Box a = probe::InkBox(canvas, plain, probe::kBlack);
  const probe::Box b = probe::InkBox(canvas, spaced, probe::kBlack);
  ASSERT_FALSE(a.Empty());
  ASSERT_FALSE(b.Empty());
  EXPECT_EQ(probe::InkLines(canvas, spaced, probe::kBlack), 3);
  // Two more half lines of a 48 px font between the first and the last line.
  EXPECT_GT((b.bottom - b.top) - (a.bottom - a.top), 40);
  // Three lines have two gaps, so the block grows by one full line: 48 px if a line were exactly
  // the font size. Fonts use somewhat more than that, hence the range from 40 to 80.
  EXPECT_LT((b.bottom - b.top) - (a.bottom - a.top), 80);
}

TEST_F(CanvasRendererTest, NineAlignmentsPlaceTextInTheirCorner) {
  struct Case {
    Label::Align align;
    float fx;  // expected centre of the ink, as a fraction of the rect
    float fy;
  };
  const Case cases[] = {
      {Label::Align::TopLeft, 0.0f, 0.0f},    {Label::Align::Top, 0.5f, 0.0f},    {Label::Align::TopRight, 1.0f, 0.0f},
      {Label::Align::Left, 0.0f, 0.5f},       {Label::Align::Center, 0.5f, 0.5f}, {Label::Align::Right, 1.0f, 0.5f},
      {Label::Align::BottomLeft, 0.0f, 1.0f}, {Label::Align::Bottom, 0.5f, 1.0f}, {Label::Align::BottomRight, 1.0f, 1.0f},
  };
  const Rect r{100, 100, 500, 500};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    auto root = probe::BlackRoot();
    // A short text keeps its ink small against the 500 unit rect, so the position is decided by
    // the alignment and not by the text's own size.
    AddText(*root, "Text", r, "Ab").label->align = c.align;
    canvas.Draw(*root);
    const probe::Box box = probe::InkBox(canvas, r, probe::kBlack);
    ASSERT_FALSE(box.Empty());
    // The ink's centre lies in the expected third of the rect on both axes.
    const float third = r.w / 3.0f;
    // The tolerance is 166.7 / 2 + 40 = 123.3. Left alignment allows centres up to 223.3, centring
    // 226.7 to 473.3, and right alignment starts at 476.7. The ranges do not overlap, so a wrong
    // alignment cannot pass.
    EXPECT_NEAR(box.CenterX(), r.x + c.fx * r.w, third / 2.0f + 40.0f);
    EXPECT_NEAR(box.CenterY(), r.y + c.fy * r.h, third / 2.0f + 40.0f);
  }
}

TEST_F(CanvasRendererTest, FillsTintsAndGroupAlpha) {
  struct Case {
    const char* name;
    Image::Fill fill;
    float amount;
    Rect inside;   // a point here is filled
    Rect outside;  // a point here is not
  };
  const Rect r{200, 200, 200, 200};
  // The box spans 200 to 400 on both axes. Horizontal fill grows from the left, vertical from the
  // bottom, and radial clockwise from the top: a quarter covers the upper right, three quarters
  // leave only the upper left empty. Without a fill mode the amount is ignored, so a point near
  // the lower left corner is drawn even at 0.3.
  const Case cases[] = {
      {"none", Image::Fill::None, 0.3f, {210, 390, 0, 0}, {0, 0, 0, 0}},
      {"horizontal", Image::Fill::Horizontal, 0.5f, {250, 300, 0, 0}, {350, 300, 0, 0}},
      {"vertical", Image::Fill::Vertical, 0.5f, {300, 350, 0, 0}, {300, 250, 0, 0}},
      {"radial quarter", Image::Fill::Radial, 0.25f, {350, 250, 0, 0}, {250, 250, 0, 0}},
      {"radial three quarters", Image::Fill::Radial, 0.75f, {250, 350, 0, 0}, {250, 250, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = probe::BlackRoot();
    Image& image = probe::Place(*root, "Gauge", r).AddImage();
    image.color = Color{0, 1, 0, 1};
    image.fill = c.fill;
    image.fillAmount = c.amount;
    canvas.Draw(*root);
    // The backdrop is black and the box pure green, so a partly filled box shows one of exactly
    // two colours at the sampled points.
    EXPECT_EQ(canvas.PixelAt(static_cast<int>(c.inside.x), static_cast<int>(c.inside.y)), 0x00FF00FFu);
    EXPECT_EQ(canvas.PixelAt(static_cast<int>(c.outside.x), static_cast<int>(c.outside.y)), probe::kBlack);
  }

  // Two nested groups at half alpha draw a white box at a quarter over black.
  auto root = probe::BlackRoot();
  Node& outer = probe::Place(*root, "Outer", Rect{0, 0, 720, 1280});
  // A group's alpha applies to everything below it, so the values multiply on the way down: 0.5 *
  // 0.5 for the white box. Group and image alpha combine in the same way for the tinted one.
  outer.AddGroup().alpha = 0.5f;
  Node& inner = probe::Place(outer, "Inner", Rect{0, 0, 720, 1280});
  inner.AddGroup().alpha = 0.5f;
  probe::Place(inner, "White", Rect{0, 0, 100, 100}).AddImage().color = Color{1, 1, 1, 1};
  probe::Place(outer, "Tinted", Rect{100, 0, 100, 100}).AddImage().color = Color{1, 0, 0, 0.5f};
  canvas.Draw(*root);
  // A quarter of 255 over black is 63.75; the tolerance of 2 allows for rounding at each blend.
  EXPECT_NEAR(probe::Red(canvas.PixelAt(50, 50)), 64, 2);
  EXPECT_NEAR(probe::Red(canvas.PixelAt(150, 50)), 64, 2);  // image alpha 0.5 times group alpha 0.5
  EXPECT_EQ(probe::Green(canvas.PixelAt(150, 50)), 0);
}

TEST_F(CanvasRendererTest, PicturesAreTintedAndMissingOnesAreMagentaBoxes) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "Images");
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  // White times the tint gives the tint itself, so the blue expected below is exact.
  SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
  ASSERT_EQ(IMG_SavePNG(white, (dir.path() / "Images" / "White.png").string().c_str()), 0);
  SDL_FreeSurface(white);
  engine::Resources::SetRoots({dir.path()});

  auto root = probe::BlackRoot();
  Image& tinted = probe::Place(*root, "Tinted", Rect{0, 0, 100, 100}).AddImage();
  tinted.sprite = "Images/White";
  tinted.color = Color{0, 0, 1, 1};
  probe::Place(*root, "Missing", Rect{200, 0, 100, 100}).AddImage().sprite = "Images/Nowhere";
  LogCapture log;
  canvas.Draw(*root);
  // The second draw is there for the log: the missing picture is met again and must not be
  // reported again.
  canvas.Draw(*root);
  EXPECT_EQ(canvas.PixelAt(50, 50), 0x0000FFFFu);
  EXPECT_EQ(canvas.PixelAt(250, 50), 0xFF00FFFFu);
  ASSERT_EQ(log.errors.size(), 1u);  // logged once, not every frame
  EXPECT_NE(log.errors[0].find("Images/Nowhere"), std::string::npos);
}

TEST_F(CanvasRendererTest, NativeSizePicturesDrawAtTheirPixelSize) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "Images");
  std::filesystem::create_directories(dir.path() / "Layouts");
  SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 60, 30, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
  ASSERT_EQ(IMG_SavePNG(red, (dir.path() / "Images" / "Red.png").string().c_str()), 0);
  SDL_FreeSurface(red);
  // The layout asks for 400 by 400, but nativeSize replaces that with the picture's own 60 by 30.
  // The file is closed at the end of the statement, before it is loaded.
  std::ofstream(dir.path() / "Layouts" / "Badge.json")
      << R"({"name": "Badge", "rect": {"anchor": [0, 0], "pivot": [0, 0], "pos": [100, 100], "size": [400, 400]},
             "image": {"sprite": "Images/Red", "nativeSize": true}})";
  engine::Resources::SetRoots({dir.path()});
  auto root = probe::BlackRoot();
  ASSERT_NE(engine::LayoutLoader::Instantiate("Badge", *root), nullptr);
  canvas.Draw(*root);
  const probe::Box box = probe::InkBox(canvas, Rect{0, 0, 720, 720}, probe::kBlack);
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.top, 100);
  // Box edges are inclusive, so a 60 pixel wide picture starting at 100 ends at 100 + 60 - 1 =
  // 159, and its height of 30 ends at 129.
  EXPECT_EQ(box.right, 159);
  EXPECT_EQ(box.bottom, 129);
}

TEST_F(CanvasRendererTest, DisabledButtonCaptionsAreGreyed) {
  auto root = probe::BlackRoot();
  for (bool enabled : {true, false}) {
    Node& button = probe::Place(*root, enabled ? "On" : "Off", Rect{0, enabled ? 0.0f : 200.0f, 720, 150});
    // The switch sits on the button while the caption is a child node, so the renderer has to
    // carry the disabled state down to the child.
    button.AddButton().interactable = enabled;
    Label& caption = probe::Place(button, "Text", Rect{0, 0, 720, 150}).AddLabel();
    caption.text = "Press";
    caption.fontSize = 64;
    caption.color = Color{1, 0, 0, 1};
  }
  canvas.Draw(*root);
  auto pureRed = [&](float top) {
    int n = 0;
    for (int y = static_cast<int>(top); y < static_cast<int>(top) + 150; ++y) {
      // Looks for the exact caption colour, which appears only where a letter covers the whole
      // pixel. A greyed caption has no such pixel, even in the middle of its strokes.
      for (int x = 0; x < 720; ++x) n += canvas.PixelAt(x, y) == 0xFF0000FFu ? 1 : 0;
    }
    return n;
  };
  EXPECT_GT(pureRed(0), 50);
  EXPECT_EQ(pureRed(200), 0);
  EXPECT_GT(probe::Count(probe::Ink(canvas, Rect{0, 200, 720, 150}, probe::kBlack)), 50);  // but drawn
}

TEST_F(CanvasRendererTest, AButtonsPictureIsDarkerWhileHeldAndDimWhenItCannotBePressed) {
  // A full scene is needed here instead of a bare tree, because the input dispatcher looks for the
  // pressed node in a scene.
  engine::Scene scene("ButtonStates");
  Node& root = scene.Root();
  root.rect = engine::RectTransform::Stretch();
  Node& bg = root.CreateChild("Background");
  bg.rect = engine::RectTransform::Stretch();
  bg.AddImage().color = Color{0, 0, 0, 1};
  Node* buttons[3];
  for (int i = 0; i < 3; ++i) {
    Node& b = probe::Place(root, "Button" + std::to_string(i), Rect{0, 200.0f * static_cast<float>(i), 720, 150});
    b.AddImage().color = Color{1, 1, 1, 1};
    // The third button is the one that cannot be pressed.
    b.AddButton().interactable = i != 2;
    buttons[i] = &b;
  }
  auto& input = engine::InputDispatcher::Get();
  // The buttons start at y 0, 200 and 400 and are 150 high, so y 275 is the middle of the second.
  // The pixels at 75, 275 and 475 are read for the same reason.
  input.PointerDown(scene, {360, 275});  // holds the middle one
  EXPECT_TRUE(input.IsHeld(*buttons[1]));
  EXPECT_FALSE(input.IsHeld(*buttons[0]));
  canvas.Draw(root);
  const int normal = probe::Red(canvas.PixelAt(360, 75));
  const int held = probe::Red(canvas.PixelAt(360, 275));
  const int disabled = probe::Red(canvas.PixelAt(360, 475));
  EXPECT_EQ(normal, 255);
  EXPECT_LT(held, 200);
  // The three states have a fixed order: full brightness, then held, then disabled as the darkest.
  EXPECT_LT(disabled, held);
  // The dispatcher is shared by the whole process, so the release also keeps this press from
  // outliving the scene.
  input.PointerUp(scene, {360, 275});
  EXPECT_FALSE(input.IsHeld(*buttons[1]));
  canvas.Draw(root);
  EXPECT_EQ(probe::Red(canvas.PixelAt(360, 275)), 255);
}

TEST_F(CanvasRendererTest, ADensePictureDrawsWholeIntoItsCanvasSize) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "Images");
  // 180x90 file pixels at density 3: a 60x30 picture, its left half red and its right half blue.
  SDL_Surface* two = SDL_CreateRGBSurfaceWithFormat(0, 180, 90, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(two, nullptr, SDL_MapRGBA(two->format, 255, 0, 0, 255));
  SDL_Rect right{90, 0, 90, 90};
  SDL_FillRect(two, &right, SDL_MapRGBA(two->format, 0, 0, 255, 255));
  // The "@3x" in the file name carries the density. The sprite is named without it below, and the
  // loader finds the file and divides its size by 3.
  ASSERT_EQ(IMG_SavePNG(two, (dir.path() / "Images" / "Two@3x.png").string().c_str()), 0);
  SDL_FreeSurface(two);
  engine::Resources::SetRoots({dir.path()});
  auto root = probe::BlackRoot();
  Node& n = probe::Place(*root, "Two", Rect{100, 100, 10, 10});
  n.AddImage().sprite = "Images/Two";
  // Replaces the 10 by 10 placeholder size with 180 / 3 by 90 / 3 canvas units.
  ASSERT_TRUE(n.SetNativeSize());
  canvas.Draw(*root);
  const probe::Box box = probe::InkBox(canvas, Rect{0, 0, 720, 720}, probe::kBlack);
  EXPECT_EQ(box.right - box.left + 1, 60);
  EXPECT_EQ(box.bottom - box.top + 1, 30);
  // The halves meet 30 units in. Ten units from either edge lies well inside one colour, clear of
  // any blending at the seam or the rim.
  EXPECT_EQ(probe::Red(canvas.PixelAt(box.left + 10, box.top + 15)), 255);
  EXPECT_EQ(probe::Blue(canvas.PixelAt(box.right - 10, box.top + 15)), 255);
}

TEST_F(CanvasRendererTest, ASlicedPictureKeepsItsBordersAtAnySize) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "Images");
  std::filesystem::create_directories(dir.path() / "Layouts");
  // A 20x20 window picture at density 2 (40x40 file pixels): a 5-unit red border round a blue middle.
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(frame, nullptr, SDL_MapRGBA(frame->format, 255, 0, 0, 255));
  // A border of 10 file pixels at density 2 is 5 canvas units, the same unit the slice values in
  // the layout use.
  SDL_Rect middle{10, 10, 20, 20};
  SDL_FillRect(frame, &middle, SDL_MapRGBA(frame->format, 0, 0, 255, 255));
  ASSERT_EQ(IMG_SavePNG(frame, (dir.path() / "Images" / "Frame@2x.png").string().c_str()), 0);
  SDL_FreeSurface(frame);
  std::ofstream(dir.path() / "Layouts" / "Window.json")
      << R"({"name": "Window", "rect": {"anchor": [0, 0], "pivot": [0, 0], "pos": [100, 100], "size": [400, 120]},
             "image": {"sprite": "Images/Frame", "slice": [5, 5, 5, 5]}})";
  engine::Resources::SetRoots({dir.path()});
  auto root = probe::BlackRoot();
  ASSERT_NE(engine::LayoutLoader::Instantiate("Window", *root), nullptr);
  canvas.Draw(*root);
  // The window covers x 100 to 499 and y 100 to 219. Each pair looks 2 units in, where the border
  // must be, and 8 units in, where the middle must have begun. Plain stretching would make the
  // side borders 400 * 5 / 20 = 100 units wide, and x 108 would still be red.
  const struct {
    int x, y;
    bool red;
  } samples[] = {{102, 160, true},  {108, 160, false}, {497, 160, true}, {491, 160, false},
                 {300, 102, true},  {300, 108, false}, {300, 217, true}, {300, 211, false}};
  for (const auto& p : samples) {
    const auto pixel = canvas.PixelAt(p.x, p.y);
    EXPECT_EQ(probe::Red(pixel) > 200, p.red) << p.x << "," << p.y;
    EXPECT_EQ(probe::Blue(pixel) > 200, !p.red) << p.x << "," << p.y;
  }
}

TEST_F(CanvasRendererTest, TextIsBuiltOnceWhileUnchanged) {
  auto root = probe::BlackRoot();
  Node& label = AddText(*root, "Counter", Rect{0, 0, 720, 100}, "HP 10");
  canvas.Draw(*root);
  // Taken after the first draw, so it already includes the building of "HP 10". The five draws
  // that follow must add nothing.
  const auto built = canvas.Renderer().Text().BuiltTexts();
  for (int i = 0; i < 5; ++i) canvas.Draw(*root);
  EXPECT_EQ(canvas.Renderer().Text().BuiltTexts(), built);
  label.label->text = "HP 9";
  canvas.Draw(*root);
  // Exactly one more, for the changed text.
  EXPECT_EQ(canvas.Renderer().Text().BuiltTexts(), built + 1);
  // Texts no longer drawn are dropped after a while, so a counting label does not grow the cache.
  for (int i = 0; i < 300; ++i) {
    label.label->text = "HP " + std::to_string(i);
    canvas.Draw(*root);
  }
  // The loop draws 300 different texts, so a cache that kept them all would hold at least 300.
  // Staying under 200 proves that old ones are dropped.
  EXPECT_LT(canvas.Renderer().Text().CachedTexts(), 200u);
}

TEST_F(CanvasRendererTest, MissingFontFallsBackToTheDefaultWithAnError) {
  LogCapture log;
  engine::OffscreenCanvas fallback("/nonexistent/font.ttf");
  // The error names the path that was asked for, while FontPath reports the font really in use.
  EXPECT_TRUE(log.HasError("/nonexistent/font.ttf"));
  EXPECT_EQ(fallback.Renderer().Text().FontPath(), engine::FontSettings::kDefaultFont);
  auto root = probe::BlackRoot();
  AddText(*root, "Text", Rect{0, 0, 720, 100}, "still drawn");
  fallback.Draw(*root);
  EXPECT_GT(probe::Count(probe::Ink(fallback, Rect{0, 0, 720, 100}, probe::kBlack)), 100);
}

TEST(FontSettingsTest, FlagThenConfigThenDefault) {
  TempDir dir;
  // The config file is looked up in the data directory, which is empty at first, so the first
  // choice falls through to the default.
  dir.UseAsDataDir();
  EXPECT_EQ(engine::FontSettings::Choose(""), engine::FontSettings::kDefaultFont);
  {
    // The enclosing block ends the stream's life and writes the file out before Choose reads it.
    std::ofstream cfg(dir.path() / engine::FontSettings::kConfigFile);
    // The comment line and the unrelated key must be passed over, and the spaces around the key
    // and the path trimmed.
    cfg << "# window settings\nscale = 2\n  font =  /opt/fonts/Round.ttf  \n";
  }
  EXPECT_EQ(engine::FontSettings::Choose(""), "/opt/fonts/Round.ttf");
  // The config file is still there, so this shows that a font given on the command line wins over
  // it.
  EXPECT_EQ(engine::FontSettings::Choose("/cli/Font.ttf"), "/cli/Font.ttf");
}

}  // namespace
