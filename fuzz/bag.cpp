// The saved item bag: the input's first line is the bag as the save store holds it, the second its
// backup, loaded as a chosen play mode does. What is read holds only known items, at most twenty, and
// saves back as itself; a restore of the backup keeps the same promises; using each entry on a fresh
// player in town ends.
#include <algorithm>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/core/PlayerData.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/data/ItemData.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemUse.h"

namespace {

void CheckBag(ItemManager& bag) {
  FUZZ_CHECK(static_cast<int>(bag.ListItem().size()) <= bag.MaxItemCount(), "the bag holds more than it can");
  for (int id : bag.ListItem()) FUZZ_CHECK(ItemData::GetInstance().IsExistItemId(id), "the bag holds an unknown item");
  const std::string saved = *PrefsStore::GetString(SettingData::GetKey(ItemManager::KEY_ITEM_DATALIST));
  const auto list = bag.ListItem();
  bag.Load();
  FUZZ_CHECK(bag.ListItem() == list, "the saved bag reads back different");
  bag.Save(false);
  FUZZ_CHECK(*PrefsStore::GetString(SettingData::GetKey(ItemManager::KEY_ITEM_DATALIST)) == saved,
             "the saved bag saves back different");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest = fuzz::AsText(data, size);
  const std::string_view list = fuzz::FirstLine(rest, rest);
  const std::string_view backup = fuzz::FirstLine(rest, rest);
  const std::string key = SettingData::GetKey(ItemManager::KEY_ITEM_DATALIST);
  PrefsStore::SetString(key, list);
  PrefsStore::SetString(key + ItemManager::BACKUP_SUFFIX, backup);

  ItemManager& bag = ItemManager::GetInstance();
  bag.Load();
  bag.Save(false);
  CheckBag(bag);

  PlayerData::ResetInstance();
  PlayerData& player = PlayerData::GetInstance();
  for (int id : bag.ListItem()) ItemUse::Use(*ItemData::GetInstance().GetItemData(id), {}, player);
  bag.GetCountItem(ItemManager::ID_LIFE_ORB);
  bag.IsHaveItemProtectCurseDead();

  bag.Restore();
  bag.Save(false);
  CheckBag(bag);
  return 0;
}
