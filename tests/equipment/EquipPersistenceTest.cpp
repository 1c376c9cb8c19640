/*
 * Checks that equipment survives saving, restarting and switching play mode, and that damaged or
 * unknown saved text is neither lost nor counted. Tests either build pieces through the manager or
 * feed raw lists to LoadLists, then compare the lists as text. Each play mode keeps its own keys,
 * while a single manager instance is reloaded on a switch, so references to it stay usable. Text
 * that can't be turned into a piece keeps its place and is written back as it was.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "EquipFixture.h"
#include "LogCapture.h"

namespace {

constexpr auto W = EquipManager::EquipType::Weapon;
constexpr auto S = EquipManager::EquipType::Shield;
constexpr auto A1 = EquipManager::EquipType::Accessory1;
constexpr auto A2 = EquipManager::EquipType::Accessory2;
constexpr auto A3 = EquipManager::EquipType::Accessory3;
constexpr auto H = EquipManager::EquipType::Helm;
constexpr auto B = EquipManager::EquipType::Armor;
constexpr auto M = EquipManager::EquipType::Mantle;
constexpr auto G = EquipManager::EquipType::Gloves;
constexpr auto F = EquipManager::EquipType::Shoes;
using Status = EquipItemInfo::StatusType;

class EquipPersistenceTest : public EquipFixture {
 protected:
  // Returns the raw preferences file, so a test can check the key names and escaping on disk, not
  // just what the manager reads back.
  std::string SaveFile() const {
    std::ifstream in(data.path() / "PlayerPrefs.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The three lists as saved text; the defaulted comparison makes two states equal when slots, bag
  // and storage all match.
  struct Snapshot {
    std::string slots, bag, storage;
    bool operator==(const Snapshot&) const = default;
  };
  static Snapshot Take() {
    const EquipManager& m = EquipManager::GetInstance();
    return {SlotText(m), BagText(m), EquipManager::GetStringEquipItemInfoList(m.ListStorage())};
  }
  static std::string DefaultSlots() { return Slots({{B, "11010"}, {M, "14020"}, {G, "12010"}, {F, "13030"}}); }
};

// Nothing has been stored yet, so the default outfit applies. A stored list that is empty is a
// different case and leaves the slots bare.
TEST_F(EquipPersistenceTest, ANewGameWearsTheDefaultOutfitAndCarriesNothing) {
  const EquipManager& m = EquipManager::GetInstance();
  EXPECT_EQ(SlotText(m), DefaultSlots());
  EXPECT_TRUE(m.ListItem().empty());
  EXPECT_TRUE(m.ListStorage().empty());
  EXPECT_EQ(m.GetTotalPhysicalDef(false), 6);
  EXPECT_FLOAT_EQ(m.GetTotalEquipWeight(), 4.5f);
}

TEST_F(EquipPersistenceTest, AFullInventoryWithStoragePagesSurvivesInBothModes) {
  PlayModeState::Install();
  SettingData::SetPlayMode(SettingData::Mode::Story);
  // Two pages give 40 places for the 25 pieces stored below. The player is saved too, so that the
  // page count is kept.
  PlayerData::GetInstance().SetStoragePageNum(2);
  PlayerData::GetInstance().Save(true);
  EquipManager& m = EquipManager::GetInstance();
  // Array order is slot order, since the loop below casts the index to the slot type.
  const EquipItemInfo slotted[] = {Piece(101, 3, Status::Masterpiece), Piece(110, 0, Status::Broken), Piece(130),
                                   Piece(131, 1),  Piece(132), Piece(120, 0, Status::Cursed), Piece(121),
                                   Piece(124),     Piece(122), Piece(123, 2)};
  for (int i = 0; i < EquipManager::SlotCount; ++i) {
    m.SetEquipSlotItem(static_cast<EquipManager::EquipType>(i), slotted[i]);
  }
  const int bagIds[] = {102, 103, 104, 105, 106, 107, 111, 133, 140, 141};
  for (int i = 0; i < 10; ++i) {
    // Plus and quality cycle through 0 to 3 and every third piece is unidentified, so a field lost
    // or swapped in saving shows up. Index 1 gives 103:1:0:1.
    ASSERT_TRUE(m.AddItem(Piece(bagIds[i], i % 4, static_cast<Status>(i % 4), i % 3 == 0)));
  }
  // Runs past the first page of 20.
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(m.AddStore(Piece(i % 2 == 0 ? 121 : 150, i, static_cast<Status>(i % 4))));
  const Snapshot story = Take();
  EXPECT_EQ(story.slots, List({"101:3:0:1", "110:0:0:3", "130", "131:1:0:0", "132", "120:0:0:2", "121", "124", "122",
                               "123:2:0:0"}));
  EXPECT_EQ(story.bag.substr(0, 30), "102:0:1:0,103:1:0:1,104:2:0:2,");

  // No Save is called here; the switch must leave the Story pieces stored, as the return to Story
  // below proves.
  SettingData::SetPlayMode(SettingData::Mode::Challenge);
  EXPECT_EQ(&EquipManager::GetInstance(), &m) << "the same manager, reloaded";
  EXPECT_EQ(Take(), (Snapshot{DefaultSlots(), "", ""})) << "the other mode starts from its own keys";
  ASSERT_TRUE(m.AddItem(Piece(140)));
  const Snapshot challenge = Take();

  SettingData::SetPlayMode(SettingData::Mode::Story);
  EXPECT_EQ(Take(), story);

  Restart();
  SettingData::SetPlayMode(SettingData::Mode::Story);
  EXPECT_EQ(Take(), story) << "after a restart";
  SettingData::SetPlayMode(SettingData::Mode::Challenge);
  EXPECT_EQ(Take(), challenge);
  const std::string file = SaveFile();
  // In the file a key starts with the mode's name and the colons inside a value are escaped with a
  // backslash.
  EXPECT_NE(file.find("Story.EquipLoad.StorageList : 121\\:0\\:0\\:0,150\\:1\\:0\\:1,"), std::string::npos);
  EXPECT_NE(file.find("Challenge.EquipLoad.DataList : 140\\:0\\:0\\:0 : System.String"), std::string::npos);
}

TEST_F(EquipPersistenceTest, TheEquipmentLoadsBeforeThePlayerSoANewCharactersHpFollowsThisModesGear) {
  PlayModeState::Install();
  SettingData::SetPlayMode(SettingData::Mode::Story);
  EquipManager::GetInstance().SetEquipSlotItem(A1, Piece(131));  // VIT +2
  EquipManager::GetInstance().Save(true);
  PlayerData& player = PlayerData::GetInstance();
  // Fills HP to the maximum of VIT 12, the base 10 plus the amulet's 2.
  player.SetHpMax();
  EXPECT_EQ(player.playerHp, 120);
  // The Challenge slot wears the default outfit, without a VIT bonus. Were the player loaded
  // first, its full HP would still be taken from the Story amulet, 120 instead of 100.
  SettingData::SetPlayMode(SettingData::Mode::Challenge);
  EXPECT_EQ(player.PlayerMaxHp(), 100);
  EXPECT_EQ(player.playerHp, 100) << "a first load's full HP with the challenge slot's own gear";
}

TEST_F(EquipPersistenceTest, UnknownPiecesAreKeptAsSavedAndCountForNothing) {
  LogCapture log;
  const std::string slots = "999:4:0:1,0:0:0:0,130:0:0:0,0:0:0:0,0:0:0:0,0:0:0:0,121:0:0:0,0:0:0:0,0:0:0:0,0:0:0:0";
  // Ways to fail: an id without a record, plain text, a plus that is no number, and five fields
  // instead of four. The first entry is sound.
  const std::string bag = "101:0:0:0,999:2:1:3,junk,101:x:0:0,7:7:7:7:7";
  EquipManager& m = LoadLists(slots, bag, "998:0:0:0");
  EXPECT_TRUE(log.HasError("names no equipment; kept as saved"));
  EXPECT_TRUE(log.HasError("\"junk\" does not read; kept as saved"));
  EXPECT_EQ(m.GetEquipSlotItem(W), nullptr) << "shown as empty";
  EXPECT_TRUE(m.isEmptyEquipSlot(W));
  EXPECT_EQ(m.GetEquipSlotItem(A1)->equipId, 130) << "the slots after it keep their places";
  // Armour 121 alone; the unknown weapon adds nothing, and the hit rate is the one for an empty
  // hand.
  EXPECT_EQ(m.GetTotalPhysicalDef(false), 8);
  EXPECT_EQ(m.GetWeaponHitRate(), 50);
  EXPECT_EQ(m.ListItem().size(), 5u) << "each takes its bag place";
  // Such an entry takes up a bag place but has no data, so it can be neither counted by id nor
  // equipped.
  EXPECT_EQ(m.GetEquipDataBySlotIndex(1), nullptr);
  EXPECT_TRUE(m.ListItem()[2].IsOrphan());
  EXPECT_EQ(m.GetCountEquipItem(999), 0);
  EXPECT_FALSE(m.EquipItem(1, EquipManager::EquipType::Max));

  // Writing back the original text, not a rebuilt form, is what keeps entries such as 101:x:0:0
  // intact.
  m.Save(true);
  Restart();
  EquipManager& again = EquipManager::GetInstance();
  EXPECT_EQ(SlotText(again), slots) << "written back unchanged";
  EXPECT_EQ(BagText(again), bag);
  EXPECT_EQ(EquipManager::GetStringEquipItemInfoList(again.ListStorage()), "998:0:0:0");
}

TEST_F(EquipPersistenceTest, SlotListsAreReadByPosition) {
  LogCapture log;
  EquipManager& m = LoadLists("101,110", "");
  EXPECT_EQ(SlotText(m), Slots({{W, "101"}, {S, "110"}})) << "a short list fills the first slots";

  // A 0 holds its place as an empty slot, so the helm still lands sixth. The last two entries, 141
  // and 102, are ignored.
  LoadLists(List({"101", "110", "130", "0", "0", "120", "121", "124", "122", "123", "141", "102"}), "");
  EXPECT_EQ(SlotText(m), Slots({{W, "101"}, {S, "110"}, {A1, "130"}, {H, "120"}, {B, "121"}, {M, "124"},
                                {G, "122"}, {F, "123"}}));
  EXPECT_TRUE(log.HasError("the slot list has 12 places; the first ten are used"));

  LoadLists("", "");
  EXPECT_EQ(SlotText(m), Slots({})) << "a stored empty list empties every slot";
  // Unlike a 0, a blank entry takes no place, so 101 moves up into the weapon slot.
  LoadLists(" , ,101:1", "");
  EXPECT_EQ(SlotText(m), Slots({{W, "101:1:0:0"}})) << "blank pieces are skipped";
}

TEST_F(EquipPersistenceTest, ASlotListThatDoesNotReadShowsEmptySlotsAndTheBagStillLoads) {
  LogCapture log;
  // The text has no comma, so it is one unreadable entry in the first place, the weapon slot.
  EquipManager& m = LoadLists("{broken slots}", "101:2:0:0", "");
  EXPECT_TRUE(log.HasError("EquipLoad: slot piece \"{broken slots}\" does not read"));
  for (int i = 0; i < EquipManager::SlotCount; ++i) {
    EXPECT_TRUE(m.isEmptyEquipSlot(static_cast<EquipManager::EquipType>(i))) << i;
  }
  EXPECT_EQ(m.GetTotalEquipWeight(), 0.0f);
  EXPECT_EQ(BagText(m), "101:2:0:0");
  // Equipping swaps with whatever the slot really holds. The slot looks empty, yet its text must
  // go to the bag or it would be lost.
  ASSERT_TRUE(m.EquipItem(0, EquipManager::EquipType::Max));
  EXPECT_EQ(SlotText(m), Slots({{W, "101:2:0:0"}}));
  EXPECT_EQ(BagText(m), "{broken slots}") << "the unreadable text moved to the bag, still as it was";
}

TEST_F(EquipPersistenceTest, FieldsReadWithTheirFallbacks) {
  LogCapture log;
  // Covers an unknown quality, blank and missing fields, id 0, a flag other than 0 or 1, and
  // spaces around the numbers.
  const auto list = EquipManager::SetEquipItemInfoListByString("101:0:0:9,101::1,102,0:5:1:1,103:-2:2:2, 104 : 1 ");
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0]->Status, Status::Normal) << "no quality 9";
  EXPECT_TRUE(log.HasError("has no quality 9; read as normal"));
  EXPECT_EQ(list[1]->SavedForm(), "101:0:1:0") << "a blank field is 0, missing ones too";
  EXPECT_EQ(list[2]->SavedForm(), "102:0:0:0");
  // The parser keeps the empty place as an entry, so the list still has six and later slots don't
  // shift.
  EXPECT_FALSE(list[3].has_value()) << "id 0 is an empty place";
  EXPECT_EQ(list[4]->SavedForm(), "103:-2:0:2") << "only 1 means unidentified; a negative plus stays";
  EXPECT_EQ(list[5]->SavedForm(), "104:1:0:0");
  // Loading the bag drops those empty places, since position carries no meaning there.
  EquipManager& m = LoadLists(Slots({}), "0:0:0:0,101,0:0:0:0");
  EXPECT_EQ(BagText(m), "101:0:0:0") << "an empty place in the bag holds nothing";
}

}  // namespace
