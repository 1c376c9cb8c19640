#include "game/core/DebugCommands.h"

#include <map>
#include <ostream>

namespace {

struct Entry {
  std::string usage;
  DebugCommands::Handler handler;
};

std::map<std::string, Entry>& Table() {
  static std::map<std::string, Entry> table;
  return table;
}

}  // namespace

void DebugCommands::Register(const std::string& word, std::string usage, Handler handler) {
  Table()[word] = Entry{std::move(usage), std::move(handler)};
}

void DebugCommands::AddTo(engine::HeadlessRunner& runner) {
  runner.RegisterCommand("debug", [](engine::HeadlessRunner& r, const std::string& args) { return Run(r, args); });
}

engine::HeadlessRunner::Result DebugCommands::Run(engine::HeadlessRunner& runner, const std::string& args) {
  const auto space = args.find(' ');
  const std::string word = args.substr(0, space);
  const auto restBegin = space == std::string::npos ? std::string::npos : args.find_first_not_of(' ', space);
  const std::string rest = restBegin == std::string::npos ? "" : args.substr(restBegin);
  if (word.empty()) {
    for (const auto& usage : Usages()) runner.Out() << usage << "\n";
    return Ok();
  }
  const auto it = Table().find(word);
  if (it == Table().end()) {
    std::string known;
    for (const auto& [name, entry] : Table()) known += (known.empty() ? "" : ", ") + name;
    return Error("debug: unknown command " + word + " (known: " + (known.empty() ? "none" : known) + ")");
  }
  return it->second.handler(runner, rest);
}

std::vector<std::string> DebugCommands::Usages() {
  std::vector<std::string> usages;
  for (const auto& [name, entry] : Table()) usages.push_back("debug " + entry.usage);
  return usages;
}

engine::HeadlessRunner::Result DebugCommands::Error(const std::string& message) {
  return engine::HeadlessRunner::Result{engine::HeadlessRunner::kScriptError, message, false};
}

engine::HeadlessRunner::Result DebugCommands::Ok() { return engine::HeadlessRunner::Result{}; }
