/*
 * Runs coroutines as game-time sequences. Start runs a task straight away up to its first wait; an
 * awaiter then writes its condition into the entry's wait slot, found through a shared context,
 * and Step resumes the entry once Ready says so. Cancelled and finished entries are swept out only
 * when no pass or resume is under way. Everything shares one unlocked context, so it belongs on a
 * single thread.
 */
#include "engine/Sequencer.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {
namespace {

// Tells the awaiters which sequence is running: where to store the wait, and the time and frame to
// count from. The wait pointer is null outside a resume.
struct Context {
  SequenceWait* wait = nullptr;
  double virtualTime = 0.0;
  std::uint64_t frame = 0;
};
Context& Current() {
  static Context context;
  return context;
}

// Absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly less than 1.0, yet
// must wake a one-second wait.
constexpr double kTimeEpsilon = 1e-9;
constexpr int kMaxResumesPerFrame = 100000;

}  // namespace

void Wait::await_suspend(std::coroutine_handle<> h) const {
  SequenceWait* w = Sequencer::CurrentWait();
  if (w == nullptr) {
    Log::Error("Wait: awaited outside a running sequence");
    return;
  }
  w->resume = h;
  // A wait of zero or less becomes a frame wait; as a time wait it would be due again in the same
  // pass.
  if (seconds <= 0.0) {
    w->kind = SequenceWait::Kind::Frame;
    w->frame = Sequencer::CurrentFrame();
  } else {
    w->kind = SequenceWait::Kind::Time;
    // Counted from the sequence's own time, not the frame's, so repeated waits do not drift. From
    // 0, a loop of 0.1 s waits wakes for 0.1 and 0.2 in a frame at 0.25, then for 0.3 later.
    w->wakeTime = Sequencer::CurrentVirtualTime() + seconds;
  }
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
  SequenceWait* w = Sequencer::CurrentWait();
  if (w == nullptr) {
    Log::Error("NextFrame: awaited outside a running sequence");
    return;
  }
  w->resume = h;
  w->kind = SequenceWait::Kind::Frame;
  w->frame = Sequencer::CurrentFrame();
}

void Until::await_suspend(std::coroutine_handle<> h) const {
  SequenceWait* w = Sequencer::CurrentWait();
  if (w == nullptr) {
    Log::Error("Until: awaited outside a running sequence");
    return;
  }
  w->resume = h;
  // No frame is recorded, so a predicate that already holds can resume the sequence within the
  // same Step.
  w->kind = SequenceWait::Kind::Until;
  w->pred = pred;
}

SequenceWait* Sequencer::CurrentWait() { return Current().wait; }
double Sequencer::CurrentVirtualTime() { return Current().virtualTime; }
std::uint64_t Sequencer::CurrentFrame() { return Current().frame; }

bool Sequencer::Handle::IsRunning() const { return sequencer_ != nullptr && sequencer_->IsRunning(id_); }
void Sequencer::Handle::Cancel() {
  if (sequencer_ != nullptr) sequencer_->Cancel(id_);
}

Sequencer::~Sequencer() { CancelAll(); }

Sequencer::Handle Sequencer::Start(Task task, const void* owner, Kind kind) {
  if (!task.Valid() || task.Done()) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->task = std::move(task);
  entry->owner = owner;
  entry->kind = kind;
  entry->virtualTime = now_;
  // The entry lives on the heap, so this pointer survives growth of entries_ when the task starts
  // further sequences.
  Entry* raw = entry.get();
  const std::uint64_t id = raw->id;
  entries_.push_back(std::move(entry));
  Resume(*raw, raw->task.Handle(), frame_);
  Sweep();  // may free the entry when the task ended without waiting
  return Handle(this, id);
}

void Sequencer::Resume(Entry& entry, std::coroutine_handle<> h, std::uint64_t frame) {
  // A running sequence may start another, which nests a Resume; the outer context must be back
  // before the outer one waits again.
  const Context saved = Current();
  Current() = Context{&entry.wait, entry.virtualTime, frame};
  // Cleared first, so a coroutine that suspends without setting a wait is not resumed on its old
  // condition.
  entry.wait.kind = SequenceWait::Kind::None;
  entry.running = true;
  ++depth_;
  h.resume();
  --depth_;
  entry.running = false;
  Current() = saved;
  // A sequence that cancels itself cannot be dropped while its own code runs, so CancelEntry only
  // marks it and the task is released here.
  if (entry.cancelled) entry.task = Task();
}

