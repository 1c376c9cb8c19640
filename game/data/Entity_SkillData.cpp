/*
 * Gives a skill row its column list and its texts in the right language. Each text getter passes
 * the Japanese and the English field to TableText::Pick and returns the result by reference, so it
 * may point into the row and should not be kept longer than the row.
 */
#include "game/data/Entity_SkillData.h"

#include "game/data/TableText.h"

using P = Entity_SkillData::Param;

const std::string& P::Name() const { return TableText::Pick(NameJp, NameEn); }
const std::string& P::Desc() const { return TableText::Pick(DescJp, DescEn); }
const std::string& P::DescShort() const { return TableText::Pick(DescShortJp, DescShortEn); }
const std::string& P::DescShort2() const { return TableText::Pick(DescShort2Jp, DescShort2En); }

// Built on the first call; later calls return the same vector.
const std::vector<TableColumn<P>>& P::Columns() {
  static const std::vector<TableColumn<P>> columns = {
      Col("Id", &P::Id),
      Col("NameJp", &P::NameJp),
      Col("NameEn", &P::NameEn),
      Col("DescJp", &P::DescJp),
      Col("DescEn", &P::DescEn),
      Col("DescShortJp", &P::DescShortJp),
      Col("DescShortEn", &P::DescShortEn),
      Col("targetType", &P::targetType),
      Col("skillType", &P::skillType),
      Col("SkillUpRate", &P::SkillUpRate),
      Col("addSkillType", &P::addSkillType),
      Col("AddSkillTypeRate", &P::AddSkillTypeRate),
      Col("WeaponId", &P::WeaponId),
      Col("EffectPath", &P::EffectPath),
      Col("DescShort2Jp", &P::DescShort2Jp),
      Col("DescShort2En", &P::DescShort2En),
  };
  return columns;
}
