#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Task.h"

namespace engine {

// What a running sequence is waiting for.
struct SequenceWait {
  enum class Kind { None, Time, Frame, Until };
  Kind kind = Kind::None;
  std::coroutine_handle<> resume;
  double wakeTime = 0.0;
  std::uint64_t frame = 0;
  std::function<bool()> pred;
};

// Runs the timed sequences of one scene. Each sequence has an owner (a behaviour); cancelling the owner
// destroys its sequences, so nothing resumes after its owner is gone.
class Sequencer {
 public:
  enum class Kind { OneShot, Loop };  // Loop: runs for ever (looping animations); the runner's idle ignores it

  class Handle {
   public:
    Handle() = default;
    bool IsRunning() const;
    void Cancel();

   private:
    friend class Sequencer;
    Handle(Sequencer* owner, std::uint64_t id) : sequencer_(owner), id_(id) {}
    Sequencer* sequencer_ = nullptr;
    std::uint64_t id_ = 0;
  };

  Sequencer() = default;
  ~Sequencer();
  Sequencer(const Sequencer&) = delete;
  Sequencer& operator=(const Sequencer&) = delete;

  // Starts `task` at once: it runs until its first wait, then on later steps.
  Handle Start(Task task, const void* owner, Kind kind = Kind::OneShot);
  void CancelOwner(const void* owner);
  void CancelAll();

  // Sets the game time and frame number that sequences started from now on count from.
  void BeginFrame(double now, std::uint64_t frame);
  // Resumes every sequence whose wait is over at game time `now` of frame `frame`.
  void Step(double now, std::uint64_t frame);

  // Whether a one-shot sequence waits on game time (Wait or NextFrame). Sequences waiting on a condition
  // (Until: the player's answer, a flag) and loops do not count: the screen is settled for the player.
  bool HasTimedOneShot() const;
  std::size_t Count() const;

  // The sequence being resumed right now (the awaitables register their waits with it).
  static SequenceWait* CurrentWait();
  static double CurrentVirtualTime();
  static std::uint64_t CurrentFrame();

 private:
  struct Entry {
    std::uint64_t id = 0;
    Task task;
    const void* owner = nullptr;
    Kind kind = Kind::OneShot;
    SequenceWait wait;
    double virtualTime = 0.0;
    bool running = false;
    bool cancelled = false;
  };
  void Resume(Entry& entry, std::coroutine_handle<> h, std::uint64_t frame);
  bool Ready(const Entry& entry, double now, std::uint64_t frame) const;
  void Sweep();
  bool IsRunning(std::uint64_t id) const;
  void Cancel(std::uint64_t id);
  void CancelEntry(Entry& entry);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 1;
  double now_ = 0.0;
  std::uint64_t frame_ = 0;
  int depth_ = 0;
};

}  // namespace engine
