/*
 * Keeps the list of held materials in memory and mirrors it as text in PrefsStore. AddItem and
 * SetTutorialItem change the list and then call Save, while Load rebuilds it from the saved text.
 * A find takes two steps: ShowItem or ShowItemForBattleEnd stores a copy of the record as pending,
 * and GetItem then adds one piece of it through AddItem. The pending find lives only in memory and
 * is not part of the saved text.
 */
#include "game/items/MaterialManager.h"

#include <algorithm>
#include <memory>

#include "engine/Log.h"
#include "game/core/Const.h"
#include "game/core/Lib.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/data/DungeonAreaTable.h"
#include "game/data/MaterialData.h"

namespace {

constexpr int MaxCount = Const::Param::MaxMaterialCount;

std::unique_ptr<MaterialManager>& Slot() {
  static std::unique_ptr<MaterialManager> instance;
  return instance;
}

// Takes a long long so that callers can add or subtract in the wider type and clamp before
// narrowing; an int sum could overflow first.
int ClampCount(long long count) { return static_cast<int>(std::clamp<long long>(count, 0, MaxCount)); }

}  // namespace

// ---- Material -------------------------------------------------------------------------------------

MaterialManager::Material::Material(std::string_view text) {
  const auto colon = text.find(':');
  // Exactly one colon is accepted: "3:5" is read, while "3" and "3:5:1" return early and keep the
  // default id of -1.
  if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) return;
  const auto readId = Lib::TryStringToInt(text.substr(0, colon));
  const auto readCount = Lib::TryStringToInt(text.substr(colon + 1));
  // Both numbers must be readable before either field is assigned, so a half-readable piece never
  // yields a valid id with a wrong count.
  if (!readId || !readCount) return;
  id = *readId;
  count = ClampCount(*readCount);
}

std::string MaterialManager::Material::StringData() const {
  return std::to_string(id) + ":" + std::to_string(count);
}

void MaterialManager::Material::Set(int value) { count = ClampCount(value); }

void MaterialManager::Material::Add(int add) { count = ClampCount(static_cast<long long>(count) + add); }

bool MaterialManager::Material::Sub(int sub) {
  if (count < sub) return false;
  count = ClampCount(static_cast<long long>(count) - sub);
  return true;
}

// ---- MaterialManager ------------------------------------------------------------------------------

MaterialManager& MaterialManager::GetInstance() {
  auto& slot = Slot();
  // The slot is filled before Load runs, so the object is already registered while it loads.
  if (!slot) {
    slot.reset(new MaterialManager());
    slot->Load();
  }
  return *slot;
}

bool MaterialManager::HasInstance() { return Slot() != nullptr; }

// Destroys the object, so references from GetInstance and pointers into its list become invalid.
// The next GetInstance builds a new one from the stored text.
void MaterialManager::ResetInstance() { Slot().reset(); }

std::string MaterialManager::GetKey(std::string_view key) { return SettingData::GetKey(key); }

void MaterialManager::Load() {
  ::MaterialData::GetInstance();
  listItem.clear();
  const std::string text = PrefsStore::GetString(GetKey(KEY_ITEM_DATALIST), "");
  std::size_t begin = 0;
  // For "1:3,2:5" (7 characters) the first piece ends at 3 and begin becomes 4; the second finds
  // no separator, so end is 7 and begin becomes 8, which stops the loop. An empty text gives one
  // empty piece, which is skipped.
  while (begin <= text.size()) {
    const auto end = std::min(text.find(DATA_SEPARATOR, begin), text.size());
    const std::string_view piece = std::string_view(text).substr(begin, end - begin);
    begin = end + 1;
    if (piece.empty()) continue;
    const Material material(piece);
    if (material.Id() < 0) {
      engine::Log::Error("MaterialManager.Load: dropped the malformed piece \"" + std::string(piece) + "\"");
      continue;
    }
    // Merging here keeps one record per id, which Find relies on because it returns the first
    // match. With a limit of 20, saved counts of 15 and 10 become 20.
    if (Material* held = Find(material.Id())) {
      engine::Log::Error("MaterialManager.Load: material " + std::to_string(material.Id()) +
                         " saved twice; the counts are added");
      held->Add(material.Count());
      continue;
    }
    listItem.push_back(material);
  }
}

