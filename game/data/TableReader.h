#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Csv.h"

// A problem found while reading a table: "file:line: message" (line 0: the file as a whole).
struct TableProblem {
  std::string file;
  int line = 0;
  std::string message;
  std::string Text() const;
};

// Strict readers of one table cell. An empty cell leaves the field at its default (the record's own
// default: 0, -1 for ids that may be "none", false, nothing); anything else must be exactly the form
// named (no trailing text), or the reader fails with a reason.
namespace TableValue {
bool ReadInt(std::string_view text, int& out, std::string& reason);
bool ReadFloat(std::string_view text, float& out, std::string& reason);
bool ReadBool(std::string_view text, bool& out, std::string& reason);  // 0/1, true/false (any case)
// "1,2,3": integers joined by commas (blanks around them allowed).
bool ReadIntList(std::string_view text, std::vector<int>& out, std::string& reason);
// "id:percent,id:percent": integer pairs joined by commas.
bool ReadIntPairs(std::string_view text, std::vector<std::pair<int, int>>& out, std::string& reason);
// "0-5,8,20-23": numbers and inclusive ranges, each in [0, count); sets those flags, clears the rest.
bool ReadFlags(std::string_view text, bool* flags, int count, std::string& reason);
// "<min>-<max>" or "<min>", days from 0; empty means from day 0.
bool ReadDayRange(std::string_view text, int& min, int& max, std::string& reason);
// Trims blanks (space, tab) at both ends.
std::string_view Trim(std::string_view text);
}  // namespace TableValue

// One column of a table record: its header name, whether a table must have it, and how a cell is read.
template <class Rec>
struct TableColumn {
  std::string name;
  bool required = true;
  std::function<bool(Rec&, std::string_view, std::string&)> read;
};

enum class ColumnNeed { Required, Optional };

// A column bound to a record field; the field's type picks the cell form (int, float, bool, text,
// enumeration as its number, fixed flag array as ReadFlags).
template <class Rec, class T>
TableColumn<Rec> Col(std::string name, T Rec::*member, ColumnNeed need = ColumnNeed::Required) {
  TableColumn<Rec> column{std::move(name), need == ColumnNeed::Required, {}};
  column.read = [member](Rec& rec, std::string_view text, std::string& reason) {
    T& field = rec.*member;
    if constexpr (std::is_same_v<T, int>) {
      return TableValue::ReadInt(text, field, reason);
    } else if constexpr (std::is_same_v<T, float>) {
      return TableValue::ReadFloat(text, field, reason);
    } else if constexpr (std::is_same_v<T, bool>) {
      return TableValue::ReadBool(text, field, reason);
    } else if constexpr (std::is_same_v<T, std::string>) {
      field = std::string(text);
      return true;
    } else if constexpr (std::is_enum_v<T>) {
      int value = 0;
      if (!TableValue::ReadInt(text, value, reason)) return false;
      field = static_cast<T>(value);
      return true;
    } else {
      static_assert(std::is_same_v<typename T::value_type, bool>, "unsupported column type");
      return TableValue::ReadFlags(text, field.data(), static_cast<int>(field.size()), reason);
    }
  };
  return column;
}

// A column with its own cell reader.
template <class Rec>
TableColumn<Rec> ColWith(std::string name, std::function<bool(Rec&, std::string_view, std::string&)> read,
                         ColumnNeed need = ColumnNeed::Required) {
  return TableColumn<Rec>{std::move(name), need == ColumnNeed::Required, std::move(read)};
}

// A text column that must hold an int list ("1,2,3") and is kept as its text.
template <class Rec>
TableColumn<Rec> ColIntListText(std::string name, std::string Rec::*member,
                                ColumnNeed need = ColumnNeed::Required) {
  return ColWith<Rec>(
      std::move(name),
      [member](Rec& rec, std::string_view text, std::string& reason) {
        std::vector<int> values;
        if (!TableValue::ReadIntList(text, values, reason)) return false;
        rec.*member = std::string(text);
        return true;
      },
      need);
}

