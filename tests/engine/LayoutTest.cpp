/*
 * Loads layouts from fixture files, from texts planted in the resource cache and from JSON built
 * in memory, then checks the node tree that results and the errors logged on the way. A case
 * usually pairs an input with whether a tree is still built and with a piece of the expected log
 * line, so falling back and reporting are tested together. Resource roots, cached texts and the
 * text resolver are shared static state, so tests that change them put them back. Path checks and
 * frame animation parsing are covered at the end.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "engine/FrameAnimationData.h"
#include "engine/LayoutLoader.h"
#include "engine/Resources.h"

namespace {

// Points the static resource roots at the fixtures for each test and back at the game's assets
// afterwards, since later tests in the same process read through the same roots.
class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Resources::SetRoots({MORVANTIS_TEST_FIXTURES "/engine"}); }
  void TearDown() override { engine::Resources::SetRoots({MORVANTIS_ASSETS}); }
};

TEST_F(LayoutTest, BuildsTreeWithPrefabsAndFindsByNameAndPath) {
  LogCapture log;
  auto root = engine::LayoutLoader::Load("Test/Panel");
  ASSERT_NE(root, nullptr);
  // The streamed message is evaluated only when the check fails, and then the list has a front
  // element.
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();

  engine::Node* a = root->Find("ButtonA");
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->button.has_value());
  EXPECT_EQ(root->FindPath("Panel/ButtonA/Text"), a->FindChild("Text"));
  EXPECT_EQ(root->FindPath("Panel/Nope"), nullptr);
  // The instance's Text child changed the prefab's Text child rather than adding a second one.
  ASSERT_EQ(a->Children().size(), 1u);
  EXPECT_EQ(a->FindChild("Text")->label->text, "Alpha");
  EXPECT_EQ(a->FindChild("Text")->label->fontSize, 30);
  EXPECT_FALSE(root->Find("ButtonB")->button->interactable);

  // Panel 400x400 centred on the canvas; ButtonA 200x80 placed 100 above the panel's centre.
  const engine::Rect r = a->WorldRect();
  // The canvas is 720 wide, so its centre is at 360 and the left edge at 360 - 200 / 2 = 260. The
  // y below is the top edge, as y grows downwards: 640 - 100 - 80 / 2 = 500.
  EXPECT_FLOAT_EQ(r.x, 260.0f);
  EXPECT_FLOAT_EQ(r.y, 640.0f - 100.0f - 40.0f);
  EXPECT_FLOAT_EQ(r.w, 200.0f);
}

TEST_F(LayoutTest, BadFilesAreLoggedWithTheirFileAndFallBack) {
  struct Case {
    const char* path;
    bool builds;
    const char* logged;
  };
  // Test/Unknown stands here twice because a single load must report both of its unknown fields,
  // and each row checks for one message. Unknown fields and endless prefab nesting still give a
  // tree; a file that cannot be read or parsed gives null.
  const Case cases[] = {
      {"Test/Syntax", false, "Layouts/Test/Syntax.json:4: syntax error"},
      {"Test/Missing", false, "not found = Layouts/Test/Missing.json"},
      {"Test/Unknown", true, "Layouts/Test/Unknown.json: root.colour: unknown field"},
      {"Test/Unknown", true, "root.children[0].label.txt: unknown field"},
      {"Test/Self", true, "prefabs nested too deep"},
      {"../secret", false, "refused path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Each case starts with an empty cache and its own log, so neither a text nor an error left by
    // the case before can decide its result.
    engine::Resources::ClearCache();
    LogCapture log;
    auto root = engine::LayoutLoader::Load(c.path);
    EXPECT_EQ(root != nullptr, c.builds);
    // Unlike a check for no errors, this one can fail with an empty list, so front() needs the
    // guard.
    EXPECT_TRUE(log.HasError(c.logged)) << (log.errors.empty() ? "no error logged" : log.errors.front());
  }
}

TEST(LayoutBuildTest, FieldsOfTheWrongTypeOrRangeAreLoggedNotFatal) {
  const struct {
    const char* json;
    const char* logged;
  } cases[] = {
      {R"({"name": 5})", "root.name: must be a text"},
      {R"({"name": "A", "children": [{"name": 7, "label": {"text": "x"}}]})", "root.children[0].name: must be a text"},
      {R"({"name": ["A"], "prefab": "Test/Button"})", "root.name: must be a text"},
      {R"({"name": "A", "label": {"text": "x", "size": 1e20}})", "root.label.size: out of range"},
      {R"({"name": "A", "label": {"text": "x", "size": -1e20}})", "root.label.size: out of range"},
      {R"({"name": "A", "label": {"text": "x", "lineSpacing": 40}})", "root.label.lineSpacing: out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    // The second argument is only the name used in messages; the JSON itself is already parsed.
    auto root = engine::LayoutLoader::Build(nlohmann::json::parse(c.json), "Layouts/Probe.json");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.HasError(c.logged)) << (log.errors.empty() ? "no error logged" : log.errors.front());
    // Some cases give the root no label. Where there is one, a refused size must still leave a
    // usable font size, and the refused spacing of 40 must leave the default of 1.
    if (root->label) {
      EXPECT_GE(root->label->fontSize, 1);
      EXPECT_EQ(root->label->lineSpacing, 1.0f);
    }
  }
}

// Numbers no double can hold stop a layout (and a prefab inside one) with its file and line; numbers a
// double holds but a float or the screen cannot are refused field by field, keeping the default.
TEST_F(LayoutTest, NumbersOutOfRangeAreLoggedWithTheirLineAndNeverFatal) {
  const struct {
    const char* path;
    const char* json;
    bool builds;
    const char* logged;
  } cases[] = {
      {"Test/HugeExponent", "{\"name\": \"A\",\n \"rect\": {\"pos\": [2E999, 0]}}", false,
       "Layouts/Test/HugeExponent.json:2: number out of range"},
      {"Test/HugeNegative", "{\"name\": \"A\", \"label\": {\"size\": -1e400}}", false,
       "Layouts/Test/HugeNegative.json:1: number out of range"},
      {"Test/HugePrefab", R"({"name": "A", "children": [{"prefab": "Test/HugeExponent"}]})", true,
       "Layouts/Test/HugeExponent.json:2: number out of range"},
      {"Test/BeyondFloat", R"({"name": "A", "rect": {"pos": [1e39, 5], "size": [10, 1e300]}})", true,
       "root.rect.pos[0]: out of range"},
      {"Test/BeyondFloat", R"({"name": "A", "rect": {"pos": [1e39, 5], "size": [10, 1e300]}})", true,
       "root.rect.size[1]: out of range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    engine::Resources::ClearCache();
    // Planted again on every pass because the cache was just cleared, and Test/HugePrefab refers
    // to it. That outer layout still builds although its prefab fails.
    engine::Resources::SetText("Layouts/Test/HugeExponent", ".json", cases[0].json);
    engine::Resources::SetText(std::string("Layouts/") + c.path, ".json", c.json);
    LogCapture log;
    auto root = engine::LayoutLoader::Load(c.path);
    EXPECT_EQ(root != nullptr, c.builds);
    EXPECT_TRUE(log.HasError(c.logged)) << (log.errors.empty() ? "no error logged" : log.errors.front());
    if (root && std::string(c.path) == "Test/BeyondFloat") {
      // Refusal works per component: x keeps its default of 0 while the 5 beside it in the same
      // array is taken.
      EXPECT_EQ(root->rect.position.x, 0.0f);
      EXPECT_EQ(root->rect.position.y, 5.0f);
    }
  }
  engine::Resources::ClearCache();
}

TEST(LayoutBuildTest, AStretchedRectKeepsTheSizeAndPositionBesideIt) {
  // Fields are read in name order, and "stretch" sorts after "pos" and "size".
  auto root = engine::LayoutLoader::Build(nlohmann::json::parse(R"({"name": "Outer", "rect": {"size": [200, 100]},
      "children": [{"name": "Inset", "rect": {"stretch": true, "size": [-20, -10], "pos": [5, 0]}}]})"), "Probe");
  ASSERT_NE(root, nullptr);
  // Reading "stretch" last must set only the anchors. If it replaced the whole rect, the size and
  // position read just before it would be lost.
  const engine::RectTransform& r = root->FindChild("Inset")->rect;
  EXPECT_EQ(r.anchorMin.x, 0.0f);
  EXPECT_EQ(r.anchorMax.y, 1.0f);
  EXPECT_EQ(r.size.x, -20.0f);
  EXPECT_EQ(r.size.y, -10.0f);
  EXPECT_EQ(r.position.x, 5.0f);
}

TEST(LayoutBuildTest, RefreshTextsResolvesEveryTextKeyAgain) {
  std::string language = "jp";
  // The resolver reads the language by reference, so changing the variable later changes what the
  // same key gives: HELLO is "jp:HELLO" at build time and "en:HELLO" after the refresh.
  engine::LayoutLoader::SetTextResolver([&](std::string_view key) -> std::optional<std::string> {
    if (key == "GONE") return std::nullopt;
    return language + ":" + std::string(key);
  });
  auto root = engine::LayoutLoader::Build(nlohmann::json::parse(R"({"name": "A", "label": {"textKey": "HELLO"},
      "children": [{"name": "B", "children": [{"name": "C", "label": {"textKey": "BYE"}}]},
                   {"name": "Plain", "label": {"text": "as is"}}]})"), "Probe");
  ASSERT_NE(root, nullptr);
  // Added after the build, so its text has not been through the resolver until the refresh.
  engine::Node* gone = &root->CreateChild("Gone");
  gone->AddLabel() = engine::Label{.text = "kept", .textKey = "GONE"};
  language = "en";
  engine::LayoutLoader::RefreshTexts(*root);
  // The resolver outlives this test but refers to a local string, so it must be removed before the
  // function returns.
  engine::LayoutLoader::SetTextResolver({});
  EXPECT_EQ(root->label->text, "en:HELLO");
  EXPECT_EQ(root->Find("C")->label->text, "en:BYE");
  EXPECT_EQ(root->Find("Plain")->label->text, "as is");
  EXPECT_EQ(gone->label->text, "kept") << "a key that no longer resolves keeps the text";
}

TEST(ResourcesTest, RefusesPathsThatLeaveTheAssetRoot) {
  // Besides climbing out with "..", a path is refused for being absolute or empty and for holding
  // an empty or "." part, a backslash or a drive letter.
  const struct {
    const char* path;
    bool safe;
  } cases[] = {
      {"Data/CardData", true},  {"Images/Equip/Sword01", true}, {"../etc/passwd", false},
      {"Data/../../x", false},  {"/etc/passwd", false},          {"Data//Card", false},
      {"Data\\Card", false},     {"", false},                      {"C:/x", false},
      {"./Data/Card", false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::Resources::IsSafePath(c.path), c.safe) << c.path;

  LogCapture log;
  EXPECT_FALSE(engine::Resources::LoadText("../CMakeLists", ".txt").has_value());
  EXPECT_TRUE(log.HasError("refused path = ../CMakeLists"));
}

TEST(FrameAnimationDataTest, ParsesAndRejectsMalformedResources) {
  auto good = engine::FrameAnimationData::Parse(
      R"({"frames": ["a", "b"], "intervals": [0.1, 0.2], "loop": true, "se": "Damage"})", "good");
  ASSERT_TRUE(good.has_value());
  EXPECT_TRUE(good->loop);
  EXPECT_EQ(good->se, "Damage");

  // In order: fewer frames than intervals, no frames, a negative interval, one far too long, a
  // size no float holds, a misspelt field, and a top level that is not an object. The error must
  // carry the name passed to Parse.
  const char* bad[] = {
      R"({"frames": ["a"], "intervals": [0.1, 0.2]})",
      R"({"frames": [], "intervals": []})",
      R"({"frames": ["a"], "intervals": [-1]})",
      R"({"frames": ["a"], "intervals": [1e30]})",
      R"({"frames": ["a"], "intervals": [0.1], "size": [1e39, 10]})",
      R"({"frames": ["a"], "intervals": [0.1], "lop": true})",
      R"([1, 2])",
  };
  for (const char* text : bad) {
    LogCapture log;
    EXPECT_FALSE(engine::FrameAnimationData::Parse(text, "Anims/X.json").has_value()) << text;
    EXPECT_TRUE(log.HasError("Anims/X.json")) << text;
  }
}

}  // namespace
