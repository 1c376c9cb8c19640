/*
 * Checks the scenario script against the game's data and reports each problem with its file and
 * line, without running a command. CheckScript goes through the rows, tests each column against
 * the argument kind its command declares, and then looks for the labels the game itself needs.
 * CheckBossScenes takes the scene labels named by the dungeon events and has CheckScene follow
 * every way through them. All findings go into the caller's ContentReport and none stops the
 * check, so one run can show many problems.
 */
#include "game/town/ScenarioCheck.h"

#include <optional>
#include <string>

#include "engine/Resources.h"
#include "game/core/Const.h"
#include "game/core/ContentReport.h"
#include "game/core/Lib.h"
#include "game/core/StringData.h"
#include "game/core/ShopItemGrid.h"
#include "game/data/DungeonData.h"
#include "game/data/EquipData.h"
#include "game/data/ItemData.h"
#include "game/data/MonsterDataTable.h"
#include "game/data/DungeonEvent.h"
#include "game/data/ScenarioData.h"
#include "game/dungeon/DungeonScenarioManager.h"
#include "game/town/ParseCondition.h"
#include "game/town/ScenarioBattleCommands.h"
#include "game/town/ScenarioCommands.h"
#include "game/town/ScenarioManager.h"
#include "game/town/TownData.h"

namespace {

using Arg = ScenarioCommands::Arg;
using Row = Entity_ScenarioData::Param;

// The place of that name, or none (without the log of TownData::GetPlace).
std::optional<TownData::Place> FindPlace(std::string_view name) {
  // Walks the enum by number, so it relies on the places being contiguous from 0 with Viruz as the
  // last; a place added after Viruz would not be found.
  for (int i = 0; i <= static_cast<int>(TownData::Place::Viruz); ++i) {
    const auto place = static_cast<TownData::Place>(i);
    if (TownData::PlaceName(place) == name) return place;
  }
  return std::nullopt;
}

// Tests the columns of single script rows. It holds references only, so script and report must
// outlive it.
class RowCheck {
 public:
  RowCheck(const ScenarioData& script, ContentReport& report) : script_(script), report_(report) {}

  void Add(int row, const std::string& message) {
    // Callers pass the index of a row; the report gets the line in the file.
    report_.Add(script_.FileName(), script_.RowLine(static_cast<std::size_t>(row)), message);
  }

