#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// RFC 4180 text tables: fields separated by ",", records by CRLF or LF, fields in double quotes may hold
// commas, line breaks and doubled quotes. A leading UTF-8 byte order mark is skipped; blank lines are skipped.
struct CsvRecord {
  int line = 0;  // 1-based line where the record starts
  std::vector<std::string> fields;
};

struct CsvTable {
  std::vector<CsvRecord> records;  // the header row too, as records[0]
  bool ok = true;
  int errorLine = 0;               // where parsing stopped when !ok
  std::string error;
};

// Parses the whole text; stops at the first malformed record (unterminated quote, text after a closing
// quote) and keeps the records before it.
CsvTable ParseCsv(std::string_view text);

}  // namespace engine
