#include "engine/headless/Monkey.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/headless/ScreenView.h"

namespace engine {
namespace {

constexpr int kCheckEvery = 6;

bool Draggable(const Node& node) {
  for (const auto& b : node.Behaviours()) {
    if (b->HandlesDrag()) return true;
  }
  return false;
}

}  // namespace

Monkey::Monkey(HeadlessRunner& runner, std::uint64_t seed, std::ostream& script, std::string firstScene,
               long restartEvery)
    : runner_(runner), random_(seed), script_(script), firstScene_(std::move(firstScene)), restartEvery_(restartEvery) {}

std::string Monkey::ScreenKey() {
  Scene* scene = runner_.CurrentScene();
  std::string key = scene != nullptr ? scene->Name() : "(none)";
  if (scene == nullptr) return key;
  for (const auto& e : ScreenView::Collect(*scene)) {
    if (e.number > 0) key += " " + e.node->Name();
  }
  return key;
}

// How the script names a node: its path, which the runner finds again on replay; "#N" of a printed screen
// when another object has the same path.
std::string Monkey::TargetOf(Node& node) {
  const std::string path = node.Path();
  std::string error;
  if (runner_.FindTarget(path, error) == &node) return path;
  Scene* scene = runner_.CurrentScene();
  for (const auto& e : ScreenView::Collect(*scene)) {
    if (e.node == &node && e.number > 0) {
      Execute("screen");
      return "#" + std::to_string(e.number);
    }
  }
  return path;
}

bool Monkey::Execute(const std::string& line) {
  script_ << line << '\n';
  script_.flush();  // the script must survive a crash in the next input
  const HeadlessRunner::Result result = runner_.Execute(line);
  // A failed tap or drag (a blocker, a disabled button) is part of playing and sends no input (the replay
  // goes on past it with --keep-going); a script error is the monkey's fault.
  if (result.code == HeadlessRunner::kScriptError) {
    failure_ = "runner error: " + result.message + " (line: " + line + ")";
    return false;
  }
  return true;
}

// A screen that takes no press may be playing a sequence (a fade, a story panel); it is a soft lock only
// when nothing waits on time either, for kSoftLockSeconds.
bool Monkey::WaitForInput() {
  int frames = 0;
  int stuck = 0;
  const int limit = static_cast<int>(kSoftLockSeconds / HeadlessRunner::kFrameSeconds);
  while (!runner_.TakesInput()) {
    Scene* scene = runner_.CurrentScene();
    const bool timed = scene != nullptr && scene->Sequences().HasTimedOneShot();
    const bool loading = !SceneManager::Get().PendingScene().empty();
    stuck = timed || loading ? 0 : stuck + kCheckEvery;
    if (stuck >= limit || frames >= 30 * limit) {
      if (frames > 0) script_ << "frames " << frames << '\n';
      const int seconds = static_cast<int>(std::lround((stuck >= limit ? stuck : frames) * HeadlessRunner::kFrameSeconds));
      failure_ = "soft lock: nothing to press for " + std::to_string(seconds) + " s on " + ScreenKey() +
                 (stuck >= limit ? " and nothing waiting on time" : " while sequences keep running");
      return false;
    }
    // Looked at every tenth of a second: the look (a hit test per object) costs more than the frames.
    runner_.Advance(kCheckEvery);
    frames += kCheckEvery;
  }
  if (frames > 0) script_ << "frames " << frames << '\n';
  return true;
}

bool Monkey::Step() {
  if (!WaitForInput()) return false;
  Scene* scene = runner_.CurrentScene();
  if (scene == nullptr) {
    failure_ = "no scene";
    return false;
  }
  const std::string key = ScreenKey();
  screens_[scene->Name()].insert(key);
  std::vector<ScreenView::Entry> entries = ScreenView::Collect(*scene);
  std::vector<const ScreenView::Entry*> buttons;
  std::vector<const ScreenView::Entry*> draggable;
  for (const auto& e : entries) {
    if (e.number > 0) buttons.push_back(&e);
    if (Draggable(*e.node)) draggable.push_back(&e);
  }
  std::uniform_int_distribution<int> percent(0, 99);
  const int roll = percent(random_);
  if (roll < 65 && !buttons.empty()) {
    // The buttons pressed least on this screen first: new ground is found sooner.
    long fewest = -1;
    std::vector<const ScreenView::Entry*> least;
    for (const auto* b : buttons) {
      const long n = presses_[key + "|" + b->node->Path()];
      if (fewest < 0 || n < fewest) {
        fewest = n;
        least.clear();
      }
      if (n == fewest) least.push_back(b);
    }
    const bool fresh = percent(random_) < 70;
    const auto& pool = fresh ? least : buttons;
    const auto* pick = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random_)];
    ++presses_[key + "|" + pick->node->Path()];
    return Execute("tap " + TargetOf(*pick->node));
  }
  if (roll < 75) {
    std::uniform_real_distribution<float> x(0.0f, kCanvasWidth);
    std::uniform_real_distribution<float> y(0.0f, kCanvasHeight);
    return Execute("tap-at " + std::to_string(static_cast<int>(x(random_))) + " " +
                   std::to_string(static_cast<int>(y(random_))));
  }
  if (roll < 82 && !draggable.empty() && !entries.empty()) {
    const auto* from = draggable[std::uniform_int_distribution<std::size_t>(0, draggable.size() - 1)(random_)];
    const auto& to = entries[std::uniform_int_distribution<std::size_t>(0, entries.size() - 1)(random_)];
    if (to.node != from->node) return Execute("drag " + TargetOf(*from->node) + " to " + TargetOf(*to.node));
  }
  if (roll < 97) {
    const int tenths = std::uniform_int_distribution<int>(1, 15)(random_);
    return Execute("wait " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
  }
  return Execute("idle");
}

bool Monkey::Run(long inputs) {
  for (; done_ < inputs; ++done_) {
    if (done_ > 0 && restartEvery_ > 0 && done_ % restartEvery_ == 0 && !firstScene_.empty() &&
        !Execute("load-scene " + firstScene_)) {
      return false;
    }
    if (!Step()) return false;
  }
  return true;
}

void Monkey::Report(std::ostream& out) const {
  std::size_t total = 0;
  for (const auto& [scene, keys] : screens_) total += keys.size();
  out << "monkey: " << done_ << " inputs, " << screens_.size() << " scenes, " << total << " screens\n";
  for (const auto& [scene, keys] : screens_) {
    out << "  " << scene << ": " << keys.size() << " screen(s)\n";
    for (const auto& k : keys) out << "    " << k << "\n";
  }
}

}  // namespace engine