  // Tests one column value against the kind its command declares. The switch has no default, so a
  // new Arg kind without a case here would be accepted silently.
  void Column(int row, const Row& data, const char* column, const std::string& value, Arg arg) {
    const std::string where = data.Command + " " + column + ": ";
    switch (arg) {
      case Arg::Any:
        return;
      case Arg::None:
        if (!value.empty()) Add(row, where + "is not read by this command (\"" + value + "\")");
        return;
      case Arg::Text:
      // The two text kinds differ only when the column is empty; a given id must exist for both.
      case Arg::OptionalText:
        if (value.empty()) {
          if (arg == Arg::Text) Add(row, where + "needs a text id name");
        } else if (!StringData::FindStr(value)) {
          Add(row, where + "text id " + value + " does not exist");
        }
        return;
      case Arg::Label:
      case Arg::LabelOrNext:
        if (value.empty()) {
          Add(row, where + (arg == Arg::Label ? "needs a label" : "needs a label or _next"));
        } else if (value == ScenarioManager::JumpNextLabel) {
          if (arg == Arg::Label) Add(row, where + "_next cannot stand here; name a label");
        } else if (!script_.FindLabel(value)) {
          Add(row, where + "label " + value + " is not defined");
        }
        return;
      case Arg::Condition:
        if (const auto problem = ParseCondition::Check(value)) Add(row, where + *problem + " (\"" + value + "\")");
        return;
      case Arg::Place: {
        const auto place = FindPlace(value);
        if (!place) {
          // FindPlace also knows Dungeon, which is a valid name but no place a script can send the
          // player to, so it gets its own message.
          Add(row, where + "unknown place \"" + value + "\"");
        } else if (*place == TownData::Place::Dungeon) {
          Add(row, where + "Dungeon is no town place; the dungeon list enters dungeons");
        }
        return;
      }
      case Arg::Int:
        if (!Lib::TryStringToInt(value)) Add(row, where + "\"" + value + "\" is not a whole number");
        return;
      case Arg::DungeonId: {
        const auto id = Lib::TryStringToInt(value);
        if (!id) {
          Add(row, where + "\"" + value + "\" is not a dungeon id");
        } else if (!DungeonData::GetInstance().Exists(*id)) {
          Add(row, where + "dungeon " + value + " does not exist");
        }
        return;
      }
      case Arg::Name:
        if (value.empty()) Add(row, where + "needs a value name");
        return;
      case Arg::BattleTarget: {
        const auto target = ScenarioBattleCommands::ParseTarget(value);
        if (!target) {
          Add(row, where + "\"" + value + "\" is not <dungeon id>,<monster id>");
          return;
        }
        // Dungeon and monster are tested separately, so a pair with both ids wrong gives two
        // messages.
        if (!DungeonData::GetInstance().Exists(target->dungeonId)) {
          Add(row, where + "dungeon " + std::to_string(target->dungeonId) + " does not exist");
        }
        if (target->monsterId < 0 || !MonsterDataTable::GetInstance().Exists(target->monsterId)) {
          Add(row, where + "monster " + std::to_string(target->monsterId) + " does not exist");
        }
        return;
      }
      case Arg::EquipIdList:
      case Arg::ItemIdList: {
        // An empty list is the shop's default stock; otherwise every id must name a record.
        if (value.empty()) return;
        const ShopItemGrid grid = ShopItemGrid::Parse(value);
        for (int page = 0; page < grid.GroupMax(); ++page) {
          for (int i = 0; i < grid.Width(); ++i) {
            const int id = grid.GetItemId(page, i);
            // An empty cell of the grid is a gap in the shop page, not an item.
            if (id == ShopItemGrid::None) continue;
            const bool exists = arg == Arg::EquipIdList ? EquipData::GetInstance().GetItemData(id) != nullptr
                                                        : ItemData::GetInstance().IsExistItemId(id);
            if (!exists) {
              // Pages are counted from 0 in the grid and from 1 in the message.
              Add(row, where + (arg == Arg::EquipIdList ? "equipment " : "item ") + std::to_string(id) +
                           " does not exist (page " + std::to_string(page + 1) + ")");
            }
          }
        }
        return;
      }
      case Arg::Picture:
      case Arg::OptionalPicture:
        if (value.empty()) {
          if (arg == Arg::Picture) Add(row, where + "needs a picture path");
        } else if (!engine::Resources::IsSafePath(value)) {
          Add(row, where + "picture path \"" + value + "\" is refused (absolute, .. or a backslash)");
        } else if (!engine::Resources::Resolve(value, {".png"})) {
          Add(row, where + "picture " + value + " does not exist");
        }
        return;
    }
  }

 private:
  const ScenarioData& script_;
  ContentReport& report_;
};

// The labels the game stores or jumps to by itself; some only once the command that leads there exists.
struct FixedLabel {
  const char* label;
  // With nullptr the label is always required; otherwise only while a command of this name is
  // registered.
  const char* onlyWithCommand;
};

constexpr FixedLabel kFixedLabels[] = {
    {Const::Scenario::OPENING, nullptr},
    {ScenarioManager::SCENARIO_ID_TIMEOVER, nullptr},
    {ScenarioManager::SCENARIO_ID_BAD_STATUS_RETURN, nullptr},
    {ScenarioManager::SCENARIO_ID_DEAD_RETURN, nullptr},
    {ScenarioManager::SCENARIO_ID_ENDING_START, "start_ending"},
    {ScenarioManager::SCENARIO_ID_REWARD_EVENT, "jump_meet"},
};

// The service words of the language whose services come later (talks, quests, crafting, tournaments, the
// battle tutorial, body changes, the reward scene): named apart, so a script that uses one early says so.
bool IsLaterService(std::string_view word) {
  // The list only picks the wording of the message. CheckScript asks after the command lookup has
  // failed, so a word stops mattering here once its command is registered.
  static constexpr const char* kLater[] = {"bar_talk",       "bar_quest",        "check_quest",     "quest_get",
                                           "clear_quest",    "item_craft",       "equip_craft",     "material_craft",
                                           "tournament_start", "battle_tutorial", "change_chara",
                                           "reward_watch_ads", "reward_cancel"};
  for (const char* later : kLater) {
    if (word == later) return true;
  }
  return false;
}

}  // namespace

