#pragma once
#include <string>
#include <string_view>
#include <vector>

// One record of a CSV text: its cells and the line it starts on (1-based).
struct CsvRecord {
  int line = 0;
  std::vector<std::string> fields;
};

// Splits comma-separated text (RFC 4180) into records. A UTF-8 byte order mark is skipped; CRLF and LF
// both end a record; a quoted field may hold commas, doubled quotes and line breaks; blank lines are
// skipped. Reading stops at the first malformed record (an unterminated quote, text after a closing
// quote); the records before it are kept and `error`/`errorLine` say what and where.
class CsvReader {
 public:
  static bool Parse(std::string_view text, std::vector<CsvRecord>& records, std::string& error,
                    int& errorLine);
};
