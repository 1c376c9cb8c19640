#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "Str.h"
#include "game/data/Entity_DungeonData.h"
#include "game/presentation/SoundManager.h"

class PlayerData;

// The rules of walking a dungeon that need no screen: the dungeon's name line, the fork hints, the rest
// roll, what a spring does, and the area picture's resource path.
class ExplorationRules {
 public:
  enum class Hint { None, Hatena, Check };  // no picture, "way not seen yet", "way just come from"

  // A way of a fork (its area index, -1 for none) seen from the fork.
  static Hint BranchHint(int wayIndex, bool isMapped, int oldAreaIndex);

  // "<name> B<floor + 1>F"; without the "B" when the dungeon climbs; the name alone in the battle
  // tutorial's dungeon.
  static std::string DungeonName(const Entity_DungeonData::Param& dungeon, int floor);
  // "<name> <round>" for rounds 0 to 4; none for another value.
  static std::optional<std::string> DungeonNameInTournament(const Entity_DungeonData::Param& dungeon, int round);
  static bool IsTournamentDungeon(int dungeonId);

  // One roll of the rest: true (the rest succeeds) on a draw below the percentage.
  static bool RollRest(float percentRestSuccess);

  // What drinking from a spring of that type did: the message and the sound. A type the game does not
  // know does nothing (no message, no sound).
  struct Spring {
    std::optional<Str> message;
    SoundManager::SE se = SoundManager::SE::Max;
  };
  static Spring DrinkSpring(PlayerData& player, int springType);

  // "Images/Stage/<folder>/<folder>_<picture>"; none (logged) when the folder or picture name from the
  // table holds anything but letters, digits, '_' and '-', so a table text cannot steer the path.
  static std::optional<std::string> AreaPicturePath(std::string_view folder, std::string_view picture);
};
