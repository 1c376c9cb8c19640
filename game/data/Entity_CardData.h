/*
 * Describes a row of the card table, with text in paired columns, plain and En. A new column needs
 * both a field here and an entry in Columns().
 */
#pragma once
#include <string>
#include <vector>

#include "game/data/TableReader.h"

// Table CardData: one battle card kind.
struct Entity_CardData {
  struct Param {
    int CardID = 0;
    std::string CardImage;
    int CardLevel = 0;   // 1..5
    int CardEffect = 0;  // CardStatus.Effect: 0 none, 1 slash, 2 spell, 3 skill
    float CardPower = 0.0f;
    float EffectDeffence = 0.0f;
    int AttackCount = 0;
    std::string CardComment, CardName, CardDesc;
    std::string CardCommentEn, CardNameEn, CardDescEn;
    // Its column is the one marked optional.
    bool isSpecial = false;

    const std::string& Name() const;

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
