#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/headless/ScreenView.h"

namespace engine {

class Node;
class Scene;

// Plays the game without a window: a stepped clock of 1/60 s a frame and a script of commands, one a line
// ("#" starts a comment): screen, tap TARGET, tap-at X Y, drag TARGET to TARGET, wait SECONDS, frames N, idle,
// expect TEXT, expect-not TEXT, load-scene NAME, quit, and the commands the game adds. Exit codes: 0 every expectation
// held, 1 one failed, 2 a script error.
//
// A script (not text mode) may also hold blocks, each closed by `end`, so that one script plays what the
// screen brings (a battle of some turns, a walk with fights on the way):
//   repeat N until TEXT / repeat N while TEXT   the lines again and again, at most N passes, until TEXT
//                                              stands on the screen (while it stands); checked before every
//                                              pass and after every line; still running after N passes fails
//   if TEXT / if-not TEXT                      the lines once when TEXT stands (does not stand) on the screen
//   try COMMAND                                the command; its failure (a refused tap, a missing target)
//                                              is no failure of the script
class HeadlessRunner {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr double kIdleLimitSeconds = 120.0;
  static constexpr double kMaxWaitSeconds = 3600.0;  // one wait or frames command: an hour of game time

  enum Code { kOk = 0, kFailed = 1, kScriptError = 2 };
  struct Result {
    int code = kOk;
    std::string message;  // printed for failures and script errors
    bool quit = false;
  };
  using Command = std::function<Result(HeadlessRunner& runner, const std::string& args)>;

  explicit HeadlessRunner(std::ostream& out);

  void RegisterCommand(std::string name, Command command);

  int RunScript(std::istream& in, const std::string& source);
  static constexpr int kMaxRepeat = 100000;
  // For a person: after each idle, print the screen and read a number (press that button) or a command.
  // Line breaks show as breaks; `echo` repeats each line read after the prompt (input from a pipe, which
  // the terminal does not show).
  int RunTextMode(std::istream& in, bool echo = false);
  Result Execute(const std::string& line);
  // Logs "Picture: not found = <path>" once for each shown picture that does not exist (as the window does).
  void ReportMissingPictures();

  void Advance(int frames);
  void AdvanceSeconds(double seconds);
  // Advances until the screen takes input and no one-shot sequence waits; false after the limit.
  bool Idle(double limitSeconds = kIdleLimitSeconds);
  bool IsIdle();
  // Whether the screen has something visible that takes presses or drags and that a press reaches.
  bool TakesInput();
  // Scripts normally stop at the first failed expectation or tap; going on, failures are printed and the
  // run ends with status 1 (replaying a monkey run).
  void SetKeepGoing(bool keepGoing) { keepGoing_ = keepGoing; }

  std::string ScreenText(ScreenView::Breaks breaks = ScreenView::Breaks::Escaped);
  std::ostream& Out() { return out_; }
  Scene* CurrentScene();

  // Finds the target of tap or drag: a name, a path A/B/C, a "caption" or #N of the last screen.
  Node* FindTarget(const std::string& target, std::string& error);

 private:
  Result Dispatch(const std::string& line);
  struct ScriptLine {
    int number = 0;
    std::string text;  // trimmed
    int blockEnd = -1;  // for an opening line: the index of its `end`
  };
  enum class Flow { Next, Quit, Stop };  // Stop: a failure or script error ended the script
  // Runs lines [begin, end) of a script whose blocks are matched; `status` takes the exit code.
  Flow RunLines(const std::vector<ScriptLine>& lines, int begin, int end, const std::string& source, int& status);
  Flow RunLine(const ScriptLine& line, const std::string& source, int& status);
  Flow Report(const ScriptLine& line, const std::string& source, const Result& result, int& status);
  bool OnScreen(const std::string& text) { return ScreenText().find(text) != std::string::npos; }
  Result Tap(const std::string& args);
  Result Drag(const std::string& args);
  Result TapAt(const std::string& args);
  Result LoadSceneNow(const std::string& name);
  Result Fail(const std::string& message);
  bool TakesInput(Scene& scene);

  std::ostream& out_;
  std::map<std::string, Command, std::less<>> commands_;
  std::set<std::string, std::less<>> checkedPictures_;  // shown pictures already looked up
  // The numbered buttons of the last printed screen, by path: its nodes may be gone by the next command.
  struct Numbered {
    int number = 0;
    std::string path;
  };
  std::vector<Numbered> lastScreen_;
  bool haveScreen_ = false;
  bool keepGoing_ = false;
};

}  // namespace engine
