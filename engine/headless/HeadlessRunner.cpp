/*
 * Plays a scene without a window: text commands become pointer events and fixed time steps, and
 * the screen is read back as text. RunScript matches the blocks of a script, RunLines walks them,
 * RunLine handles `try`, and Execute passes a single command to Dispatch; RunTextMode feeds
 * Execute from a prompt instead. Each command yields a Result, which Report turns into output, an
 * exit status and the decision to go on or stop. Game time moves only through Advance, so a run
 * does not depend on the clock. The numbers in the last screen text are remembered, and `#N`
 * targets refer to them.
 */
#include "engine/headless/HeadlessRunner.h"

#include "engine/Log.h"
#include "engine/PictureInfo.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/InputDispatcher.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PictureInfo.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace engine {
namespace {

std::string Trim(std::string_view s) {
  const auto begin = s.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return "";
  const auto end = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(begin, end - begin + 1));
}

// The whole text must be a finite number of 0 or more: "1.5" passes; "1.5x", "-1", "inf" and "nan"
// do not. `value` may be overwritten even when the answer is false.
bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != nullptr && *end == '\0' && std::isfinite(value) && value >= 0.0;
}

// A node counts as inside itself, so Tap and Drag also accept a target that is its own handler.
bool IsInside(const Node* node, const Node* ancestor) {
  for (const Node* n = node; n != nullptr; n = n->Parent()) {
    if (n == ancestor) return true;
  }
  return false;
}

bool HasDragHandler(const Node& node) {
  for (const auto& b : node.Behaviours()) {
    if (b->HandlesDrag()) return true;
  }
  return false;
}

}  // namespace

HeadlessRunner::HeadlessRunner(std::ostream& out) : out_(out) {}

// Registering a name again replaces the earlier command. Dispatch tries its built-in names first,
// so a command registered as "tap" is not reached.
void HeadlessRunner::RegisterCommand(std::string name, Command command) {
  commands_[std::move(name)] = std::move(command);
}

Scene* HeadlessRunner::CurrentScene() { return SceneManager::Get().Current(); }

void HeadlessRunner::Advance(int frames) {
  for (int i = 0; i < frames; ++i) SceneManager::Get().Step(kFrameSeconds);
}

void HeadlessRunner::AdvanceSeconds(double seconds) {
  // Rounds up, so at least the asked time passes. The small slack absorbs division error: a
  // quotient of 30.0000000001 gives 30 frames, not 31.
  Advance(static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-6)));
}

bool HeadlessRunner::TakesInput(Scene& scene) {
  std::vector<Node*> nodes;
  scene.Root().CollectDrawOrder(nodes);
  for (Node* node : nodes) {
    if (!ScreenView::IsVisible(*node)) continue;
    // A node that can only be dragged counts too, so a screen of draggable pieces with no button
    // still takes input.
    const bool pressable = node->IsPressable() || HasDragHandler(*node);
    if (pressable && ScreenView::IsReachable(scene, *node)) return true;
  }
  return false;
}

// Settled means that no scene change is pending, no one-shot sequence waits on time, and something
// can be pressed or dragged. Having no scene counts as idle, while TakesInput() answers false for
// it.
bool HeadlessRunner::IsIdle() {
  Scene* scene = CurrentScene();
  if (scene == nullptr) return true;
  if (!SceneManager::Get().PendingScene().empty()) return false;
  return !scene->Sequences().HasTimedOneShot() && TakesInput(*scene);
}

bool HeadlessRunner::TakesInput() {
  Scene* scene = CurrentScene();
  return scene != nullptr && SceneManager::Get().PendingScene().empty() && TakesInput(*scene);
}

bool HeadlessRunner::Idle(double limitSeconds) {
  const int limit = static_cast<int>(limitSeconds / kFrameSeconds);
  // One frame passes before the first test, so that what the last command set off can begin;
  // otherwise the screen could look settled too early.
  Advance(1);
  for (int i = 0; i < limit; ++i) {
    if (IsIdle()) return true;
    Advance(1);
  }
  // The loop ends with an Advance, so the state after that last frame still has to be tested.
  return IsIdle();
}

