/*
 * Routes a log line to the installed sink or, when there is none, to standard error. The state
 * sits in function-local statics, built on first use, so logging also works while other files'
 * globals are being set up.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
bool& Quiet() {
  static bool quiet = false;
  return quiet;
}

void Write(Log::Level level, std::string_view message) {
  // The sink is copied under the lock and called after its release, so a sink that logs or calls
  // SetSink itself does not deadlock.
  Log::Sink sink;
  {
    std::lock_guard lock(SinkMutex());
    sink = CurrentSink();
  }
  if (sink) {
    sink(level, message);
    return;
  }
  if (level == Log::Level::Info && Quiet()) return;
  std::fprintf(stderr, "%s %.*s\n", level == Log::Level::Error ? "[error]" : "[info]",
               static_cast<int>(message.size()), message.data());
}

}  // namespace

void Log::Info(std::string_view message) { Write(Level::Info, message); }
void Log::Error(std::string_view message) { Write(Level::Error, message); }

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::SetQuiet(bool quiet) { Quiet() = quiet; }

}  // namespace engine