void ScenarioCheck::Check(ContentReport& report) {
  const ScenarioData& script = ScenarioData::GetInstance();
  // The two checks overlap on purpose: rows of boss scenes are also tested column by column here,
  // while the second pass asks whether a dungeon can run them.
  CheckScript(script, report);
  const DungeonEvent& events = DungeonEvent::GetInstance();
  CheckBossScenes(script, events.RowsForCheck(), events.FileName(), events.RowLines(), report);
}

void ScenarioCheck::CheckBossScenes(const ScenarioData& script, const std::vector<Entity_DungeonEvent::Param>& events,
                                    const std::string& eventFile, const std::vector<int>& lines,
                                    ContentReport& report) {
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto& event = events[i];
    const int line = i < lines.size() ? lines[i] : 0;
    for (const auto& [column, label] : {std::pair<const char*, const std::string&>{"BossScenarioLabelStart", event.BossScenarioLabelStart},
                                        std::pair<const char*, const std::string&>{"BossScenarioLabelEnd", event.BossScenarioLabelEnd}}) {
      // An event without a scene leaves the column empty, which is no mistake.
      if (label.empty()) continue;
      const auto start = script.FindLabel(label);
      if (!start) {
        report.Add(eventFile, line, std::string(column) + ": scene label " + label + " is not defined in " + script.FileName());
        continue;
      }
      // The scene is walked afresh for each event column that names it, with its own record of
      // visited rows.
      CheckScene(script, label, *start, report);
    }
  }
}

void ScenarioCheck::CheckScene(const ScenarioData& script, const std::string& label, int start, ContentReport& report) {
  // Every row the scene can reach, following its jumps and choices: each must be a word a dungeon scene
  // knows, and every way must come to end_talk (a choice of _next goes on after its selection).
  struct Step {
    int row;
    // True after a choice of _next, until the walk passes its selection or a next row, or goes to
    // a label.
    bool nextChosen;
  };
  std::vector<Step> open{{start, false}};
  // Two entries per row, one for each value of nextChosen, because the same selection row ends one
  // way and lets the other go on. Row 7 uses entries 14 and 15.
  std::vector<bool> seen(static_cast<std::size_t>(script.Max()) * 2, false);
  const auto at = [&](std::string_view target, bool nextChosen, int row) -> std::optional<Step> {
    // Going on to the next row keeps the pending choice, whereas reaching a label drops it.
    if (target == "_next") return Step{row + 1, nextChosen};
    if (const auto found = script.FindLabel(target)) return Step{*found, false};
    return std::nullopt;  // an undefined label is reported with the row itself
  };
  while (!open.empty()) {
    const Step step = open.back();
    open.pop_back();
    if (step.row >= script.Max()) {
      // The walk started at a label found in the script, so there is at least one row and Max() -
      // 1 is a valid index.
      report.Add(script.FileName(), script.RowLine(static_cast<std::size_t>(script.Max() - 1)),
                 "the scene " + label + " runs past the last row without end_talk");
      continue;
    }
    const std::size_t key = static_cast<std::size_t>(step.row) * 2 + (step.nextChosen ? 1 : 0);
    // Without this a scene that jumps back to an earlier row would keep the walk going forever.
    if (seen[key]) continue;
    seen[key] = true;
    const Row& row = *script.Row(step.row);
    const std::string& c = row.Command;
    if (!DungeonScenarioManager::IsSceneCommand(c)) {
      report.Add(script.FileName(), script.RowLine(static_cast<std::size_t>(step.row)),
                 "the dungeon scene " + label + " cannot run " + c + " (a scene knows text, next, choices, jump, if, value, dice, minus_gold, bgm, chara and end_talk)");
      // The way ends at a row the scene cannot run, so the rows behind it are not blamed through
      // this path.
      continue;
    }
    if (c == "end_talk") continue;
    const auto push = [&](std::optional<Step> next) {
      if (next) open.push_back(*next);
    };
    // A jump has one way on. If its label is undefined nothing is pushed, and the walk simply ends
    // there.
    if (c == "jump") {
      push(at(row.Data2, step.nextChosen, step.row));
    } else if (c == "selection") {
      if (step.nextChosen) push(Step{step.row + 1, false});
    } else if (c == "next") {
      push(Step{step.row + 1, false});
    } else if (c.rfind("select", 0) == 0) {
      if (row.Data2 == "_next") {
        // One step is enough here: it passes the remaining choices too and carries the flag to the
        // selection.
        push(Step{step.row + 1, true});
      } else {
        // Both ways are followed: the label of this choice, and the next row, where further
        // choices or the selection stand.
        push(at(row.Data2, step.nextChosen, step.row));
        push(Step{step.row + 1, step.nextChosen});
      }
    } else if (c == "if" || c == "minus_gold") {
      // The outcome depends on the player's state, so both the label and the next row are taken as
      // reachable.
      push(at(row.Data2, step.nextChosen, step.row));
      push(Step{step.row + 1, step.nextChosen});
    } else {
      push(Step{step.row + 1, step.nextChosen});
    }
  }
}