// Each call replaces the numbers that `#N` stands for, including calls made by `expect` and by the
// report of a failure.
std::string HeadlessRunner::ScreenText(ScreenView::Breaks breaks) {
  Scene* scene = CurrentScene();
  if (scene == nullptr) return "";
  const auto entries = ScreenView::Collect(*scene);
  lastScreen_.clear();
  haveScreen_ = true;
  for (const auto& e : entries) {
    // Paths are kept rather than node pointers, because a node may be destroyed before a later
    // command uses its number.
    if (e.number > 0) lastScreen_.push_back({e.number, e.node->Path()});
  }
  return ScreenView::Render(entries, breaks);
}

// Finds a node by `#N`, by quoted caption, by path or by name, tried in that order, so a quoted
// caption may contain a slash. Returns null with `error` set when nothing fits. The pointer is for
// immediate use: advancing a frame may destroy the node.
Node* HeadlessRunner::FindTarget(const std::string& target, std::string& error) {
  Scene* scene = CurrentScene();
  if (scene == nullptr) {
    error = "no scene";
    return nullptr;
  }
  if (target.empty()) {
    error = "no target";
    return nullptr;
  }
  if (target[0] == '#') {
    // A script may use `#N` before it has printed a screen, so the numbering is made here on first
    // use.
    if (!haveScreen_) ScreenText();
    // atoi gives 0 for text that is no number, and the test for n <= 0 below then refuses it.
    const int n = std::atoi(target.c_str() + 1);
    for (const auto& numbered : lastScreen_) {
      if (numbered.number != n || n <= 0) continue;
      // The same button, found again on the screen as it is now.
      for (const auto& e : ScreenView::Collect(*scene)) {
        if (e.kind == ScreenView::Entry::Kind::Button && e.node->Path() == numbered.path) return e.node;
      }
    }
    error = "no pressable button " + target + " on the screen";
    return nullptr;
  }
  if (target.size() >= 2 && target.front() == '"' && target.back() == '"') {
    const std::string caption = target.substr(1, target.size() - 2);
    const auto entries = ScreenView::Collect(*scene);
    // Buttons go before labels, so a caption that both show picks the one that can be pressed.
    for (const auto& e : entries) {
      if (e.kind == ScreenView::Entry::Kind::Button && e.text == caption) return e.node;
    }
    for (const auto& e : entries) {
      if (e.kind == ScreenView::Entry::Kind::Label && e.text == caption) return e.node;
    }
    error = "nothing on the screen reads " + target;
    return nullptr;
  }
  if (target.find('/') != std::string::npos) {
    Node* node = scene->FindPath(target);
    if (node == nullptr) {
      // Allow leaving out the scene's top objects: match the path's end.
      std::vector<Node*> nodes;
      scene->Root().CollectDrawOrder(nodes);
      for (Node* n : nodes) {
        const std::string path = n->Path();
        // The added slash makes the match start at a whole name: "Menu/Play" fits "Root/Menu/Play"
        // but not "Root/BigMenu/Play". The first fit in draw order is taken.
        if (path == target || (path.size() > target.size() && path.ends_with("/" + target))) return n;
      }
      error = "no object at path " + target;
    }
    return node;
  }
  std::vector<Node*> nodes;
  scene->Root().CollectDrawOrder(nodes);
  // A visible node wins over a hidden one of the same name. Hidden ones are still returned, so
  // that Tap can report "not visible" instead of an unknown name.
  for (Node* n : nodes) {
    if (n->Name() == target && ScreenView::IsVisible(*n)) return n;
  }
  for (Node* n : nodes) {
    if (n->Name() == target) return n;
  }
  error = "no object named " + target;
  return nullptr;
}

// For what the screen refuses. Misuse of a command is kScriptError instead, which Report never
// lets a script run past.
HeadlessRunner::Result HeadlessRunner::Fail(const std::string& message) {
  return Result{kFailed, message, false};
}

