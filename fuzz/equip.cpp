// The saved equipment: the input's lines are the slot list, the bag and the storage as the save store
// holds them, loaded as a chosen play mode does. What is read must save back as itself (pieces without a
// record word for word), and the totals and the equip plans over what was read must hold up.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/core/PlayerData.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/equipment/EquipManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest = fuzz::AsText(data, size);
  const std::string_view slots = fuzz::FirstLine(rest, rest);
  const std::string_view bag = fuzz::FirstLine(rest, rest);
  const std::string_view storage = fuzz::FirstLine(rest, rest);
  using M = EquipManager;
  PrefsStore::SetString(SettingData::GetKey(M::KeyEquipList), slots);
  PrefsStore::SetString(SettingData::GetKey(M::KeyDataList), bag);
  PrefsStore::SetString(SettingData::GetKey(M::KeyStorageList), storage);
  PlayerData::GetInstance();  // the player, whose strength the hands are weighed against
  M& manager = M::GetInstance();
  manager.Load();

  manager.Save(false);
  const auto saved = [] {
    return *PrefsStore::GetString(SettingData::GetKey(M::KeyEquipList)) + "\n" +
           *PrefsStore::GetString(SettingData::GetKey(M::KeyDataList)) + "\n" +
           *PrefsStore::GetString(SettingData::GetKey(M::KeyStorageList));
  };
  const std::string first = saved();
  manager.Load();
  manager.Save(false);
  FUZZ_CHECK(saved() == first, "saved equipment reads back different");
  for (const auto& piece : manager.ListItem()) {
    if (piece.IsOrphan()) FUZZ_CHECK(bag.find(piece.SavedForm()) != std::string_view::npos, "an unknown piece lost its text");
  }

  manager.GetTotalPhysicalAtk(false);
  manager.GetTotalMagicalDef(true);
  manager.GetTotalAgi();
  manager.GetCurrentAttributePower(1.3f, 0.3f);
  manager.GetAttackEvasionRate();
  for (int i = 0; i < static_cast<int>(manager.ListItem().size()); ++i) {
    manager.IsOverEquipItemWeight(i, M::EquipType::Max);
    manager.IsOverEquipItemWeight(i, M::EquipType::Shield);
  }
  return 0;
}
