// The saved materials: the input's first line is the list as the save store holds it, loaded as a chosen
// play mode does. What is read has one record per kind with 0 to 20 pieces and saves back as itself;
// adding and spending every kind keeps those promises.
#include <set>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/items/MaterialManager.h"

namespace {

std::string Saved() { return *PrefsStore::GetString(SettingData::GetKey(MaterialManager::KEY_ITEM_DATALIST)); }

void CheckList(const MaterialManager& materials) {
  std::set<int> ids;
  for (const auto& material : materials.ListItem()) {
    FUZZ_CHECK(material.Id() >= 0, "a malformed material was kept");
    FUZZ_CHECK(material.Count() >= 0 && material.Count() <= 20, "a count left 0..20");
    FUZZ_CHECK(ids.insert(material.Id()).second, "a kind has two records");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest = fuzz::AsText(data, size);
  PrefsStore::SetString(SettingData::GetKey(MaterialManager::KEY_ITEM_DATALIST), fuzz::FirstLine(rest, rest));
  MaterialManager& materials = MaterialManager::GetInstance();
  materials.Load();
  CheckList(materials);
  materials.Save(false);
  const std::string first = Saved();
  materials.Load();
  materials.Save(false);
  FUZZ_CHECK(Saved() == first, "the saved materials read back different");

  std::set<int> ids;
  for (const auto& material : materials.ListItem()) ids.insert(material.Id());
  for (int id : ids) {
    materials.AddItem(id, 7);
    materials.AddItem(id, -30);
  }
  materials.AddItem(1, 25);
  CheckList(materials);
  return 0;
}
