/*
 * Keeps the single shared set of hooks, built empty on first use.
 */
#include "game/town/ServiceLinks.h"

ServiceLinks& ServiceLinks::Get() {
  static ServiceLinks links;
  return links;
}
