/*
 * Holds the one hook table that subsystems fill and the dungeon calls, and names random events for
 * text output.
 */
#include "game/dungeon/DungeonLinks.h"

#include <array>

DungeonLinks& DungeonLinks::Get() {
  static DungeonLinks links;
  return links;
}

std::string_view DungeonLinks::EventName(EventType type) {
  static constexpr std::array<std::string_view, 24> kNames{
      "None", "Monster", "RockFall", "Damage", "Merchant", "Heal", "PowerUp", "Switch",
      "Shining", "DevilStatue", "GodStatue", "Chase", "Ganeshaya", "Treasure", "Max", "Heal2",
      "PowerUpBuyLuxury", "PowerUpBuyCheep", "TreasureEx", "TreasureLocked", "TreasureUnlocked", "Rope",
      "TreasureRare", "GaneshayaSelect"};
  // A negative value wraps to a huge index, so it fails the bound check and gives an empty name.
  const auto i = static_cast<std::size_t>(type);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}
