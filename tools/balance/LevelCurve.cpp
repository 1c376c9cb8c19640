/*
 * Turns the curve's CSV text into checked rows and answers lookups on them. Parse finds the
 * columns by name, then checks each record field by field and keeps those that pass, in file
 * order. A missing header or column ends the parse with an empty curve, while a bad record costs
 * only itself. Rows, Find and Dungeons all rely on that order and on the ranges checked here.
 */
#include "tools/balance/LevelCurve.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "engine/Csv.h"
#include "tools/balance/ReferencePlayer.h"

namespace {

// The whole cell must be the number: an empty cell, "12x" or a leading space fails.
bool ReadInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool ReadNumber(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // from_chars also accepts "inf" and "nan". A NaN would slip through the range checks in Parse,
  // as every comparison with it is false.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

// Parse matches the Kind column against these names, so changing one changes what the CSV must
// say.
const char* LevelCurve::KindName(CurveRow::Kind kind) {
  switch (kind) {
    case CurveRow::Kind::Floor:
      return "floor";
    case CurveRow::Kind::Boss:
      return "boss";
    case CurveRow::Kind::Cup:
      return "cup";
    case CurveRow::Kind::Mimic:
      return "mimic";
    case CurveRow::Kind::Goddess:
      return "goddess";
  }
  return "floor";
}

LevelCurve LevelCurve::Parse(std::string_view text, std::vector<std::string>& errors) {
  LevelCurve curve;
  const engine::CsvTable table = engine::ParseCsv(text);
  // A CSV error is reported, but the records read so far are still used.
  if (!table.ok) errors.push_back("line " + std::to_string(table.errorLine) + ": " + table.error);
  if (table.records.empty()) {
    errors.push_back("line 1: no header");
    return curve;
  }
  // cell(0) to cell(6) follow this order, while the file may order its columns freely: for a
  // header starting Floor,Kind, at[2] is 0 and at[0] is 1.
  static const std::array<const char*, 7> kColumns = {"Kind", "Dungeon", "Floor", "Level",
                                                      "WeaponTier", "ArmourTier", "Days"};
  std::array<int, kColumns.size()> at{};
  const auto& header = table.records.front().fields;
  for (std::size_t c = 0; c < kColumns.size(); ++c) {
    const auto found = std::find(header.begin(), header.end(), kColumns[c]);
    if (found == header.end()) {
      errors.push_back(std::string("line 1: no column ") + kColumns[c]);
      return curve;
    }
    at[c] = static_cast<int>(found - header.begin());
  }
  for (std::size_t r = 1; r < table.records.size(); ++r) {
    const engine::CsvRecord& record = table.records[r];
    auto cell = [&](std::size_t c) -> const std::string& {
      // A record that is too short yields an empty cell, which then fails its check. It is static
      // because cell returns a reference.
      static const std::string empty;
      const auto index = static_cast<std::size_t>(at[c]);
      return index < record.fields.size() ? record.fields[index] : empty;
    };
    auto fail = [&](const std::string& reason) {
      errors.push_back("line " + std::to_string(record.line) + ": " + reason);
    };
    CurveRow row;
    // EconomyWalk looks up a row's income by this line number.
    row.line = record.line;
    const std::string& kind = cell(0);
    bool known = false;
    for (auto k : {CurveRow::Kind::Floor, CurveRow::Kind::Boss, CurveRow::Kind::Cup, CurveRow::Kind::Mimic,
                   CurveRow::Kind::Goddess}) {
      if (kind == KindName(k)) {
        row.kind = k;
        known = true;
      }
    }
    if (!known) {
      fail("Kind is not floor, boss, cup, mimic or goddess: \"" + kind + "\"");
      continue;
    }
    if (!ReadInt(cell(1), row.dungeon) || !ReadInt(cell(2), row.floor) || row.floor < 1) {
      fail("Dungeon and Floor must be whole numbers, Floor 1 or more");
      continue;
    }
    if (!ReadNumber(cell(3), row.level) || row.level < 1 || row.level > 99) {
      fail("Level must be a number from 1 to 99");
      continue;
    }
    // Both tiers are read before their ranges are tested. The upper limit matters to ArmourTiers,
    // which gives pieces the next tier for any fraction that rounds up.
    if (!ReadNumber(cell(4), row.weaponTier) || !ReadNumber(cell(5), row.armourTier) || row.weaponTier < 0 ||
        row.armourTier < 0 || row.weaponTier > ReferencePlayer::MaxTier || row.armourTier > ReferencePlayer::MaxTier) {
      fail("WeaponTier and ArmourTier must be numbers from 0 to " + std::to_string(ReferencePlayer::MaxTier));
      continue;
    }
    if (!ReadInt(cell(6), row.day) || row.day < 1 || row.day > 30) {
      fail("Days must be a day of the month, 1 to 30");
      continue;
    }
    curve.rows_.push_back(row);
  }
  return curve;
}

// The pointer leads into rows_, so it is good only while this curve lives unchanged. Duplicate
// rows are kept by Parse, and the first one wins here.
const CurveRow* LevelCurve::Find(CurveRow::Kind kind, int dungeon, int floor) const {
  for (const CurveRow& row : rows_) {
    if (row.kind == kind && row.dungeon == dungeon && row.floor == floor) return &row;
  }
  return nullptr;
}

// A dungeon is listed where its first floor or boss row stands. One with only cup, mimic or
// goddess rows is left out, as EconomyWalk would have nothing to walk there.
std::vector<int> LevelCurve::Dungeons() const {
  std::vector<int> ids;
  for (const CurveRow& row : rows_) {
    if ((row.kind == CurveRow::Kind::Floor || row.kind == CurveRow::Kind::Boss) && std::find(ids.begin(), ids.end(), row.dungeon) == ids.end()) {
      ids.push_back(row.dungeon);
    }
  }
  return ids;
}
