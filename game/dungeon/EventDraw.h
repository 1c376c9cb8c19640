#pragma once
#include "game/data/Entity_DungeonEvent.h"
#include "game/dungeon/DungeonLinks.h"

// Which random event a corridor brings: the floor's weights, the conditions that take a kind out of the
// draw, and the weighted pick over the kinds Monster to Treasure. Plain numbers in and out, so a test or
// the balance tool can call it with a scripted random source.
class EventDraw {
 public:
  using Type = DungeonLinks::EventType;

  // The weights of the choosable kinds, in percent of a draw in [0, 100).
  struct Weights {
    int monster = 25;
    int merchant = 5;
    int heal = 5;
    int powerUp = 5;
    int shining = 5;
    int devil = 5;
    int god = 5;
    int chase = 0;
    int ganesha = 0;
    int treasure = 5;
  };
  static Weights FromRow(const Entity_DungeonEvent::Param& row);

  // The priest comes only to a player who could pay for something: gold of at least level x 5.
  static bool IsInnValidate(int gold, int playerLv);
  // What a kind adds to the running sum of the draw. The priest needs IsInnValidate, the pharmacist
  // stays away at level 99, the kinds the game never draws give 0 and any kind past them 100 (so the
  // walk always ends there).
  static int GetPercent(Type type, const Weights& weights, int gold, int playerLv);
  // The kind for a draw r in [0, 100): the first kind, Monster to Max in value order, whose running sum
  // exceeds r; reaching Max means no event.
  static Type Pick(int r, const Weights& weights, int gold, int playerLv);
  // One draw of the random source.
  static Type Draw(const Weights& weights, int gold, int playerLv);
};
