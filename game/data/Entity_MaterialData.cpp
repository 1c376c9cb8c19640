/*
 * Gives a crafting material its name and description in the chosen language, its picture path and
 * its column bindings.
 */
#include "game/data/Entity_MaterialData.h"

#include "game/core/Const.h"
#include "game/data/TableText.h"

using P = Entity_MaterialData::Param;

const std::string& P::Name() const { return TableText::Pick(NameJp, NameEn); }
const std::string& P::Desc() const { return TableText::Pick(DescJp, DescEn); }
// The folder constant is joined directly with ImagePath, so any separator has to be part of one of
// them.
std::string P::Path() const { return std::string(Const::Path::Material) + ImagePath; }

const std::vector<TableColumn<P>>& P::Columns() {
  static const std::vector<TableColumn<P>> columns = {
      Col("Id", &P::Id),         Col("ImagePath", &P::ImagePath), Col("NameJp", &P::NameJp),
      Col("NameEn", &P::NameEn), Col("Price", &P::Price),         Col("DescJp", &P::DescJp),
      Col("DescEn", &P::DescEn),
  };
  return columns;
}
