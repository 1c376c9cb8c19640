#pragma once
#include <cstdint>
#include <filesystem>

// What a balance run needs around the battle rules: a throw-away data folder for the store, the tables of
// an asset folder, the story mode, English names, a seeded random source and the equipment linked into
// the player's numbers. Constructed once per program (the tool, the benchmark); the folder is removed
// when it ends.
class BalanceWorld {
 public:
  BalanceWorld(const std::filesystem::path& assets, std::uint64_t seed);
  ~BalanceWorld();
  BalanceWorld(const BalanceWorld&) = delete;
  BalanceWorld& operator=(const BalanceWorld&) = delete;

  // The source's own asset folder.
  static std::filesystem::path DefaultAssets();

 private:
  std::filesystem::path dataDir_;
};
