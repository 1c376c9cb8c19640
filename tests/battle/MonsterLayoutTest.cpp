#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/battle/MonsterLayout.h"

namespace {

using Size = MonsterLayout::PixelSize;

// The shipped stand-in pictures of the three monster sizes.
const Size kSizes[] = {{76, 76}, {116, 116}, {200, 200}};
const char* kNames[] = {"S", "M", "L"};

// Every mix of one to three monsters of the three sizes: each monster's cell (its picture, turn marks and
// HP bar) lies whole on the 720-wide screen, no two cells overlap, the marks have their width, and every
// picture is drawn by one common factor of its natural size (three times the picture, no taller than the
// panel), which is 1 whenever the natural sizes fit.
TEST(MonsterLayoutTest, EveryMixOfSizesStaysWholeOnTheScreen) {
  std::vector<std::vector<int>> mixes;
  for (int a = 0; a < 3; ++a) {
    mixes.push_back({a});
    for (int b = 0; b < 3; ++b) {
      mixes.push_back({a, b});
      for (int c = 0; c < 3; ++c) mixes.push_back({a, b, c});
    }
  }
  for (const auto& mix : mixes) {
    std::string name;
    std::vector<Size> pictures;
    float natural = 0;
    for (int size : mix) {
      name += kNames[size];
      pictures.push_back(kSizes[size]);
      natural += std::max(std::min(kSizes[size].width * 3, 444.0f), 220.0f);
    }
    const auto places = MonsterLayout::Arrange(pictures);
    ASSERT_EQ(places.size(), mix.size()) << name;
    float factor = -1;
    for (std::size_t i = 0; i < places.size(); ++i) {
      const auto& p = places[i];
      SCOPED_TRACE(name + " monster " + std::to_string(i));
      EXPECT_GE(p.centre - p.cellWidth / 2, -360.0f + MonsterLayout::Margin - 0.01f);
      EXPECT_LE(p.centre + p.cellWidth / 2, 360.0f - MonsterLayout::Margin + 0.01f);
      EXPECT_GE(p.cellWidth, MonsterLayout::MinCellWidth - 0.01f);
      EXPECT_LE(p.width, p.cellWidth + 0.01f);
      EXPECT_LE(p.height, MonsterLayout::MaxHeight + 0.01f);
      if (i > 0) {
        const auto& left = places[i - 1];
        EXPECT_NEAR(left.centre + left.cellWidth / 2, p.centre - p.cellWidth / 2, 0.01f) << "edge to edge";
      }
      const float drawn = p.width / std::min(kSizes[mix[i]].width * 3, 444.0f);
      if (factor < 0) factor = drawn;
      EXPECT_NEAR(drawn, factor, 0.001f) << "one factor for all";
      EXPECT_FLOAT_EQ(p.width, p.height) << "square pictures stay square";
    }
    EXPECT_LE(factor, 1.0f) << name;
    if (natural <= 720 - 2 * MonsterLayout::Margin) {
      EXPECT_FLOAT_EQ(factor, 1.0f) << name << " fits as drawn";
    }
    const float middle = (places.front().centre - places.front().cellWidth / 2 + places.back().centre +
                          places.back().cellWidth / 2) / 2;
    EXPECT_NEAR(middle, 0.0f, 0.01f) << name << " centred as a group";
  }
}

TEST(MonsterLayoutTest, ExamplesAndOddPictures) {
  // Three small monsters stand at their natural 228 units, centre to centre.
  const auto small = MonsterLayout::Arrange({{76, 76}, {76, 76}, {76, 76}});
  EXPECT_FLOAT_EQ(small[0].width, 228);
  EXPECT_FLOAT_EQ(small[0].centre, -228);
  EXPECT_FLOAT_EQ(small[2].centre, 228);
  // Three large ones (444 each after the height cap) share the 704 units left by the margins.
  const auto large = MonsterLayout::Arrange({{200, 200}, {200, 200}, {200, 200}});
  EXPECT_NEAR(large[1].width, 704.0f / 3, 0.01f);
  // A tall narrow picture is held to the panel's height, its width with it; a picture of no size still
  // gets a cell.
  const auto odd = MonsterLayout::Arrange({{40, 300}, {0, 0}});
  EXPECT_FLOAT_EQ(odd[0].height, 444);
  EXPECT_NEAR(odd[0].width, 120.0f * 444 / 900, 0.01f);
  EXPECT_FLOAT_EQ(odd[1].cellWidth, MonsterLayout::MinCellWidth);
  EXPECT_TRUE(MonsterLayout::Arrange({}).empty());
}

}  // namespace
