#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/data/TableReader.h"

// Base of the table lookups: a process-wide object created on the first GetInstance() call that loads
// its table ("Data/<Table>.csv") once and keeps the rows in sheet order. Rows are never added or removed
// after loading, so pointers to them stay valid for the object's life.
//
// Self provides: `static constexpr const char* data_file` and optionally `void AfterLoad()`.
template <class Self, class Rec>
class TableLookup {
 public:
  using Param = Rec;

  static Self& GetInstance() {
    auto& slot = Slot();
    if (!slot) {
      slot.reset(new Self());
      slot->GetExcelData();
    }
    return *slot;
  }
  // Drops the object; the next GetInstance() loads the table again (tests, another asset folder).
  static void ResetInstance() { Slot().reset(); }
  static bool HasInstance() { return Slot() != nullptr; }

  // Problems found while loading ("file:line: column: reason"), already logged.
  const std::vector<TableProblem>& LoadProblems() const { return problems; }
  // The file line of each row of `list`.
  const std::vector<int>& RowLines() const { return rowLines; }
  int RowLine(std::size_t index) const { return index < rowLines.size() ? rowLines[index] : 0; }
  // The file as reported in problems (empty when it was missing).
  const std::string& FileName() const { return fileName; }
  // Every loaded row, for checkers (the lookups give their own typed accessors).
  const std::vector<Rec>& RowsForCheck() const { return list; }

 protected:
  TableLookup() = default;

  void GetExcelData() {
    list.clear();
    rowLines.clear();
    problems.clear();
    fileName = ResolvedName();
    if (!TableReader::Read(Self::data_file, Rec::Columns(), list, rowLines, problems)) {
      engine::Log::Error("Excel Data Read Error!");
    } else {
      if (list.empty()) {
        TableReader::Report(problems, fileName, 0, "table has no rows; the game cannot use it");
      }
    }
    static_cast<Self*>(this)->AfterLoad();
  }

  void AfterLoad() {}

  // The first row whose predicate holds, or null.
  template <class Pred>
  Rec* FindFirst(Pred pred) {
    for (auto& row : list) {
      if (pred(row)) return &row;
    }
    return nullptr;
  }
  Rec* FirstRow() { return list.empty() ? nullptr : &list.front(); }
  Rec* LastRow() { return list.empty() ? nullptr : &list.back(); }

  std::vector<Rec> list;
  std::vector<int> rowLines;
  std::vector<TableProblem> problems;
  std::string fileName;

 private:
  static std::unique_ptr<Self>& Slot() {
    static std::unique_ptr<Self> instance;
    return instance;
  }
  static std::string ResolvedName();
};

template <class Self, class Rec>
std::string TableLookup<Self, Rec>::ResolvedName() {
  const auto file = engine::Resources::Resolve(Self::data_file, {".csv"});
  return file ? file->string() : std::string(Self::data_file) + ".csv";
}