// Presses the centre of the target through the same dispatcher calls as TapAt, but first checks
// that the press would reach it. A tap on a covered button therefore fails and names what covers
// it.
HeadlessRunner::Result HeadlessRunner::Tap(const std::string& args) {
  std::string error;
  Node* target = FindTarget(args, error);
  if (target == nullptr) return Result{kScriptError, "tap: " + error, false};
  Scene& scene = *CurrentScene();
  if (!ScreenView::IsVisible(*target)) return Fail("tap " + args + ": not visible");
  const Vec2 at = target->WorldRect().Center();
  Node* hit = InputDispatcher::HitTest(scene, at);
  Node* handler = InputDispatcher::PressHandler(hit);
  // Either may contain the other: a label's press may be taken by the button around it, and a
  // panel's centre may lie on a button inside it.
  if (handler == nullptr || !(IsInside(target, handler) || IsInside(handler, target))) {
    const std::string by = hit != nullptr ? hit->Path() : std::string("nothing takes presses there");
    return Fail("tap " + args + ": blocked by " + by);
  }
  if (handler->button && !handler->IsPressable()) return Fail("tap " + args + ": " + handler->Path() + " is not pressable");
  InputDispatcher::Get().PointerDown(scene, at);
  InputDispatcher::Get().PointerUp(scene, at);
  // Gives the scene one frame to react before the next command looks at it.
  Advance(1);
  return {};
}

// Switches to a registered scene now, its behaviours started, so the next line's tap reaches it.
HeadlessRunner::Result HeadlessRunner::LoadSceneNow(const std::string& name) {
  auto& scenes = SceneManager::Get();
  // An unknown name is a script error that lists the registered scenes, so a typing slip can be
  // mended from the output alone.
  if (!scenes.Has(name)) {
    std::string known;
    for (const std::string& n : scenes.Names()) known += (known.empty() ? "" : ", ") + n;
    return Result{kScriptError, "load-scene: unknown scene " + name + " (the scenes: " + known + ")", false};
  }
  scenes.LoadNow(name);
  return {};
}

// A press and release at a point of the canvas, wherever it lands: nothing there is no failure.
HeadlessRunner::Result HeadlessRunner::TapAt(const std::string& args) {
  const auto space = args.find(' ');
  double x = 0;
  double y = 0;
  // ParseNumber has already refused negative values, so only the upper edges are tested; 720 and
  // 1280 themselves pass.
  if (space == std::string::npos || !ParseNumber(Trim(args.substr(0, space)), x) ||
      !ParseNumber(Trim(args.substr(space + 1)), y) || x > 720.0 || y > 1280.0) {
    return Result{kScriptError, "tap-at: needs X Y on the 720x1280 canvas", false};
  }
  Scene* scene = CurrentScene();
  if (scene == nullptr) return Result{kScriptError, "tap-at: no scene", false};
  const Vec2 at{static_cast<float>(x), static_cast<float>(y)};
  InputDispatcher::Get().PointerDown(*scene, at);
  // The press may have changed the scene, so it is fetched again before the release.
  if ((scene = CurrentScene()) != nullptr) InputDispatcher::Get().PointerUp(*scene, at);
  Advance(1);
  return {};
}

