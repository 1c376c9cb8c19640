/*
 * Splits CSV text in a single forward pass, with one position and one line counter shared by all
 * steps. The outer loop takes records, the inner one cells, and a cell is read as quoted or plain
 * by its first character. Records are appended to the caller's vector, which is not cleared first.
 */
#include "game/data/CsvReader.h"

bool CsvReader::Parse(std::string_view text, std::vector<CsvRecord>& records, std::string& error,
                      int& errorLine) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  error.clear();
  errorLine = 0;
  std::size_t pos = 0;
  int line = 1;
  const std::size_t size = text.size();
  while (pos < size) {
    // A blank line (or the final line break) is no record.
    if (text[pos] == '\n' || (text[pos] == '\r' && pos + 1 < size && text[pos + 1] == '\n')) {
      pos += text[pos] == '\r' ? 2 : 1;
      ++line;
      continue;
    }
    CsvRecord record;
    record.line = line;
    bool endOfRecord = false;
    while (!endOfRecord) {
      std::string field;
      if (pos < size && text[pos] == '"') {
        ++pos;
        bool closed = false;
        while (pos < size) {
          const char c = text[pos];
          if (c == '"') {
            // A doubled quote stands for one quote character, so "a""b" in quotes reads as a"b and
            // the cell goes on.
            if (pos + 1 < size && text[pos + 1] == '"') {
              field += '"';
              pos += 2;
              continue;
            }
            ++pos;
            closed = true;
            break;
          }
          if (c == '\n') ++line;
          field += c;
          ++pos;
        }
        if (!closed) {
          error = "unterminated quoted cell";
          // The open quote has swallowed the rest of the text, so the record's first line is more
          // useful than the current one.
          errorLine = record.line;
          return false;
        }
        if (pos < size && text[pos] != ',' && text[pos] != '\n' && text[pos] != '\r') {
          error = "text after a closing quote";
          errorLine = line;
          return false;
        }
      } else {
        while (pos < size && text[pos] != ',' && text[pos] != '\n' &&
               !(text[pos] == '\r' && pos + 1 < size && text[pos + 1] == '\n')) {
          if (text[pos] == '"') {
            error = "quote inside an unquoted cell";
            errorLine = line;
            return false;
          }
          field += text[pos++];
        }
      }
      record.fields.push_back(std::move(field));
      if (pos >= size) {
        endOfRecord = true;
      } else if (text[pos] == ',') {
        // The record stays open after a comma, so "a," at the end of the text still yields a
        // second, empty cell.
        ++pos;
      } else {
        pos += text[pos] == '\r' ? 2 : 1;
        ++line;
        endOfRecord = true;
      }
    }
    records.push_back(std::move(record));
  }
  return true;
}
