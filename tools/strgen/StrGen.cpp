// Writes the Str enumeration and its name table from the Enum column of StringData.csv.
// Usage: morvantis_strgen <StringData.csv> <out Str.h> <out StrNames.cpp>
// A malformed or repeated name stops the build with "file:line: message".
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Csv.h"

namespace {

bool IsIdName(const std::string& name) {
  if (name.empty()) return false;
  const char first = name[0];
  if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Rewrites the file only when its text changes, so an edited text does not rebuild the game.
bool WriteIfChanged(const std::string& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::stringstream old;
      old << in.rdbuf();
      if (old.str() == text) return true;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: morvantis_strgen <StringData.csv> <Str.h> <StrNames.cpp>\n";
    return 2;
  }
  const std::string csvPath = argv[1];
  std::ifstream in(csvPath, std::ios::binary);
  if (!in) {
    std::cerr << csvPath << ":0: cannot be read\n";
    return 1;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const engine::CsvTable table = engine::ParseCsv(buffer.str());
  if (!table.ok) {
    std::cerr << csvPath << ":" << table.errorLine << ": " << table.error << "\n";
    return 1;
  }
  if (table.records.empty() || table.records[0].fields.empty() || table.records[0].fields[0] != "Enum") {
    std::cerr << csvPath << ":1: the header must start with the column Enum\n";
    return 1;
  }

  std::vector<std::string> names;
  std::set<std::string> seen;
  bool failed = false;
  for (std::size_t r = 1; r < table.records.size(); ++r) {
    const auto& record = table.records[r];
    const std::string& name = record.fields[0];
    if (!IsIdName(name)) {
      std::cerr << csvPath << ":" << record.line << ": malformed id name \"" << name << "\"\n";
      failed = true;
      continue;
    }
    if (!seen.insert(Upper(name)).second) {
      std::cerr << csvPath << ":" << record.line << ": duplicate id name " << name << "\n";
      failed = true;
      continue;
    }
    names.push_back(name);
  }
  if (failed) return 1;
  if (names.empty() || names[0] != "DUMMY_TEXT") {
    std::cerr << csvPath << ":2: the first row must be DUMMY_TEXT\n";
    return 1;
  }

  std::ostringstream header;
  header << "// Generated from StringData.csv by tools/strgen. Do not edit.\n"
            "#pragma once\n#include <array>\n#include <string_view>\n\n"
            "// Every text id; the value is the row of the text table.\n"
            "enum class Str : int {\n";
  for (std::size_t i = 0; i < names.size(); ++i) header << "  " << names[i] << " = " << i << ",\n";
  header << "};\n\n"
         << "inline constexpr int kStrCount = " << names.size() << ";\n\n"
         << "// The names of all ids, index = id value.\n"
         << "extern const std::array<std::string_view, kStrCount> kStrNames;\n";

  std::ostringstream source;
  source << "// Generated from StringData.csv by tools/strgen. Do not edit.\n"
            "#include \"Str.h\"\n\n"
            "const std::array<std::string_view, kStrCount> kStrNames = {\n";
  for (const auto& name : names) source << "    \"" << name << "\",\n";
  source << "};\n";

  if (!WriteIfChanged(argv[2], header.str()) || !WriteIfChanged(argv[3], source.str())) {
    std::cerr << "morvantis_strgen: cannot write the outputs\n";
    return 1;
  }
  return 0;
}
