#pragma once
#include <string>
#include <vector>

#include "game/data/TableReader.h"

// Table MaterialData: one crafting material kind.
struct Entity_MaterialData {
  struct Param {
    int Id = 0;
    std::string ImagePath;
    std::string NameJp;
    std::string NameEn;
    int Price = 0;  // of one piece, also the unit of a recipe's price
    std::string DescJp;
    std::string DescEn;

    const std::string& Name() const;
    const std::string& Desc() const;
    std::string Path() const;

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