bool Sequencer::Ready(const Entry& entry, double now, std::uint64_t frame) const {
  switch (entry.wait.kind) {
    case SequenceWait::Kind::Time:
      return now + kTimeEpsilon >= entry.wait.wakeTime;
    case SequenceWait::Kind::Frame:
      return frame > entry.wait.frame;
    case SequenceWait::Kind::Until:
      return !entry.wait.pred || entry.wait.pred();
    case SequenceWait::Kind::None:
      return false;
  }
  return false;
}

// Moves the clock without resuming anything. Call it before code that may start sequences, and
// Step after that code.
void Sequencer::BeginFrame(double now, std::uint64_t frame) {
  now_ = now;
  frame_ = frame;
}

void Sequencer::Step(double now, std::uint64_t frame) {
  BeginFrame(now, frame);
  // Held for the whole pass: an Until predicate runs outside any sequence and may start or cancel some.
  ++depth_;
  // Entries added during the pass are left out: Start has already run them to their first wait.
  // Sweep does nothing meanwhile, so the indexes stay valid.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry* entry = entries_[i].get();
    int resumes = 0;
    // Ready may run an Until predicate, which may cancel this very sequence: check again after it.
    while (!entry->cancelled && !entry->task.Done() && Ready(*entry, now, frame) && !entry->cancelled) {
      // Stops a sequence whose waits are always due, such as an Until that stays true, from
      // hanging the frame.
      if (++resumes > kMaxResumesPerFrame) {
        Log::Error("Sequencer: a sequence resumed too often in one frame; holding it to the next frame");
        break;
      }
      // A timed wait continues from the moment it was due, even if the frame came late; other
      // waits continue from the frame's time.
      entry->virtualTime = entry->wait.kind == SequenceWait::Kind::Time ? entry->wait.wakeTime : now;
      std::coroutine_handle<> h = entry->wait.resume;
      if (!h) break;
      Resume(*entry, h, frame);
    }
  }
  --depth_;
  Sweep();
}

void Sequencer::Sweep() {
  // Erasing during a pass or a resume would free entries that callers up the stack still refer to.
  // The outermost call sweeps once depth_ is back to 0.
  if (depth_ > 0) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) {
    return !e->running && (e->cancelled || e->task.Done());
  });
}

void Sequencer::CancelEntry(Entry& entry) {
  if (entry.cancelled) return;
  entry.cancelled = true;
  // The task is empty from here on, which is why the other methods test `cancelled` before asking
  // Done().
  if (!entry.running) entry.task = Task();
}

void Sequencer::CancelOwner(const void* owner) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->owner == owner) CancelEntry(*entries_[i]);
  }
  Sweep();
}

void Sequencer::CancelAll() {
  for (std::size_t i = 0; i < entries_.size(); ++i) CancelEntry(*entries_[i]);
  Sweep();
}

bool Sequencer::IsRunning(std::uint64_t id) const {
  // Ids count up and are not reused, so a handle to a swept entry simply reads as not running.
  return std::any_of(entries_.begin(), entries_.end(), [id](const std::unique_ptr<Entry>& e) {
    return e->id == id && !e->cancelled && !e->task.Done();
  });
}

void Sequencer::Cancel(std::uint64_t id) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->id == id) CancelEntry(*entries_[i]);
  }
  Sweep();
}

bool Sequencer::HasTimedOneShot() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) {
    // Entries waiting on an Until predicate do not count, since no time can be given for their
    // end.
    const bool timed = e->wait.kind == SequenceWait::Kind::Time || e->wait.kind == SequenceWait::Kind::Frame;
    return e->kind == Kind::OneShot && timed && !e->cancelled && !e->task.Done();
  });
}

std::size_t Sequencer::Count() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
    // Entries that have ended but still await a sweep are left out.
    return !e->cancelled && !e->task.Done();
  }));
}

}  // namespace engine
