/*
 * Walks the item table and reports rows whose type, target or effect volume do not fit together,
 * each with its file and row. A type or target out of range ends the checks for that row, because
 * the pairing rules in the switch need both to be valid. Rows are reported, not changed.
 */
#include "game/items/ItemCheck.h"

#include <string>

#include "game/core/ContentReport.h"
#include "game/data/ItemData.h"

void ItemCheck::Check(ContentReport& report) {
  using Item = Entity_ItemData::Param;
  using E = Item::EffectType;
  using T = Item::TargetType;
  ItemData& table = ItemData::GetInstance();
  const auto& rows = table.ListItem();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Item& item = rows[i];
    const auto add = [&](const std::string& problem) {
      report.Add(table.FileName(), table.RowLine(i), "item " + std::to_string(item.ItemID) + ": " + problem);
    };
    if (item.ItemType < 1 || item.ItemType > 20) {
      add("ItemType " + std::to_string(item.ItemType) + " is not an effect (1 to 20)");
      continue;
    }
    if (item.ItemTarget < 0 || item.ItemTarget > 3) {
      add("ItemTarget " + std::to_string(item.ItemTarget) + " is not a target (0 to 3)");
      continue;
    }
    switch (item.Type()) {
      case E::Healing:
      case E::RecoverStamina:
        if (item.EffectVolume <= 0) add("a heal needs an EffectVolume above 0");
        // The two heals share the target rule below, so a heal with volume 0 and a wrong target
        // gives two reports.
        [[fallthrough]];
      case E::Antidote:
      case E::RecoverStone:
      case E::CurseCancelation:
      case E::GrowthPointUp:
        if (item.Target() != T::Player) add("this effect works only with ItemTarget 1 (the player)");
        break;
      case E::Damage:
      case E::Escape:
      case E::Blinding:
        if (item.Target() == T::Player) add("an item for the monsters cannot have ItemTarget 1 (the player)");
        break;
      // Other types from 1 to 20 pass with any target from 0 to 3.
      default:
        break;
    }
  }
}
