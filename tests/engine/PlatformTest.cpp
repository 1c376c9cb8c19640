#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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
  // Refused addresses must not reach the opener at all, so it saw just the https and mailto ones.
  EXPECT_EQ(opened.size(), 2u);
  engine::Platform::SetUrlOpener({});
}

// Whether an ended child waits to be reaped (looked at, not reaped), polled for up to 10 s.
bool ZombieAppears() {
  for (int i = 0; i < 1000; ++i) {
    // Zeroed first: with WNOHANG, waitid also returns 0 when no child has ended, and a process id
    // of 0 is what tells that apart.
    siginfo_t info{};
    if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0) return true;
    usleep(10000);
  }
  return false;
}

TEST(PlatformTest, DesktopOpenersThatEndedAreReapedByTheNextOpen) {
  TempDir bin;
  std::ofstream(bin.path() / "xdg-open") << "#!/bin/sh\nexit 0\n";
  // A newly written file is not executable, so without this the script could not be run as a
  // command.
  std::filesystem::permissions(bin.path() / "xdg-open", std::filesystem::perms::owner_all);
  // Copied into a string because setenv may invalidate the pointer getenv returned.
  const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  setenv("PATH", (bin.path().string() + ":" + oldPath).c_str(), 1);
  EXPECT_TRUE(engine::Platform::OpenUrl("https://morvantis.example/one"));
  // The first child must have ended before the second open, or there would be nothing yet to reap.
  ASSERT_TRUE(ZombieAppears());
  EXPECT_TRUE(engine::Platform::OpenUrl("https://morvantis.example/two"));  // reaps the first
  setenv("PATH", oldPath.c_str(), 1);
  int children = 0;
  while (waitpid(-1, nullptr, 0) > 0) ++children;  // every child left, waiting for each to end
  // Had the second open left the first child alone, the count would be 2.
  EXPECT_EQ(children, 1);  // only the second
}

TEST(PlatformTest, DataFolderComesFromTheFlagElseXdgDataHome) {
  TempDir dir;
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string previous = saved != nullptr ? saved : "";
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  // An empty path clears the explicit setting, so the folder comes from the environment.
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
  // Colours nest: after the inner span closes, "d" has the outer colour again, and "e" has none.
  // The six-digit colour gains the alpha FF.
  ASSERT_EQ(spans.size(), 5u);
  EXPECT_EQ(spans[0].text, "a");
  EXPECT_FALSE(spans[0].hasColor);
  EXPECT_EQ(spans[1].color.ToHex(), "#FF000080");
  EXPECT_EQ(spans[2].color.ToHex(), "#00FF00FF");
  EXPECT_EQ(spans[3].color.ToHex(), "#FF000080");
  EXPECT_FALSE(spans[4].hasColor);

  // An opening tag that is unfinished or names no hex colour stays visible, whereas a closing tag
  // is dropped even when nothing is open. So "<color=red>x</color>" keeps its first tag and loses
  // its last.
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
