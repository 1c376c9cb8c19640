/*
 * Checks a text table and collects every problem in a report instead of stopping at the first.
 * Check loads the table and hands its text to CheckText, which first needs usable columns, then
 * tests row by row the name, its uniqueness, its id and its two texts. The names gathered on the
 * way are compared with the build's ids at the end, so that a missing row is found too.
 */
#include "game/core/StringCheck.h"

#include <map>
#include <set>
#include <string>

#include "engine/Csv.h"
#include "engine/Resources.h"
#include "game/core/ContentReport.h"
#include "game/core/Lib.h"
#include "game/core/StringData.h"

namespace {

// Every "{token}" of a text: the "{n}" of formats and the named ones ("{item}") that tables fill.
std::set<std::string> Placeholders(std::string_view text) {
  std::set<std::string> found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    std::size_t j = i + 1;
    // Takes at most 32 name characters; a longer run stops before its '}' and is not counted.
    while (j < text.size() && j - i <= 32 &&
           ((text[j] >= 'A' && text[j] <= 'Z') || (text[j] >= 'a' && text[j] <= 'z') ||
            (text[j] >= '0' && text[j] <= '9') || text[j] == '_')) {
      ++j;
    }
    if (j > i + 1 && j < text.size() && text[j] == '}') {
      found.insert(std::string(text.substr(i, j + 1 - i)));
      // Continues after the closing brace. When nothing matched, i stays put, so the scan of
      // "{{0}" still finds "{0}" from the second brace.
      i = j;
    }
  }
  return found;
}

std::string Describe(const std::set<std::string>& placeholders) {
  if (placeholders.empty()) return "none";
  std::string out;
  for (const auto& token : placeholders) out += token;
  return out;
}

}  // namespace

bool StringCheck::IsIdName(std::string_view name) {
  if (name.empty()) return false;
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (!letter(name.front())) return false;
  for (char c : name) {
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

bool StringCheck::IsEmptyByDesign(std::string_view name) {
  // DUMMY_TEXT answers unknown names; the normal quality adds nothing in front of an equipment name.
  return name == "DUMMY_TEXT" || name == "EWC_WEAPON_STATUS_TYPE_NORMAL";
}

void StringCheck::Check(ContentReport& report) {
  const std::string resource = std::string(StringData::TablePath);
  // The path serves only to name the file in the report; without one, the resource name stands in.
  const auto path = engine::Resources::Resolve(resource, {".csv"});
  const std::string file = path ? path->string() : resource + ".csv";
  const auto text = engine::Resources::LoadText(resource, ".csv");
  if (!text) {
    report.Add(file, 0, "the text table cannot be read");
    return;
  }
  CheckText(file, *text, report);
}

void StringCheck::CheckText(std::string_view fileView, std::string_view csvText, ContentReport& report,
                            bool requireEveryId) {
  const std::string file(fileView);
  const engine::CsvTable table = engine::ParseCsv(csvText);
  // A parse error does not end the check: the records that were read are still examined.
  if (!table.ok) report.Add(file, table.errorLine, table.error);
  if (table.records.empty()) {
    report.Add(file, 0, "the text table is empty");
    return;
  }
  const auto& header = table.records[0].fields;
  std::map<std::string, std::size_t> column;
  for (std::size_t c = 0; c < header.size(); ++c) column.emplace(header[c], c);
  for (const char* name : {"Enum", "Jp", "En", "Cn"}) {
    if (!column.count(name)) report.Add(file, table.records[0].line, std::string("missing column ") + name);
  }
  // A missing Cn column is reported above but does not stop the check, since no later step reads
  // it.
  if (!column.count("Enum") || !column.count("Jp") || !column.count("En")) return;
  const std::size_t colEnum = column["Enum"], colJp = column["Jp"], colEn = column["En"];

  std::map<std::string, int> firstLine;  // upper-cased name -> line
  std::set<std::string> namesInTable;
  for (std::size_t r = 1; r < table.records.size(); ++r) {
    const auto& record = table.records[r];
    // A record shorter than the header reads as having empty cells, so it is reported as missing
    // text.
    const auto cell = [&](std::size_t c) { return c < record.fields.size() ? record.fields[c] : std::string(); };
    const std::string name = cell(colEnum);
    const int line = record.line;
    if (!IsIdName(name)) {
      report.Add(file, line, "malformed id name \"" + name + "\"");
      continue;
    }
    // Names that differ only in case count as duplicates: "Item_a" after "ITEM_A" is reported with
    // the first one's line.
    const auto [it, fresh] = firstLine.emplace(Lib::ToUpperAscii(name), line);
    if (!fresh) {
      report.Add(file, line, "duplicate id name " + name + " (first at line " + std::to_string(it->second) + ")");
      continue;
    }
    // Keeps the exact spelling, because the last loop compares it with kStrNames case by case.
    // Malformed and duplicate rows never get here, so they do not count as the row of an id.
    namesInTable.insert(name);
    if (!StringData::FindStr(name)) {
      report.Add(file, line, name + " is not an id of this build (rebuild after changing the Enum column)");
    }
    // Comes after the name checks: these ids may lack texts but still need a valid, unique row.
    if (IsEmptyByDesign(name)) continue;
    const std::string jp = cell(colJp);
    const std::string en = cell(colEn);
    if (jp.empty()) report.Add(file, line, name + " has no Japanese text");
    if (en.empty()) report.Add(file, line, name + " has no English text");
    if (jp.empty() || en.empty()) continue;
    const std::set<std::string> jpHoles = Placeholders(jp);
    const std::set<std::string> enHoles = Placeholders(en);
    // Sets ignore order and repetition, so "{0} {1}" matches "{1} {0} {0}", as word order may
    // differ between languages.
    if (jpHoles != enHoles) {
      report.Add(file, line,
                 name + " placeholders differ: Jp " + Describe(jpHoles) + ", En " + Describe(enHoles));
    }
  }
  if (!requireEveryId) return;
  for (const auto& name : kStrNames) {
    if (!namesInTable.count(std::string(name))) report.Add(file, 0, "no row for the id " + std::string(name));
  }
}
