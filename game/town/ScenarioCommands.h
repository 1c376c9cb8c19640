#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Entity_ScenarioData.h"

class ScenarioManager;

// What a command does to the chain of rows it runs in.
enum class ScenarioFlow {
  Continue,  // the next row (currentScenerioId) runs at once
  Wait,      // the chain stops until an event resumes the script
  Stop,      // the chain stops on an error
};

// The table of command keywords. The interpreter's own words, the inn and the other town services each
// register theirs at install time; a word that is not here is unknown to the game and to the checker.
class ScenarioCommands {
 public:
  using Row = Entity_ScenarioData::Param;
  using Handler = std::function<ScenarioFlow(ScenarioManager& manager, const Row& row, bool isElapseTime)>;

  // What a column of a row holds, for the content checker.
  enum class Arg {
    Any,          // not checked (notes)
    None,         // must be empty
    Text,         // the name of a text id
    OptionalText, // a text id name, or empty
    Label,        // a label of the script
    LabelOrNext,  // a label, or "_next" for the next row
    Condition,    // a condition expression
    Place,        // a town place name
    Int,          // a whole number
    DungeonId,    // the id of a dungeon of the dungeon table
    Name,         // a named value (any non-empty name)
    Picture,      // a picture resource path
    OptionalPicture,
    EquipIdList,  // a shop's list of equipment ids ("a,b;c,d"), or empty for the default stock
    ItemIdList,   // a shop's list of item ids, or empty for the default stock
    BattleTarget, // "<dungeon id>,<monster id>" of a dungeon and a monster of their tables
  };

  struct Command {
    Handler handler;
    Arg data = Arg::None;
    Arg data2 = Arg::None;
    Arg comment = Arg::Any;
  };

  // A later registration of the same word replaces the earlier one.
  static void Register(const std::string& word, Command command);
  static const Command* Find(std::string_view word);
  static std::vector<std::string> Words();  // sorted
};