void ScenarioCheck::CheckScript(const ScenarioData& script, ContentReport& report) {
  RowCheck check(script, report);
  bool opensEnd = false;
  for (int i = 0; i < script.Max(); ++i) {
    const Row& row = *script.Row(i);
    // Rows without a command have no columns to test.
    if (row.Command.empty()) continue;
    const ScenarioCommands::Command* command = ScenarioCommands::Find(row.Command);
    if (command == nullptr) {
      // The row is reported in both cases; with no declared kinds to test against, its columns are
      // skipped.
      check.Add(i, IsLaterService(row.Command)
                       ? "command " + row.Command + " starts a town service the game does not have yet"
                       : "unknown command " + row.Command);
      continue;
    }
    check.Column(i, row, "Data", row.Data, command->data);
    check.Column(i, row, "Data2", row.Data2, command->data2);
    check.Column(i, row, "Comment", row.Comment, command->comment);
    // Looks for at least one row that sets the phase to a whole number other than 0. The first
    // conversion guards the second, whose result is dereferenced. Whether the row can be reached
    // is not tested.
    if (row.Command == "value" && row.Data == Const::Scenario::Value::ScenarioPhase && Lib::TryStringToInt(row.Data2) &&
        *Lib::TryStringToInt(row.Data2) != 0) {
      opensEnd = true;
    }
  }
  // Both rows are named, the later one as the place of the message and the first one in its text,
  // because jumps go to the first.
  for (const auto& duplicate : script.DuplicateLabels()) {
    check.Add(duplicate.row, "label " + duplicate.label + " is defined twice (first on line " +
                                 std::to_string(script.RowLine(static_cast<std::size_t>(duplicate.firstRow))) +
                                 "; that one is used)");
  }
  const auto missing = [&](const std::string& label, const std::string& why) {
    if (!script.FindLabel(label)) report.Add(script.FileName(), 0, "label " + label + " is missing (" + why + ")");
  };
  for (const auto& place : TownData::table()) {
    // Every place in the town table needs a label of its own name, as its menu is a scene of the
    // script.
    missing(std::string(TownData::PlaceName(place.place)), "the menu of a town place");
  }
  for (const auto& fixed : kFixedLabels) {
    if (fixed.onlyWithCommand != nullptr && !ScenarioCommands::Find(fixed.onlyWithCommand)) continue;
    missing(fixed.label, "the game goes there by itself");
  }
  // An empty script is left to the missing-label messages above.
  if (script.Max() > 0 && !opensEnd) {
    report.Add(script.FileName(), 0,
               std::string("no row sets ") + Const::Scenario::Value::ScenarioPhase +
                   " to a value other than 0, so the opening never ends");
  }
}
