/*
 * Holds the one shared set of hooks, built at first use.
 */
#include "game/battle/BattleLinks.h"

BattleLinks& BattleLinks::Get() {
  static BattleLinks links;
  return links;
}
