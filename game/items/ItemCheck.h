#pragma once

class ContentReport;

// The items' part of the content checker: every row's effect type and target are known, and the target
// suits the effect (a heal or cure acts only on the player; an item for the monsters is never aimed at
// the player), so no item in the table is one whose use silently does nothing.
class ItemCheck {
 public:
  static void Check(ContentReport& report);
};
