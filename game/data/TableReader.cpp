/*
 * Reads designer tables strictly: text goes in, typed cells or reported problems come out. Open
 * loads the file and hands its text to OpenText, which splits it into records and maps the wanted
 * column names to cell positions. The row loop in the header's templates then drops blank rows,
 * checks the width of the rest and feeds their cells to the TableValue readers. A reader that
 * fails gives only a reason; the loop adds the column name, and Report logs and stores it with
 * file and line.
 */
#include "game/data/TableReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/Log.h"
#include "engine/Resources.h"

std::string TableProblem::Text() const { return file + ":" + std::to_string(line) + ": " + message; }

namespace TableValue {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

namespace {

// The whole trimmed text must be one int: the end pointer check rejects 12x, and a number too
// large for int sets an error code. from_chars takes no plus sign, so it is removed first. With
// 12x, out already holds 12 on failure, so the result must be checked before out is used.
bool ParseInt(std::string_view text, int& out) {
  text = Trim(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Splits at commas; pieces are trimmed.
std::vector<std::string_view> SplitCommas(std::string_view text) {
  // The pieces are views into text and must not outlive it. A trailing comma gives an empty last
  // piece, which the list readers refuse because ParseInt fails on it.
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    pieces.push_back(Trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                              : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return pieces;
}

}  // namespace

bool ReadInt(std::string_view text, int& out, std::string& reason) {
  // A blank cell succeeds without touching out, so the default of the record stays.
  if (Trim(text).empty()) return true;
  if (ParseInt(text, out)) return true;
  reason = "not an integer: " + Quoted(text);
  return false;
}

bool ReadFloat(std::string_view text, float& out, std::string& reason) {
  text = Trim(text);
  if (text.empty()) return true;
  std::string_view digits = text.starts_with('+') ? text.substr(1) : text;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), out);
  // from_chars also accepts inf and nan, which the finite check turns away.
  if (result.ec == std::errc() && result.ptr == digits.data() + digits.size() && std::isfinite(out)) {
    return true;
  }
  reason = "not a number: " + Quoted(text);
  return false;
}

bool ReadBool(std::string_view text, bool& out, std::string& reason) {
  text = Trim(text);
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  if (lower.empty()) return true;
  if (lower == "0" || lower == "false") {
    out = false;
    return true;
  }
  if (lower == "1" || lower == "true") {
    out = true;
    return true;
  }
  reason = "not 0/1 or true/false: " + Quoted(text);
  return false;
}

bool ReadIntList(std::string_view text, std::vector<int>& out, std::string& reason) {
  out.clear();
  if (Trim(text).empty()) return true;
  for (std::string_view piece : SplitCommas(text)) {
    int value = 0;
    if (!ParseInt(piece, value)) {
      reason = "not a list of integers like 1,2,3: " + Quoted(text);
      return false;
    }
    out.push_back(value);
  }
  return true;
}

bool ReadIntPairs(std::string_view text, std::vector<std::pair<int, int>>& out, std::string& reason) {
  out.clear();
  if (Trim(text).empty()) return true;
  for (std::string_view piece : SplitCommas(text)) {
    const std::size_t colon = piece.find(':');
    int id = 0;
    int value = 0;
    // For 101:60 the colon is at 3, giving id 101 and value 60. A second colon ends up in the
    // value part and fails there. The sum of the values is not checked here.
    if (colon == std::string_view::npos || !ParseInt(piece.substr(0, colon), id) ||
        !ParseInt(piece.substr(colon + 1), value)) {
      reason = "not a list of id:percent pairs like 101:60,102:40: " + Quoted(text);
      return false;
    }
    out.emplace_back(id, value);
  }
  return true;
}

bool ReadFlags(std::string_view text, bool* flags, int count, std::string& reason) {
  std::fill(flags, flags + count, false);
  if (Trim(text).empty()) return true;
  for (std::string_view piece : SplitCommas(text)) {
    int first = 0;
    int last = 0;
    // The search starts at 1 so that a leading minus counts as a sign: -3 is read as one number
    // and fails the range check, while 20-23 splits at 2 into 20 and 23.
    const std::size_t dash = piece.find('-', 1);
    bool ok = dash == std::string_view::npos
                  ? ParseInt(piece, first)
                  : ParseInt(piece.substr(0, dash), first) && ParseInt(piece.substr(dash + 1), last);
    if (dash == std::string_view::npos) last = first;
    if (!ok || first < 0 || last >= count || first > last) {
      reason = "not numbers or ranges within 0-" + std::to_string(count - 1) + " like 0-5,8: " +
               Quoted(text);
      // A bad piece also undoes the flags of earlier pieces, so a failure leaves none set.
      std::fill(flags, flags + count, false);
      return false;
    }
    std::fill(flags + first, flags + last + 1, true);
  }
  return true;
}

bool ReadDayRange(std::string_view text, int& min, int& max, std::string& reason) {
  const std::string_view trimmed = Trim(text);
  const std::size_t dash = trimmed.find('-', 1);
  bool ok = dash == std::string_view::npos
                ? ParseInt(trimmed, min)
                : ParseInt(trimmed.substr(0, dash), min) && ParseInt(trimmed.substr(dash + 1), max);
  if (trimmed.empty()) {
    min = 0;
    max = 0;
    return true;
  }
  // One day is a range of its own: 5 gives 5 to 5. This also replaces the old max before the order
  // check.
  if (dash == std::string_view::npos) max = min;
  if (ok && min >= 0 && min <= max) return true;
  reason = "not a day or a day range like 3-7: " + Quoted(text);
  return false;
}

}  // namespace TableValue

void TableReader::Report(std::vector<TableProblem>& problems, const std::string& file, int line,
                         const std::string& message) {
  TableProblem problem{file, line, message};
  engine::Log::Error(problem.Text());
  problems.push_back(std::move(problem));
}

bool TableReader::Open(std::string_view resourcePath, const std::vector<std::string>& names,
                       const std::vector<bool>& required, Header& header,
                       std::vector<TableProblem>& problems) {
  const std::string displayName = std::string(resourcePath) + ".csv";
  const auto file = engine::Resources::Resolve(resourcePath, {".csv"});
  const auto text = engine::Resources::LoadText(resourcePath, ".csv");
  if (!text) {
    Report(problems, displayName, 0, "table is missing");
    return false;
  }
  return OpenText(*text, file ? file->string() : displayName, names, required, header, problems);
}

bool TableReader::OpenText(std::string_view text, std::string fileName, const std::vector<std::string>& names,
                           const std::vector<bool>& required, Header& header, std::vector<TableProblem>& problems) {
  header.file = std::move(fileName);
  engine::CsvTable table = engine::ParseCsv(text);
  header.records = std::move(table.records);
  // A parse error is reported but does not stop the table: the records the parser returned are
  // still used, and only having none fails.
  if (!table.ok) {
    Report(problems, header.file, table.errorLine, table.error + "; the rest of the file is not read");
  }
  if (header.records.empty()) {
    Report(problems, header.file, 1, "no header row");
    return false;
  }
  const engine::CsvRecord& head = header.records.front();
  std::set<std::string> seen;
  for (const auto& field : head.fields) {
    const std::string name(TableValue::Trim(field));
    if (!name.empty() && !seen.insert(name).second) {
      Report(problems, header.file, head.line, name + ": column appears twice; the first one is read");
    }
  }
  header.columnIndex.assign(names.size(), -1);
  for (std::size_t c = 0; c < names.size(); ++c) {
    for (std::size_t i = 0; i < head.fields.size(); ++i) {
      if (TableValue::Trim(head.fields[i]) == names[c]) {
        header.columnIndex[c] = static_cast<int>(i);
        break;
      }
    }
    // A missing required column is only reported; the result stays true, and rows load with that
    // field at its default.
    if (header.columnIndex[c] < 0 && required[c]) {
      Report(problems, header.file, head.line, names[c] + ": required column is missing");
    }
  }
  return true;
}

bool TableReader::IsEmptyRow(const engine::CsvRecord& record) {
  return std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& field) { return TableValue::Trim(field).empty(); });
}

bool TableReader::CheckWidth(const Header& header, const engine::CsvRecord& record,
                             std::vector<TableProblem>& problems) {
  const std::size_t width = header.records.front().fields.size();
  // Equal width keeps the positions in columnIndex valid for this row, since they were taken from
  // the header. Shorter and longer rows are both left out, as a lost or extra comma would shift
  // their cells.
  if (record.fields.size() == width) return true;
  Report(problems, header.file, record.line,
         "row has " + std::to_string(record.fields.size()) + " cells, the header has " +
             std::to_string(width));
  return false;
}