void MaterialManager::Save(bool isFlush) {
  std::string text;
  // Records with a count of 0 are written too, so a spent kind keeps its place in the order after
  // a reload.
  for (const auto& material : listItem) {
    if (!text.empty()) text += DATA_SEPARATOR;
    text += material.StringData();
  }
  PrefsStore::SetString(GetKey(KEY_ITEM_DATALIST), text);
  if (isFlush) {
    PrefsStore::Flush(false);
    engine::Log::Info("MaterialManager.Save: isFlush = True");
  }
}

// The pointer leads into the vector, so use it before anything is added to the list or the list is
// reloaded.
MaterialManager::Material* MaterialManager::Find(int itemId) {
  const auto it = std::find_if(listItem.begin(), listItem.end(), [itemId](const Material& m) { return m.Id() == itemId; });
  return it != listItem.end() ? &*it : nullptr;
}

const MaterialManager::Material* MaterialManager::Get(int itemId) const {
  // The cast only lets the const lookup share Find, which changes nothing.
  return const_cast<MaterialManager*>(this)->Find(itemId);
}

int MaterialManager::GetCount(int itemId) const {
  const Material* material = Get(itemId);
  return material != nullptr ? material->Count() : 0;
}

bool MaterialManager::AddItem(int itemId, int count) {
  if (Material* held = Find(itemId)) {
    // The old count is read before adding because the result tells whether there was room, not
    // whether everything fitted: 18 plus 5 ends at 20 and still returns true. Likewise, spending 5
    // of 3 ends at 0, so a caller that needs the full amount must check GetCount first.
    const int old = held->Count();
    held->Add(count);
    Save(false);
    return old < MaxCount;
  }
  if (count <= 0) return false;  // nothing to spend from a kind not held
  listItem.emplace_back(itemId, ClampCount(count));
  Save(false);
  return true;
}

// ---- finds ----------------------------------------------------------------------------------------

std::vector<const MaterialManager::Record*> MaterialManager::CreateTreasureItemList(int stageId, int floor) const {
  std::vector<int> levels;
  const auto* area = DungeonAreaTable::GetInstance().GetData(stageId, floor);
  Lib::SetIntListByString(levels, area != nullptr ? area->ItemeLvList : std::string());
  // A floor without area data or levels still gets one pass over the table, so the list is empty
  // only when the table is.
  if (levels.empty()) levels.push_back(1);
  std::vector<const Record*> list;
  for (const auto& material : ::MaterialData::GetInstance().ListItem()) {
    for (std::size_t i = 0; i < levels.size(); ++i) list.push_back(&material);
  }
  return list;
}

const MaterialManager::Record* MaterialManager::ShowItem(int stageId, int floor) {
  const auto list = CreateTreasureItemList(stageId, floor);
  // The old find is cleared before the empty check, so a failed draw cannot leave an earlier
  // material for GetItem to hand out.
  hasMaterialData = false;
  MaterialData = Record{};
  if (list.empty()) {
    engine::Log::Error("MaterialManager.ShowItem: the material table is empty");
    return nullptr;
  }
  MaterialData = *list[static_cast<std::size_t>(Lib::GetRandomValue(static_cast<int>(list.size())))];
  hasMaterialData = true;
  engine::Log::Info(std::to_string(MaterialData.Id) + "," + imagePath);
  // Points to the member, so the next ShowItem or ShowItemForBattleEnd overwrites what the caller
  // sees.
  return &MaterialData;
}

const MaterialManager::Record* MaterialManager::ShowItemForBattleEnd(int itemId) {
  // The leading :: is needed because the member MaterialData hides the table class of the same
  // name inside this class.
  auto& table = ::MaterialData::GetInstance();
  const Record* record = table.Exists(itemId) ? table.GetMaterialData(itemId) : nullptr;
  hasMaterialData = record != nullptr;
  MaterialData = record != nullptr ? *record : Record{};
  if (record == nullptr) {
    engine::Log::Error("MaterialManager.ShowItemForBattleEnd: no material " + std::to_string(itemId));
    return nullptr;
  }
  return &MaterialData;
}

bool MaterialManager::GetItem() {
  if (!hasMaterialData) {
    engine::Log::Error("MaterialManager.GetItem: no material is waiting to be taken");
    return false;
  }
  return AddItem(MaterialData.Id, 1);
}

void MaterialManager::SetTutorialItem() {
  listItem.assign(1, Material(1, 1));
  Save(false);
}
