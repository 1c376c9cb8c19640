/*
 * Registers two debug commands whose names share a first word and runs them through a headless
 * runner. The handlers write their arguments into local strings, which shows which command was
 * chosen and what text reached it. AddTo is called after both registrations and before the first
 * Execute.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/headless/HeadlessRunner.h"
#include "game/core/DebugCommands.h"

namespace {

using engine::HeadlessRunner;

TEST(DebugCommandsTest, DispatchesByFirstWordAndListsUsages) {
  std::string seen;
  DebugCommands::Register("probe", "probe ARGS: records its arguments", [&seen](HeadlessRunner&, const std::string& args) {
    seen = args;
    return DebugCommands::Ok();
  });
  std::string kind;
  DebugCommands::Register("probe two", "probe two ARGS: the longer name wins", [&kind](HeadlessRunner&, const std::string& args) {
    kind = "two:" + args;
    return DebugCommands::Ok();
  });
  std::ostringstream out;
  HeadlessRunner runner(out);
  DebugCommands::AddTo(runner);

  // The blanks between name and arguments are dropped, the one inside the arguments stays.
  EXPECT_EQ(runner.Execute("debug probe  a b").code, HeadlessRunner::kOk);
  EXPECT_EQ(seen, "a b");
  EXPECT_EQ(runner.Execute("debug probe").code, HeadlessRunner::kOk);
  EXPECT_EQ(seen, "");
  EXPECT_EQ(runner.Execute("debug probe two 7").code, HeadlessRunner::kOk);
  EXPECT_EQ(kind, "two:7");
  // Still empty from the call before, so the shorter command did not run as well.
  EXPECT_EQ(seen, "");
  // "probe two" has to match as whole words; "twofold" is therefore an argument of "probe".
  EXPECT_EQ(runner.Execute("debug probe twofold").code, HeadlessRunner::kOk);
  EXPECT_EQ(seen, "twofold");

  const auto unknown = runner.Execute("debug nosuch 1");
  EXPECT_EQ(unknown.code, HeadlessRunner::kScriptError);
  EXPECT_NE(unknown.message.find("probe"), std::string::npos) << unknown.message;

  EXPECT_EQ(runner.Execute("debug").code, HeadlessRunner::kOk);
  EXPECT_NE(out.str().find("debug probe ARGS: records its arguments"), std::string::npos) << out.str();
}

}  // namespace