HeadlessRunner::Result HeadlessRunner::Drag(const std::string& args) {
  // Splits at the first " to ", so the first target cannot contain that text itself.
  const auto sep = args.find(" to ");
  if (sep == std::string::npos) return Result{kScriptError, "drag: use drag TARGET to TARGET", false};
  std::string error;
  Node* from = FindTarget(Trim(args.substr(0, sep)), error);
  if (from == nullptr) return Result{kScriptError, "drag: " + error, false};
  // Both centres are taken before the press, so the path stays fixed even if the nodes move during
  // the drag.
  const Vec2 start = from->WorldRect().Center();
  Node* to = FindTarget(Trim(args.substr(sep + 4)), error);
  if (to == nullptr) return Result{kScriptError, "drag: " + error, false};
  const Vec2 end = to->WorldRect().Center();
  // Closer than the drag threshold the press would end as a click.
  if (std::hypot(end.x - start.x, end.y - start.y) < InputDispatcher::kDragThreshold) {
    return Fail("drag " + args + ": the two targets are at the same place");
  }
  Scene* scene = CurrentScene();
  Node* handler = InputDispatcher::PressHandler(InputDispatcher::HitTest(*scene, start));
  // The press must land on something that handles drags and belongs to the named object; otherwise
  // the moves would drag whatever lies on top.
  if (handler == nullptr || !HasDragHandler(*handler) || !(IsInside(from, handler) || IsInside(handler, from))) {
    return Fail("drag " + args + ": " + from->Path() + " cannot be dragged there");
  }
  InputDispatcher::Get().PointerDown(*scene, start);
  constexpr int kSteps = 6;
  // Moves in six equal steps with a frame after each: from x = 100 to x = 400 the pointer passes
  // 150, 200, 250, 300, 350 and 400. The last move is on the target itself, so the release adds no
  // jump.
  for (int i = 1; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    scene = CurrentScene();
    if (scene == nullptr) break;
    InputDispatcher::Get().PointerMove(*scene, {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
    Advance(1);
  }
  if ((scene = CurrentScene()) != nullptr) InputDispatcher::Get().PointerUp(*scene, end);
  Advance(1);
  return {};
}

// Script lines, `try` and the text mode all come through here, so missing pictures are reported
// after a failed command as well.
HeadlessRunner::Result HeadlessRunner::Execute(const std::string& rawLine) {
  Result result = Dispatch(rawLine);
  ReportMissingPictures();
  return result;
}

void HeadlessRunner::ReportMissingPictures() {
  Scene* scene = CurrentScene();
  if (scene == nullptr) return;
  // The window logs a picture it cannot find when it first draws it; headless runs draw nothing, so after
  // each command the shown pictures are looked up once each, with the window's log text.
  std::vector<const Node*> stack{&scene->Root()};
  while (!stack.empty()) {
    const Node* node = stack.back();
    stack.pop_back();
    // Skipping the node skips its children too, as they are not pushed. They are looked at after a
    // later command if the node becomes active.
    if (!node->IsActiveSelf() || node->IsDestroyed()) continue;
    // The insert comes before the lookup, so a picture name is looked up and logged at most once
    // in the runner's life, however many nodes or scenes show it.
    if (node->image && !node->image->sprite.empty() && checkedPictures_.insert(node->image->sprite).second &&
        !PictureInfo::Exists(node->image->sprite)) {
      Log::Error("Picture: not found = " + node->image->sprite);
    }
    for (const auto& child : node->Children()) stack.push_back(child.get());
  }
}

HeadlessRunner::Result HeadlessRunner::Dispatch(const std::string& rawLine) {
  std::string line = Trim(rawLine);
  if (line.empty() || line[0] == '#') return {};
  const auto space = line.find(' ');
  // Without a space, find gives npos and substr takes the whole line as the command.
  const std::string command = line.substr(0, space);
  const std::string args = space == std::string::npos ? "" : Trim(line.substr(space + 1));

  if (command == "screen") {
    out_ << ScreenText();
    out_.flush();
    return {};
  }
  if (command == "tap") return Tap(args);
  if (command == "tap-at") return TapAt(args);
  if (command == "drag") return Drag(args);
  if (command == "wait") {
    double seconds = 0;
    if (!ParseNumber(args, seconds)) return Result{kScriptError, "wait: needs seconds", false};
    // Tested before the conversion to a frame count, so a huge number cannot overflow the int.
    if (seconds > kMaxWaitSeconds) return Result{kScriptError, "wait: at most 3600 seconds", false};
    AdvanceSeconds(seconds);
    return {};
  }
  if (command == "frames") {
    double frames = 0;
    if (!ParseNumber(args, frames) || frames != std::floor(frames)) {
      return Result{kScriptError, "frames: needs a whole number", false};
    }
    if (frames > kMaxWaitSeconds / kFrameSeconds) return Result{kScriptError, "frames: at most 216000", false};
    Advance(static_cast<int>(frames));
    return {};
  }
  if (command == "idle") {
    if (!Idle()) return Fail("idle: the screen did not settle within 120 s");
    return {};
  }
  if (command == "expect" || command == "expect-not") {
    if (args.empty()) return Result{kScriptError, command + ": needs a text", false};
    // A plain, case-sensitive substring search over the whole screen text, so `expect 1` is also
    // met by "10".
    const bool found = ScreenText().find(args) != std::string::npos;
    // One test serves both commands: `expect` fails when the text is absent, `expect-not` when it
    // is present.
    if (found != (command == "expect")) {
      return Fail(command + " " + args + ": " + (found ? "is on the screen" : "is not on the screen"));
    }
    return {};
  }
  if (command == "quit") return Result{kOk, "", true};
  if (command == "load-scene") return LoadSceneNow(args);
  if (auto it = commands_.find(command); it != commands_.end()) return it->second(*this, args);
  return Result{kScriptError, "unknown command " + command, false};
}

namespace {

// The block a line opens ("repeat", "if", "if-not"), or empty.
std::string OpenerOf(const std::string& line) {
  // Compares the whole first word, so "iffy" opens no block.
  const std::string word = line.substr(0, line.find(' '));
  return word == "repeat" || word == "if" || word == "if-not" ? word : std::string();
}

}  // namespace

int HeadlessRunner::RunScript(std::istream& in, const std::string& source) {
  std::vector<ScriptLine> lines;
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Blank lines and comments are counted though not kept, so reported numbers match the script
    // file.
    ++number;
    std::string text = Trim(raw);
    if (text.empty() || text[0] == '#') continue;
    lines.push_back({number, std::move(text), -1});
  }
  // Match the blocks before anything runs: an unclosed block or a stray end is a script error.
  std::vector<int> open;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    if (!OpenerOf(lines[i].text).empty()) {
      open.push_back(i);
    } else if (lines[i].text == "end") {
      if (open.empty()) {
        out_ << source << ":" << lines[i].number << ": script error: end without a block\n  end\n";
        return kScriptError;
      }
      // An `end` closes the innermost open block: with openers at indices 0 and 1 and ends at 2
      // and 3, block 1 ends at 2 and block 0 at 3.
      lines[open.back()].blockEnd = i;
      open.pop_back();
    }
  }
  if (!open.empty()) {
    const ScriptLine& line = lines[open.back()];
    out_ << source << ":" << line.number << ": script error: the block has no end\n  " << line.text << "\n";
    return kScriptError;
  }
  int status = kOk;
  RunLines(lines, 0, static_cast<int>(lines.size()), source, status);
  return status;
}

