/*
 * Swaps the log sink for one that sorts lines into errors and the rest, so a test can search them
 * by substring, and puts the previous sink back on destruction.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/Log.h"

// Captures the debug log for the lifetime of the object.
class LogCapture {
 public:
  LogCapture() {
    previous_ = engine::Log::SetSink([this](engine::Log::Level level, std::string_view text) {
      (level == engine::Log::Level::Error ? errors : infos).emplace_back(text);
    });
  }
  ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
  // The installed sink holds this object's address: a copy would collect nothing and restore the
  // previous sink a second time.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool HasError(std::string_view part) const { return Contains(errors, part); }
  bool HasInfo(std::string_view part) const { return Contains(infos, part); }

  std::vector<std::string> errors;
  std::vector<std::string> infos;

 private:
  static bool Contains(const std::vector<std::string>& lines, std::string_view part) {
    for (const auto& line : lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  engine::Log::Sink previous_;
};