// Reads the designer table at a resource path ("Data/CardData" -> Data/CardData.csv under the asset
// roots). The first record is the header of field names, in any order; unknown header names are ignored
// (note columns). Each later record is one row; a row of blank cells only is skipped. A row with a cell that does not read is left out and
// reported as "file:line: column: reason"; the good rows are kept in order.
class TableReader {
 public:
  struct Header {
    std::string file;                 // the file as reported
    std::vector<engine::CsvRecord> records;   // all records, header first
    std::vector<int> columnIndex;     // per column: its cell index, or -1 when the header lacks it
  };

  // Loads and splits the file and maps the header; false when the file is missing or has no header.
  static bool Open(std::string_view resourcePath, const std::vector<std::string>& names,
                   const std::vector<bool>& required, Header& header, std::vector<TableProblem>& problems);

  // The same over text already in memory (tests, fuzzing, a checker); fileName is what problems report.
  static bool OpenText(std::string_view text, std::string fileName, const std::vector<std::string>& names,
                       const std::vector<bool>& required, Header& header, std::vector<TableProblem>& problems);

  template <class Rec>
  static bool Read(std::string_view resourcePath, const std::vector<TableColumn<Rec>>& columns,
                   std::vector<Rec>& rows, std::vector<int>& rowLines, std::vector<TableProblem>& problems) {
    Header header;
    if (!Open(resourcePath, Names(columns), Required(columns), header, problems)) return false;
    ReadRows(header, columns, rows, rowLines, problems);
    return true;
  }

  template <class Rec>
  static bool ReadText(std::string_view text, std::string fileName, const std::vector<TableColumn<Rec>>& columns,
                       std::vector<Rec>& rows, std::vector<int>& rowLines, std::vector<TableProblem>& problems) {
    Header header;
    if (!OpenText(text, std::move(fileName), Names(columns), Required(columns), header, problems)) return false;
    ReadRows(header, columns, rows, rowLines, problems);
    return true;
  }

  static void Report(std::vector<TableProblem>& problems, const std::string& file, int line,
                     const std::string& message);

 private:
  template <class Rec>
  static std::vector<std::string> Names(const std::vector<TableColumn<Rec>>& columns) {
    std::vector<std::string> names;
    for (const auto& column : columns) names.push_back(column.name);
    return names;
  }
  template <class Rec>
  static std::vector<bool> Required(const std::vector<TableColumn<Rec>>& columns) {
    std::vector<bool> required;
    for (const auto& column : columns) required.push_back(column.required);
    return required;
  }
  template <class Rec>
  static void ReadRows(const Header& header, const std::vector<TableColumn<Rec>>& columns, std::vector<Rec>& rows,
                       std::vector<int>& rowLines, std::vector<TableProblem>& problems) {
    for (std::size_t r = 1; r < header.records.size(); ++r) {
      const engine::CsvRecord& record = header.records[r];
      if (IsEmptyRow(record)) continue;
      if (!CheckWidth(header, record, problems)) continue;
      Rec rec{};
      bool good = true;
      for (std::size_t c = 0; c < columns.size(); ++c) {
        const int index = header.columnIndex[c];
        if (index < 0) continue;
        std::string reason;
        if (!columns[c].read(rec, record.fields[static_cast<std::size_t>(index)], reason)) {
          Report(problems, header.file, record.line, columns[c].name + ": " + reason);
          good = false;
        }
      }
      if (!good) continue;
      rows.push_back(std::move(rec));
      rowLines.push_back(record.line);
    }
  }

  // Every cell blank: spreadsheets write such rows for cleared lines; they are no records.
  static bool IsEmptyRow(const engine::CsvRecord& record);
  static bool CheckWidth(const Header& header, const engine::CsvRecord& record, std::vector<TableProblem>& problems);
};
