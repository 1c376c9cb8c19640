/*
 * Sets up the global state a balance run reads and deletes its data folder at the end. The data
 * folder is set before the store is reopened, and the asset roots before the cache is cleared.
 */
#include "tools/balance/BalanceWorld.h"

#include <unistd.h>

#include <memory>
#include <string>
#include <system_error>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/core/StringData.h"
#include "game/equipment/EquipmentSetup.h"

BalanceWorld::BalanceWorld(const std::filesystem::path& assets, std::uint64_t seed) {
  engine::Log::SetQuiet(true);
  // The process id keeps runs going on at the same time out of each other's folders.
  dataDir_ = std::filesystem::temp_directory_path() / ("morvantis-balance-" + std::to_string(getpid()));
  std::filesystem::create_directories(dataDir_);
  engine::Platform::SetDataDir(dataDir_);
  engine::Resources::SetRoots({assets});
  engine::Resources::ClearCache();
  PrefsStore::Reopen();
  SettingData::SetPlayMode(SettingData::Mode::Story);
  StringData::SetLanguage(StringData::Lang::English);
  engine::Random::Install(std::make_unique<engine::SeededRandom>(seed));
  EquipmentSetup::LinkPlayer();
}

BalanceWorld::~BalanceWorld() {
  // The error_code overload reports a failed removal instead of throwing, which would end the
  // program from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

std::filesystem::path BalanceWorld::DefaultAssets() { return MORVANTIS_BALANCE_ASSETS; }
