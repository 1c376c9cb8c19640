/*
 * Gives an item row its name and comments in the chosen language, its picture path, and its column
 * bindings.
 */
#include "game/data/Entity_ItemData.h"

#include "game/core/Const.h"
#include "game/data/TableText.h"

using P = Entity_ItemData::Param;

// The columns without a suffix hold the first language passed to Pick; only the second has an En
// suffix.
const std::string& P::Name() const { return TableText::Pick(ItemName, ItemNameEn); }
const std::string& P::Comment1() const { return TableText::Pick(ItemComment1, ItemComment1En); }
const std::string& P::Comment2() const { return TableText::Pick(ItemComment2, ItemComment2En); }
// ItemImage is relative to the item folder, which is put in front without adding a separator.
std::string P::ImagePath() const { return std::string(Const::Path::Item) + ItemImage; }

const std::vector<TableColumn<P>>& P::Columns() {
  // Created on the first call and reused, so the returned reference stays valid for callers.
  static const std::vector<TableColumn<P>> columns = {
      Col("ItemID", &P::ItemID),
      Col("ItemImage", &P::ItemImage),
      Col("ItemName", &P::ItemName),
      Col("ItemRare", &P::ItemRare),
      Col("ItemType", &P::ItemType),
      Col("ItemTarget", &P::ItemTarget),
      Col("ItemAtt", &P::ItemAtt),
      Col("EffectVolume", &P::EffectVolume),
      Col("ItemPrice", &P::ItemPrice),
      Col("EffectPath", &P::EffectPath),
      Col("ItemComment1", &P::ItemComment1),
      Col("ItemComment2", &P::ItemComment2),
      Col("ItemNameEn", &P::ItemNameEn),
      Col("ItemComment1En", &P::ItemComment1En),
      Col("ItemComment2En", &P::ItemComment2En),
  };
  return columns;
}
