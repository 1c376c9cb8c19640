/*
 * Gives a dungeon row its texts in one of two languages and binds its columns. Each text accessor
 * hands its Jp and En fields to TableText::Pick, so callers needn't know about the language, and a
 * new text needs both columns.
 */
#include "game/data/Entity_DungeonData.h"

#include "game/data/TableText.h"

using P = Entity_DungeonData::Param;

const std::string& P::Name() const { return TableText::Pick(NameJp, NameEn); }
const std::string& P::Desc() const { return TableText::Pick(DescJp, DescEn); }
const std::string& P::DescNoEvent() const { return TableText::Pick(DescNoEventJp, DescNoEventEn); }

const std::vector<TableColumn<P>>& P::Columns() {
  static const std::vector<TableColumn<P>> columns = {
      Col("Id", &P::Id),
      Col("Level", &P::Level),
      Col("NameJp", &P::NameJp),
      Col("NameEn", &P::NameEn),
      Col("DescJp", &P::DescJp),
      Col("DescEn", &P::DescEn),
      Col("MaxFloor", &P::MaxFloor),
      Col("DescNoEventJp", &P::DescNoEventJp),
      Col("DescNoEventEn", &P::DescNoEventEn),
      Col("IsUpStair", &P::IsUpStair),
  };
  return columns;
}
