/*
 * Keeps a table from command words to handlers and dispatches a debug line to the best match.
 * Register fills the table, AddTo hooks Run into a runner, and Run splits the line, looks up its
 * leading words and passes the remaining text to the handler.
 */
#include "game/core/DebugCommands.h"

#include <algorithm>
#include <map>
#include <ostream>

namespace {

struct Entry {
  std::string usage;
  DebugCommands::Handler handler;
};

// The table is built on first use, so Register works however early it is called. Being a sorted
// map, it also gives the listings alphabetical order.
std::map<std::string, Entry>& Table() {
  static std::map<std::string, Entry> table;
  return table;
}

}  // namespace

void DebugCommands::Register(const std::string& word, std::string usage, Handler handler) {
  // Registering the same word again replaces its usage and handler.
  Table()[word] = Entry{std::move(usage), std::move(handler)};
}

void DebugCommands::AddTo(engine::HeadlessRunner& runner) {
  runner.RegisterCommand("debug", [](engine::HeadlessRunner& r, const std::string& args) { return Run(r, args); });
}

engine::HeadlessRunner::Result DebugCommands::Run(engine::HeadlessRunner& runner, const std::string& args) {
  std::vector<std::string> words;
  std::vector<std::size_t> ends;  // where each word ends in args
  for (std::size_t i = 0; i < args.size();) {
    const auto begin = args.find_first_not_of(' ', i);
    if (begin == std::string::npos) break;
    // For the last word find returns npos, and min turns that into the end of the text.
    const auto end = std::min(args.find(' ', begin), args.size());
    words.push_back(args.substr(begin, end - begin));
    ends.push_back(end);
    i = end;
  }
  if (words.empty()) {
    for (const auto& usage : Usages()) runner.Out() << usage << "\n";
    return Ok();
  }
  // The longest registered run of leading words wins: "give item" before "give".
  for (std::size_t n = words.size(); n >= 1; --n) {
    // Words are rejoined with single spaces, so extra spaces typed between them do not prevent a
    // match. For "give item 5 2" the tries are "give item 5 2", "give item 5", then "give item",
    // whose handler gets "5 2".
    std::string name = words[0];
    for (std::size_t k = 1; k < n; ++k) name += " " + words[k];
    const auto it = Table().find(name);
    if (it == Table().end()) continue;
    // The rest is cut from the original text, not rebuilt from words, so spacing inside the
    // arguments survives.
    const auto restBegin = args.find_first_not_of(' ', ends[n - 1]);
    return it->second.handler(runner, restBegin == std::string::npos ? "" : args.substr(restBegin));
  }
  std::string known;
  for (const auto& [name, entry] : Table()) known += (known.empty() ? "" : ", ") + name;
  // Only the first word is named as unknown, even when several were tried together.
  return Error("debug: unknown command " + words[0] + " (known: " + (known.empty() ? "none" : known) + ")");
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
