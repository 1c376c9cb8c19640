#pragma once
#include <string>
#include <string_view>
#include <vector>

// The level curve the balance tool measures the tables against: for each floor, boss and cup of the
// story, the level and the gear tiers a player is expected to have there (docs/WORLD.md, "The level
// curve"). Read from LevelCurve.csv beside this file.
//
// Tiers may be fractional. A weapon tier n + f means a share f of the battles is fought with the tier
// n + 1 weapon (it is bought on the way); an armour tier n + f means round(6 f) of the six armour pieces
// are of tier n + 1, bought in the order shield, armour, helm, mantle, boots, gloves. Tier 0 is the worn
// gear a new game wears (armour, mantle, gloves, shoes; no shield or helm). A fractional level is split
// the same way between the two levels around it.
struct CurveRow {
  enum class Kind { Floor, Boss, Cup, Mimic, Goddess };
  Kind kind = Kind::Floor;
  int dungeon = 0;
  int floor = 0;  // counted from 1; a boss, a mimic or a goddess statue of this floor; a cup fights floor 1's list
  double level = 1;
  double weaponTier = 1;
  double armourTier = 0;
  int day = 1;  // the day of the month the story reaches it
  int line = 0;
};

class LevelCurve {
 public:
  // Reads the CSV text (header Kind,Dungeon,Floor,Level,WeaponTier,ArmourTier,Days). A row that does not
  // read is reported in errors as "line N: reason" and left out.
  static LevelCurve Parse(std::string_view text, std::vector<std::string>& errors);

  const std::vector<CurveRow>& Rows() const { return rows_; }
  // The first row of that kind for the dungeon and floor, or null.
  const CurveRow* Find(CurveRow::Kind kind, int dungeon, int floor) const;
  // The dungeons in the curve's order.
  std::vector<int> Dungeons() const;

  static const char* KindName(CurveRow::Kind kind);

 private:
  std::vector<CurveRow> rows_;
};
