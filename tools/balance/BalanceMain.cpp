// morvantis_balance: the balance tool. For every floor, boss and cup of the level curve it fights many
// battles of the reference player (the curve's level and gear) through the game's battle rules with the
// plain AutoPlayer, and prints win rate, HP left, turns and gold per battle as a table; then the purse of
// a player who follows the curve, against the gear it expects.
//
//   morvantis_balance [--battles N] [--seed N] [--assets DIR] [--curve FILE] [--dungeon ID] [--check] [--actions]
//
// --actions adds each row's mean actions a battle (the policy at work). --check exits 1 when a normal floor is outside 85-99 % won, a boss outside 50-90 %, or the curve's
// gear cannot be paid for when it is expected.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "game/battle/PlayerStatus.h"
#include "game/core/PlayerData.h"
#include "game/data/DungeonEvent.h"
#include "game/data/MonsterDataTable.h"
#include "tools/balance/BalanceRun.h"
#include "tools/balance/BalanceWorld.h"
#include "tools/balance/EconomyWalk.h"
#include "tools/balance/LevelCurve.h"

namespace {

// The values used when a flag is not given. Dungeon 0 means every dungeon, and only then is the
// purse walked as well.
struct Options {
  int battles = 2000;
  unsigned long long seed = 1;
  std::string assets = BalanceWorld::DefaultAssets().string();
  std::string curve = MORVANTIS_BALANCE_CURVE;
  int dungeon = 0;
  bool check = false;
  bool actions = false;
};

// Returns 2 so that main can hand it straight back as the exit code; 1 is kept for a --check that
// found something outside its target.
int Usage(const char* message) {
  std::fprintf(stderr, "morvantis_balance: %s\n", message);
  std::fprintf(stderr,
               "usage: morvantis_balance [--battles N] [--seed N] [--assets DIR] [--curve FILE] [--dungeon ID] "
               "[--check] [--actions]\n");
  return 2;
}

// Accepts a decimal number only if it fills the whole text and lies within low to high, both
// included: "12x" and an empty text are refused. A number too big for long long comes back from
// strtoll as its limit, which is outside the ranges used here. On failure out is left as it was.
bool ReadWhole(const char* text, long long low, long long high, long long& out) {
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || value < low || value > high) return false;
  out = value;
  return true;
}

// Low and high ends of a kind's target, in percent; a cup has none.
bool Target(CurveRow::Kind kind, int& low, int& high) {
  // Kinds other than floor and boss return false with low and high untouched; their rows print "-"
  // and their win rate cannot fail a check.
  if (kind == CurveRow::Kind::Floor) {
    low = 85;
    high = 99;
    return true;
  }
  if (kind == CurveRow::Kind::Boss) {
    low = 50;
    high = 90;
    return true;
  }
  return false;
}

std::string MonsterList(const CurveRow& row) {
  // The curve counts floors from 1, the event table from 0.
  const auto* floor = DungeonEvent::GetInstance().FindData(row.dungeon, row.floor - 1);
  if (floor == nullptr) return "-";
  // An id of 0 means no single monster, and the row then lists the floor's ordinary monsters with
  // their percentages, in the form "3 (40), 7 (60)".
  const int single = row.kind == CurveRow::Kind::Boss      ? floor->MonsterIdBoss
                     : row.kind == CurveRow::Kind::Mimic   ? floor->MonsterIdMimic
                     : row.kind == CurveRow::Kind::Goddess ? floor->MonsterIdGod
                                                           : 0;
  if (single != 0) {
    const auto* monster = MonsterDataTable::GetInstance().FindItemData(single);
    return std::to_string(single) + (monster != nullptr ? " " + monster->Name() : "");
  }
  std::string out;
  for (const auto& entry : floor->listMonsterInfo) {
    out += (out.empty() ? "" : ", ") + std::to_string(entry.Id) + " (" + std::to_string(entry.Percent) + ")";
  }
  return out;
}

std::string Tier(double tier) {
  char text[32];
  // %g drops needless zeros, so tier 2 prints as "2" and tier 2.5 as "2.5".
  std::snprintf(text, sizeof text, "%g", tier);
  return text;
}