// Prints a bad result and decides how the run goes on. `status` is set only on trouble, so with
// keepGoing_ an early failure still decides the exit code after later lines succeed or the script
// quits.
HeadlessRunner::Flow HeadlessRunner::Report(const ScriptLine& line, const std::string& source, const Result& result,
                                            int& status) {
  if (result.code == kScriptError) {
    out_ << source << ":" << line.number << ": script error: " << result.message << "\n  " << line.text << "\n";
    status = kScriptError;
    return Flow::Stop;
  }
  if (result.code == kFailed) {
    // The line break is left out because each branch below begins by writing it.
    out_ << source << ":" << line.number << ": failed: " << result.message << "\n  " << line.text;
    status = kFailed;
    if (keepGoing_) {
      out_ << "\n";
      return Flow::Next;
    }
    out_ << "\nThe screen:\n" << ScreenText();
    return Flow::Stop;
  }
  return result.quit ? Flow::Quit : Flow::Next;
}

// Runs one line that opens no block. Under `try` the result is dropped without a message, so even
// a tap whose target is not found lets the script go on.
HeadlessRunner::Flow HeadlessRunner::RunLine(const ScriptLine& line, const std::string& source, int& status) {
  if (line.text.rfind("try ", 0) == 0) {
    const std::string inner = Trim(line.text.substr(4));
    const std::string word = inner.substr(0, inner.find(' '));
    // A try forgives what the screen refuses, never a script that names no command.
    const bool known = word == "screen" || word == "tap" || word == "tap-at" || word == "drag" || word == "wait" ||
                       word == "frames" || word == "idle" || word == "expect" || word == "expect-not" ||
                       word == "load-scene" || commands_.count(word) > 0;
    if (!known) return Report(line, source, Result{kScriptError, "try: unknown command " + word, false}, status);
    const Result result = Execute(inner);
    return result.quit ? Flow::Quit : Flow::Next;
  }
  if (line.text == "end") return Report(line, source, Result{kScriptError, "end without a block", false}, status);
  return Report(line, source, Execute(line.text), status);
}

