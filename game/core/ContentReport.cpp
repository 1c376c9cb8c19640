/*
 * Keeps problems in the order they were added; a line of zero or less is left out of the prefix.
 */
#include "game/core/ContentReport.h"

void ContentReport::Add(const std::string& file, int line, const std::string& message) {
  problems_.push_back(line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message);
}

void ContentReport::Add(const std::string& message) { problems_.push_back(message); }
