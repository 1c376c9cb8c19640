#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The debug log: information and error lines in UTF-8. Goes to standard error unless a sink is installed
// (tests install one to capture what was logged).
class Log {
 public:
  enum class Level { Info, Error };
  using Sink = std::function<void(Level, std::string_view)>;

  static void Info(std::string_view message);
  static void Error(std::string_view message);

  // Replaces the sink; returns the previous one. An empty sink restores the standard error sink.
  static Sink SetSink(Sink sink);
  // Silence information lines on the default sink (errors are always written).
  static void SetQuiet(bool quiet);
};

}  // namespace engine
