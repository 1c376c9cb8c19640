/*
 * Splits text into records and fields in one forward pass over a single index. The outer loop
 * makes records and the inner one fields, while the line count follows along for error reports.
 */
#include "engine/Csv.h"

namespace engine {

CsvTable ParseCsv(std::string_view text) {
  CsvTable table;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  std::size_t i = 0;
  int line = 1;
  const std::size_t n = text.size();
  while (i < n) {
    CsvRecord record;
    record.line = line;
    std::string field;
    bool recordDone = false;
    while (!recordDone) {
      field.clear();
      if (i < n && text[i] == '"') {
        // Kept because a quoted field may span lines: an unterminated quote is reported where it
        // opened, not at the end of the text.
        const int quoteLine = line;
        ++i;
        bool closed = false;
        while (i < n) {
          char c = text[i];
          if (c == '"') {
            // Looks one character ahead to tell a doubled quote from the closing one: "a""b" gives
            // a"b.
            if (i + 1 < n && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          if (c == '\n') ++line;
          field += c;
          ++i;
        }
        if (!closed) {
          table.ok = false;
          table.errorLine = quoteLine;
          table.error = "unterminated quoted field";
          return table;
        }
        // Only a separator or the end of the text may follow a closing quote, so "a"b is refused.
        if (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
          table.ok = false;
          table.errorLine = line;
          table.error = "text after a closing quote";
          return table;
        }
      } else {
        while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') field += text[i++];
      }
      record.fields.push_back(field);
      // After a comma another field is due even at the end of the text: "a," gives two fields, the
      // second empty.
      if (i < n && text[i] == ',') {
        ++i;
        continue;
      }
      // End of record: CRLF, LF, a lone CR or the end of the text.
      if (i < n && text[i] == '\r') ++i;
      if (i < n && text[i] == '\n') ++i;
      ++line;
      recordDone = true;
    }
    // The quotes are gone by now, so a line holding just "" counts as blank too.
    const bool blank = record.fields.size() == 1 && record.fields[0].empty();
    if (!blank) table.records.push_back(std::move(record));
  }
  return table;
}

}  // namespace engine
