/*
 * Maps the card table's column names to the fields of a row and picks the card name from its two
 * language columns. The column list is built on the first Columns() call and shared by later ones.
 */
#include "game/data/Entity_CardData.h"

#include "game/data/TableText.h"

using P = Entity_CardData::Param;

// Returns a reference, not a copy, so changing or dropping the row can affect a name still held.
const std::string& P::Name() const { return TableText::Pick(CardName, CardNameEn); }

const std::vector<TableColumn<P>>& P::Columns() {
  static const std::vector<TableColumn<P>> columns = {
      Col("CardID", &P::CardID),
      Col("CardImage", &P::CardImage),
      Col("CardLevel", &P::CardLevel),
      Col("CardEffect", &P::CardEffect),
      Col("CardPower", &P::CardPower),
      Col("EffectDeffence", &P::EffectDeffence),
      Col("AttackCount", &P::AttackCount),
      Col("CardComment", &P::CardComment),
      Col("CardName", &P::CardName),
      Col("CardDesc", &P::CardDesc),
      Col("CardCommentEn", &P::CardCommentEn),
      Col("CardNameEn", &P::CardNameEn),
      Col("CardDescEn", &P::CardDescEn),
      Col("isSpecial", &P::isSpecial, ColumnNeed::Optional),
  };
  return columns;
}
