#include <gtest/gtest.h>

#include <cstdlib>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/Platform.h"
#include "engine/RichText.h"

namespace {

TEST(PlatformTest, OpensOnlyHttpsAndMailtoAddressesAndNeverThroughAShell) {
  std::vector<std::string> opened;
  engine::Platform::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  const struct {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://morvantis.example/support", true},
      {"mailto:team@morvantis.example", true},
      {"http://morvantis.example", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://x.example/a b", false},
      {"https://x.example/$(reboot)\n", false},
      {"https://", false},
      {"--help", false},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(engine::Platform::OpenUrl(c.url), c.opens) << c.url;
    EXPECT_EQ(log.HasError("OpenUrl: refused address"), !c.opens) << c.url;
  }
  EXPECT_EQ(opened.size(), 2u);
  engine::Platform::SetUrlOpener({});
}

TEST(PlatformTest, DataFolderComesFromTheFlagElseXdgDataHome) {
  TempDir dir;
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string previous = saved != nullptr ? saved : "";
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  engine::Platform::SetDataDir({});
  EXPECT_EQ(engine::Platform::DataDir(), dir.path() / "morvantis");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "morvantis"));
  engine::Platform::SetDataDir(dir.path() / "flag");
  EXPECT_EQ(engine::Platform::DataDir(), dir.path() / "flag");
  if (saved != nullptr) setenv("XDG_DATA_HOME", previous.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  engine::Platform::SetDataDir({});
  EXPECT_FALSE(engine::Platform::DeviceId().empty());
}

TEST(RichTextTest, ColourSpansParseAndAnythingMalformedStaysPlainText) {
  auto spans = engine::RichText::Parse("a<color=#FF000080>b<color=#00FF00>c</color>d</color>e");
  ASSERT_EQ(spans.size(), 5u);
  EXPECT_EQ(spans[0].text, "a");
  EXPECT_FALSE(spans[0].hasColor);
  EXPECT_EQ(spans[1].color.ToHex(), "#FF000080");
  EXPECT_EQ(spans[2].color.ToHex(), "#00FF00FF");
  EXPECT_EQ(spans[3].color.ToHex(), "#FF000080");
  EXPECT_FALSE(spans[4].hasColor);

  const struct {
    const char* markup;
    const char* visible;
  } cases[] = {
      {"<color=#FF0000FF>red</color>", "red"},
      {"5 < 6", "5 < 6"},
      {"<color=#FF0000FF", "<color=#FF0000FF"},
      {"<color=red>x</color>", "<color=red>x"},
      {"open <color=#FFFFFFFF>span", "open span"},
      {"</color>stray", "stray"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::RichText::Strip(c.markup), c.visible) << c.markup;
}

}  // namespace
