/*
 * Keeps one process-wide map from command word to handler and argument kinds, filled by Register
 * and read through Find and Words.
 */
#include "game/town/ScenarioCommands.h"

#include <map>

namespace {

// The transparent std::less<> lets Find look up a string_view without building a std::string.
std::map<std::string, ScenarioCommands::Command, std::less<>>& Table() {
  static std::map<std::string, ScenarioCommands::Command, std::less<>> table;
  return table;
}

}  // namespace

void ScenarioCommands::Register(const std::string& word, Command command) { Table()[word] = std::move(command); }

const ScenarioCommands::Command* ScenarioCommands::Find(std::string_view word) {
  const auto it = Table().find(word);
  return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> ScenarioCommands::Words() {
  std::vector<std::string> words;
  for (const auto& [word, command] : Table()) words.push_back(word);
  return words;
}