// The reference player's numbers, averaged over the first battles' set-ups of the row.
struct Numbers {
  double atk = 0, def = 0, mdef = 0, hp = 0, evasion = 0;
};
// Dresses the reference player anew for each sample and reads the result from the PlayerStatus and
// PlayerData singletons, so whatever set-up they held is overwritten. The sample number goes to
// both LevelOf and OutfitOf, which keeps level and gear of the same battle together. If a set-up
// fails, all the numbers come back as zero.
Numbers NumbersOf(const CurveRow& row) {
  Numbers sum;
  constexpr int kSamples = 60;
  std::string error;
  for (int n = 0; n < kSamples; ++n) {
    if (!ReferencePlayer::Apply(BalanceRun::LevelOf(row, n), BalanceRun::OutfitOf(row, n), error)) return {};
    const PlayerStatus& status = PlayerStatus::GetInstance();
    sum.atk += status.physicalAtk;
    sum.def += status.physicalDef;
    sum.mdef += status.magicalDef;
    sum.hp += PlayerData::GetInstance().PlayerMaxHp();
    sum.evasion += status.evasionPt;
  }
  return {sum.atk / kSamples, sum.def / kSamples, sum.mdef / kSamples, sum.hp / kSamples, sum.evasion / kSamples};
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    // Takes the argument after the flag and moves i past it, so the loop does not read it as a
    // flag; null when the flag is the last argument.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    long long number = 0;
    if (flag == "--battles") {
      const char* text = value();
      if (text == nullptr || !ReadWhole(text, 1, 10000000, number)) return Usage("--battles takes 1 to 10000000");
      options.battles = static_cast<int>(number);
    } else if (flag == "--seed") {
      const char* text = value();
      if (text == nullptr || !ReadWhole(text, 0, 1LL << 62, number)) return Usage("--seed takes a whole number");
      options.seed = static_cast<unsigned long long>(number);
    } else if (flag == "--assets") {
      const char* text = value();
      if (text == nullptr) return Usage("--assets takes a folder");
      options.assets = text;
    } else if (flag == "--curve") {
      const char* text = value();
      if (text == nullptr) return Usage("--curve takes a file");
      options.curve = text;
    } else if (flag == "--dungeon") {
      const char* text = value();
      if (text == nullptr || !ReadWhole(text, 0, 1000000, number)) return Usage("--dungeon takes an id");
      options.dungeon = static_cast<int>(number);
    } else if (flag == "--check") {
      options.check = true;
    } else if (flag == "--actions") {
      options.actions = true;
    } else {
      return Usage(("unknown flag " + std::string(flag)).c_str());
    }
  }

  std::ifstream file(options.curve, std::ios::binary);
  if (!file) return Usage(("cannot read the curve " + options.curve).c_str());
  std::stringstream text;
  text << file.rdbuf();
  std::vector<std::string> errors;
  const LevelCurve curve = LevelCurve::Parse(text.str(), errors);
  // All errors of the curve are printed before giving up, so they can be mended in one go.
  for (const std::string& error : errors) std::fprintf(stderr, "%s:%s\n", options.curve.c_str(), error.c_str());
  if (!errors.empty()) return 2;

  // The game's error lines are gathered and shown once each at the end, with their counts.
  std::map<std::string, int> logged;
  // Installed before the world is built, so that errors logged while it is set up are counted too.
  // Messages below the error level are dropped. The text is copied because the view need not
  // outlive the call.
  engine::Log::SetSink([&logged](engine::Log::Level level, std::string_view message) {
    if (level == engine::Log::Level::Error) ++logged[std::string(message)];
  });
  BalanceWorld world(options.assets, options.seed);
  BalanceRun run;
  bool outside = false;
  // Keyed by the row's line in the curve file, which is how the purse walk finds a row's income.
  std::map<int, EconomyWalk::Income> income;

  std::printf("Battles per row: %d, seed %llu.\n\n", options.battles, options.seed);
  std::printf(
      "| dungeon | floor | kind | level | weapon / armour tier | attack | defence | magic def. | max HP | monsters "
      "(percent) | won | lost | HP left | turns | gold / battle | exp / battle | target |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const CurveRow& row : curve.Rows()) {
    if (options.dungeon != 0 && row.dungeon != options.dungeon) continue;
    BalanceRun::Tally tally;
    std::string error;
    if (!run.Run(row, options.battles, tally, error)) {
      std::fprintf(stderr, "%s:line %d: %s\n", options.curve.c_str(), row.line, error.c_str());
      return 2;
    }
    if (tally.stalled > 0) {
      std::fprintf(stderr, "%s:line %d: %d battles stalled (the policy found no way to finish them)\n",
                   options.curve.c_str(), row.line, tally.stalled);
      outside = true;
    }
    // Keeps the per-win figures from dividing by zero when every battle was lost. With 150 wins
    // and 300 gold the second figure is 2 gold a win.
    const double wins = tally.won > 0 ? tally.won : 1;
    income[row.line] = {tally.GoldPerBattle(), static_cast<double>(tally.gold) / wins, tally.ExpPerBattle(),
                        static_cast<double>(tally.exp) / wins};
    // The row's battles are finished by now, so dressing the player again cannot change their
    // tally.
    const Numbers numbers = NumbersOf(row);
    int low = 0, high = 0;
    std::string verdict = "-";
    if (Target(row.kind, low, high)) {
      const double percent = tally.WinRate() * 100;
      // Both ends count as ok: a floor won exactly 85 % of the time passes, one at 84.9 % is LOW.
      // The comparison with "ok" has to come before the range is appended to the text.
      verdict = percent < low ? "LOW" : percent > high ? "HIGH" : "ok";
      if (verdict != "ok") outside = true;
      verdict += " (" + std::to_string(low) + "-" + std::to_string(high) + " %)";
    }
    std::printf("| %d | %d | %s | %g | %s / %s | %.0f | %.0f | %.0f | %.0f | %s | %.1f %% | %.1f %% | %.0f %% | %.1f | %.1f | %.1f | %s |\n",
                row.dungeon, row.floor, LevelCurve::KindName(row.kind), row.level, Tier(row.weaponTier).c_str(),
                Tier(row.armourTier).c_str(), numbers.atk, numbers.def, numbers.mdef, numbers.hp,
                MonsterList(row).c_str(), tally.WinRate() * 100, tally.LossRate() * 100, tally.HpLeft() * 100, tally.Turns(),
                tally.GoldPerBattle(), tally.ExpPerBattle(), verdict.c_str());
    if (options.actions) {
      // Matched to tally.actions by position, so the order must follow that array, and a new
      // action there needs a name here.
      static const char* names[] = {"attack", "cast", "skill", "guard", "heal", "merge", "shuffle", "escape", "turn end",
                                    "monster"};
      std::printf("|   | actions a battle:");
      for (std::size_t i = 0; i < tally.actions.size(); ++i) {
        std::printf(" %s %.2f", names[i], tally.battles > 0 ? static_cast<double>(tally.actions[i]) / tally.battles : 0.0);
      }
      std::printf(" |\n");
    }
    // Shows each row as soon as it is done, even when the output goes to a file or a pipe.
    std::fflush(stdout);
  }

  // The walk needs the income of the whole curve, and a run limited to one dungeon has filled in
  // only that dungeon's rows.
  if (options.dungeon == 0) {
    EconomyWalk walk;
    std::vector<std::string> priceErrors;
    const auto lines = walk.Walk(curve, income, priceErrors);
    for (const std::string& error : priceErrors) std::fprintf(stderr, "%s\n", error.c_str());
    std::printf(
        "\nThe purse and level of a player who follows the curve (%d battles a floor, then the boss; only battle "
        "gold):\n\n",
        walk.battlesPerFloor);
    std::printf(
        "| dungeon | days | purse at its start | its first floor's gear, new | gear bought there | lowest purse "
        "after buying | battle gold won there | purse at its end | affordable | level after the boss | the curve's "
        "boss level |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& line : lines) {
      if (!line.Affordable()) outside = true;
      std::printf("| %d | %d-%d | %.0f | %.0f | %.0f | %.0f | %.0f | %.0f | %s | %.1f | %g |\n", line.dungeon,
                  line.firstDay, line.lastDay, line.purseAtStart, line.kitPrice, line.gearBought, line.lowestPurse,
                  line.battleGold, line.purseAtEnd, line.Affordable() ? "yes" : "NO", line.levelAtEnd,
                  line.bossLevel);
    }
  }
  // The sink holds a reference to logged, so it is taken out before the map is read and before
  // main ends.
  engine::Log::SetSink({});
  for (const auto& [message, count] : logged) std::fprintf(stderr, "logged %d x: %s\n", count, message.c_str());
  // Without --check the exit code is 0 even if rows missed their targets; the table still shows
  // them.
  return options.check && outside ? 1 : 0;
}