// Runs the lines from `begin` up to but not including `end`, calling itself for nested blocks.
// Anything but Flow::Next is handed straight up, so a quit or stop deep inside leaves every level.
// It relies on the blockEnd values that RunScript has filled in.
HeadlessRunner::Flow HeadlessRunner::RunLines(const std::vector<ScriptLine>& lines, int begin, int end,
                                              const std::string& source, int& status) {
  for (int i = begin; i < end; ++i) {
    const ScriptLine& line = lines[static_cast<std::size_t>(i)];
    const std::string opener = OpenerOf(line.text);
    if (opener.empty()) {
      const Flow flow = RunLine(line, source, status);
      if (flow != Flow::Next) return flow;
      continue;
    }
    const int bodyEnd = line.blockEnd;
    const std::string rest = Trim(line.text.substr(opener.size()));
    if (opener == "if" || opener == "if-not") {
      if (rest.empty()) return Report(line, source, Result{kScriptError, opener + ": needs a text", false}, status);
      // The condition is read once, before the body; what the body changes on the screen does not
      // end it early.
      if (OnScreen(rest) == (opener == "if")) {
        const Flow flow = RunLines(lines, i + 1, bodyEnd, source, status);
        if (flow != Flow::Next) return flow;
      }
      // Lands on the block's `end`, and the loop's increment then steps past it.
      i = bodyEnd;
      continue;
    }
    // repeat N until|while TEXT
    const auto space = rest.find(' ');
    double passes = 0;
    const std::string count = rest.substr(0, space);
    const std::string condition = space == std::string::npos ? "" : Trim(rest.substr(space + 1));
    const bool isUntil = condition.rfind("until ", 0) == 0;
    const bool isWhile = condition.rfind("while ", 0) == 0;
    // Both "until " and "while " are six characters long. A missing condition leaves the text
    // empty, which is refused below.
    const std::string text = isUntil || isWhile ? Trim(condition.substr(6)) : "";
    if (!ParseNumber(count, passes) || passes != std::floor(passes) || passes < 1 || passes > kMaxRepeat ||
        text.empty()) {
      return Report(line, source,
                    Result{kScriptError, "repeat: needs N (1 to 100000) and until TEXT or while TEXT", false}, status);
    }
    // `until` is done once the text is on the screen, `while` once it is gone.
    const auto done = [&] { return OnScreen(text) == isUntil; };
    // Tested before the first pass and again after each body line, so the body may run not at all
    // or stop halfway. `repeat 3 until Done` over two lines runs at most six lines.
    bool finished = done();
    for (int pass = 0; pass < static_cast<int>(passes) && !finished; ++pass) {
      for (int j = i + 1; j < bodyEnd && !finished; ++j) {
        const ScriptLine& inner = lines[static_cast<std::size_t>(j)];
        // The range for a nested block begins at its opener, so that the called RunLines evaluates
        // the condition or count again on each pass.
        const Flow flow = OpenerOf(inner.text).empty() ? RunLine(inner, source, status)
                                                       : RunLines(lines, j, inner.blockEnd + 1, source, status);
        if (flow != Flow::Next) return flow;
        // Steps over the nested body that has just run; otherwise its lines would run a second
        // time as part of this block.
        if (!OpenerOf(inner.text).empty()) j = inner.blockEnd;
        finished = done();
      }
    }
    if (!finished) {
      const Flow flow = Report(line, source,
                               Fail("repeat: " + text + (isUntil ? " never stood" : " still stands") +
                                    " on the screen after " + count + " passes"),
                               status);
      // With keepGoing_ the failure is only noted, and the script carries on after the block.
      if (flow != Flow::Next) return flow;
    }
    i = bodyEnd;
  }
  return Flow::Next;
}

// Settles the scene, prints the screen and runs one typed line, until `quit` or the end of input.
// A failed command prints its message and the prompt returns, so the result is kOk either way.
// Blocks and `try` belong to scripts: Execute does not handle them.
int HeadlessRunner::RunTextMode(std::istream& in, bool echo) {
  out_ << "Type the number of a [N] button to press it, or a command (screen, wait 1, quit; drag A to B\n"
          "drags the object named A onto B, as a finger would). Ctrl-D ends.\n";
  std::string line;
  for (;;) {
    Idle();
    // Printing through ScreenText also stores the numbering, so a typed number means the button
    // just shown.
    out_ << "\n" << ScreenText(ScreenView::Breaks::Shown) << "> ";
    out_.flush();
    if (!std::getline(in, line)) break;
    line = Trim(line);
    if (echo) out_ << line << "\n";
    // The screen is printed before every prompt anyway: printing it for the command too would show it twice.
    if (line == "screen") continue;
    // Typing 3 becomes `tap #3`. The cast matters because isdigit is undefined for a negative
    // char, as in UTF-8 input.
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) line = "tap #" + line;
    Result result = Execute(line);
    if (!result.message.empty()) out_ << result.message << "\n";
    if (result.quit) break;
  }
  out_ << "\n";
  return kOk;
}

}  // namespace engine
