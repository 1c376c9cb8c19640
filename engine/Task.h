#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// A timed sequence: a C++20 coroutine that steps through game time with co_await Wait(seconds),
// co_await NextFrame(), co_await Until(pred) and co_await on another Task. A Task does nothing until it is
// started by a Sequencer (Behaviour::StartSequence) or awaited by a running Task. Destroying a Task
// destroys its coroutine and, with it, any Task it is awaiting.
class Task {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Task() = default;
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  std::coroutine_handle<promise_type> Handle() const { return handle_; }

  // Awaiting a Task runs it at once inside the awaiting sequence and resumes the awaiter when it ends.
  struct Awaiter {
    std::coroutine_handle<promise_type> child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }

 private:
  explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

// Suspends the running sequence for `seconds` of game time (measured from when it logically reached the
// wait, so chained waits do not drift with the frame rate). A wait of 0 or less waits for the next frame.
struct Wait {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Suspends the running sequence until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Suspends the running sequence until `pred` is true (checked at once, then every frame).
// GCC 12 destroys the temporaries of a co_await expression twice: a predicate that captures anything with
// a destructor (a shared_ptr, a string) goes into a named Until, `engine::Until ready{...}; co_await ready;`.
// Capturing `this`, pointers or references in a temporary `co_await engine::Until{...}` is fine.
struct Until {
  std::function<bool()> pred;
  bool await_ready() const { return !pred || pred(); }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
