#pragma once

// The service words that open the town's shop, blacksmith and storage windows, the random shop with its
// sale, and the storage's extra page.
class ShopCommands {
 public:
  static void Install();

  // The random shop's stock: ten pieces of rarity 1 to 7.
  static constexpr int RandomShopMinRare = 1;
  static constexpr int RandomShopMaxRare = 7;
  static constexpr int RandomShopCount = 10;
};
