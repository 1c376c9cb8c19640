/*
 * Gathers the picture and animation names used by the code, the data tables and the layouts, and
 * reports those with no file behind them. Names keeps each path with the place that named it, so a
 * problem line can point there. Animation files add their frames to the pictures, which is why
 * they are read before the pictures are tested. A separate pass goes the other way, from the PNG
 * files on disk to the size their family in Art/Sizes.csv demands. Problems go to the
 * ContentReport and the checks carry on.
 */
#include "game/presentation/PictureCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/Csv.h"
#include "engine/FrameAnimationData.h"
#include "engine/Log.h"
#include "engine/PictureInfo.h"
#include "engine/Resources.h"
#include "game/core/Const.h"
#include "game/core/ContentReport.h"
#include "game/data/CardData.h"
#include "game/data/CharacterData.h"
#include "game/data/DungeonAreaTable.h"
#include "game/data/EquipData.h"
#include "game/data/ItemData.h"
#include "game/data/MaterialData.h"
#include "game/data/MonsterDataTable.h"
#include "game/data/SkillData.h"
#include "game/presentation/PopupTextController.h"

namespace {

namespace fs = std::filesystem;

// The area views of a dungeon's picture folder, by the suffixes of the area table.
constexpr const char* kAreaPictures[] = {"A", "B", "C", "X", "Y", "Za", "Zb", "Zc"};
constexpr const char* kAttributeSymbols[] = {"NoneSymbol", "Lightsymbol", "DarkSymbol",
                                             "Flamesymbol", "IceSymbol", "DragonSymbol"};
// Days 0 to 29, so the pictures run from Moon00 to Moon29.
constexpr int kMoonPhases = 30;

// Gives forward slashes on every platform, so paths from disk can be compared with resource names
// and patterns.
std::string Slashed(const fs::path& p) { return p.generic_string(); }

// Each named picture once, with where it was named (for the problem line).
class Names {
 public:
  // emplace keeps the first entry, so a picture named by twenty rows yields one problem line, at
  // the place that was added first.
  void Add(const std::string& path, std::string where) { names_.emplace(path, std::move(where)); }
  const std::map<std::string, std::string>& All() const { return names_; }

 private:
  std::map<std::string, std::string> names_;
};

// Each row's picture (or animation) of one table: `name` gives the resource path of a row, empty for none.
template <class Lookup, class Fn>
void AddRows(Names& names, Lookup& lookup, const char* column, Fn name) {
  // The place is written as file, line and column name, so a report leads straight to the table
  // cell.
  const auto& rows = lookup.RowsForCheck();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string path = name(rows[i]);
    if (!path.empty()) {
      names.Add(path, lookup.FileName() + ":" + std::to_string(lookup.RowLine(i)) + ": " + column);
    }
  }
}

// An empty name must stay empty for AddRows to skip it; with the folder in front, a blank cell
// would be reported as a missing picture.
std::string Under(const char* folder, const std::string& name) {
  return name.empty() ? std::string() : std::string(folder) + name;
}

// Effects go into `animations`, because they are looked up as JSON files under Anims/ and not as
// pictures. Their paths keep the "Prefabs/Battle/" start, which is also the folder below Anims/.
void AddTableNames(Names& pictures, Names& animations) {
  AddRows(pictures, MonsterDataTable::GetInstance(), "MonsterImage",
          [](const auto& m) { return Under(Const::Path::Monster, m.MonsterImage); });
  AddRows(pictures, ItemData::GetInstance(), "ItemImage", [](const auto& r) { return Under(Const::Path::Item, r.ItemImage); });
  AddRows(animations, ItemData::GetInstance(), "EffectPath",
          [](const auto& r) { return Under("Prefabs/Battle/", r.EffectPath); });
  AddRows(pictures, EquipData::GetInstance(), "Image", [](const auto& r) { return Under(Const::Path::Equip, r.Image); });
  AddRows(pictures, MaterialData::GetInstance(), "ImagePath",
          [](const auto& r) { return Under(Const::Path::Material, r.ImagePath); });
  AddRows(pictures, CharacterData::GetInstance(), "ImagePath",
          [](const auto& r) { return Under(Const::Path::Chara, r.ImagePath); });
  AddRows(pictures, CharacterData::GetInstance(), "FacePath",
          [](const auto& r) { return Under(Const::Path::Chara, r.FacePath); });
  AddRows(pictures, CardData::GetInstance(), "CardImage", [](const auto& r) { return Under("Images/Card/", r.CardImage); });
  AddRows(animations, SkillData::GetInstance(), "EffectPath",
          [](const auto& r) { return Under("Prefabs/Battle/", r.EffectPath); });
  // The areas don't go through AddRows because one row names eight pictures: a folder "Cave" gives
  // "Images/Stage/Cave/Cave_A" up to "Images/Stage/Cave/Cave_Zc".
  auto& areas = DungeonAreaTable::GetInstance();
  const auto& rows = areas.RowsForCheck();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string& folder = rows[i].DataFileName;
    if (folder.empty()) continue;
    const std::string where = areas.FileName() + ":" + std::to_string(areas.RowLine(i));
    for (const char* area : kAreaPictures) {
      pictures.Add("Images/Stage/" + folder + "/" + folder + "_" + area, where + ": DataFileName");
    }
  }
}

void AddFixedNames(Names& pictures, Names& animations) {
  for (const auto& path : PictureCheck::FixedPictures()) pictures.Add(path, "the game's code");
  for (const auto& path : PictureCheck::FixedAnimations()) animations.Add(path, "the game's code");
}

// Every "sprite" of every layout file under Layouts/ in any root.
void AddLayoutSprites(Names& pictures, ContentReport& report) {
  // Shared by all roots and holding paths relative to the root, so the same layout in two roots is
  // read once.
  std::set<std::string> seen;
  for (const auto& root : engine::Resources::Roots()) {
    std::error_code ec;
    const fs::path folder = root / "Layouts";
    if (!fs::is_directory(folder, ec)) continue;
    // The error_code forms end the walk of this root on a directory error instead of throwing, and
    // the next root is still tried.
    for (fs::recursive_directory_iterator it(folder, ec), end; it != end && !ec; it.increment(ec)) {
      if (!it->is_regular_file() || it->path().extension() != ".json") continue;
      const std::string rel = Slashed(fs::relative(it->path(), root));
      if (!seen.insert(rel).second) continue;  // a file in an earlier root hides this one
      // LoadText takes the name and the extension apart, so the five characters of ".json" are cut
      // off.
      auto text = engine::Resources::LoadText(rel.substr(0, rel.size() - 5), ".json");
      if (!text) continue;
      const auto json = nlohmann::json::parse(*text, nullptr, false);
      if (json.is_discarded()) continue;  // the layout check reports syntax errors
      // An explicit stack replaces recursion for nested nodes. It holds pointers into `json`,
      // which must stay alive and unchanged during the walk. Children come out in reverse, which
      // does no harm because each sprite of a file is recorded with the same place.
      std::vector<const nlohmann::json*> stack{&json};
      while (!stack.empty()) {
        const nlohmann::json* j = stack.back();
        stack.pop_back();
        if (j->is_object()) {
          // Only a non-empty string "sprite" directly inside an "image" object counts, at any
          // depth of the layout.
          if (auto image = j->find("image"); image != j->end() && image->is_object()) {
            if (auto sprite = image->find("sprite"); sprite != image->end() && sprite->is_string() &&
                                                      !sprite->get<std::string>().empty()) {
              pictures.Add(sprite->get<std::string>(), rel + ": sprite");
            }
          }
          for (const auto& [key, value] : j->items()) stack.push_back(&value);
        } else if (j->is_array()) {
          for (const auto& value : *j) stack.push_back(&value);
        }
      }
    }
    (void)report;
  }
}

// Every animation file under Anims/ in any root: it parses, and each of its frames exists.
void CheckAnimationFiles(Names& pictures, std::set<std::string>& animations, ContentReport& report) {
  // Fills two collections for later steps: the animation names found on disk, which
  // CheckNamedAnimations compares against, and the frames, which Check tests along with the other
  // pictures.
  for (const auto& root : engine::Resources::Roots()) {
    std::error_code ec;
    const fs::path folder = root / "Anims";
    if (!fs::is_directory(folder, ec)) continue;
    for (fs::recursive_directory_iterator it(folder, ec), end; it != end && !ec; it.increment(ec)) {
      if (!it->is_regular_file() || it->path().extension() != ".json") continue;
      const std::string rel = Slashed(fs::relative(it->path(), folder));
      const std::string name = rel.substr(0, rel.size() - 5);
      // The name is stored before the file is loaded and parsed. A broken animation is therefore
      // reported as not valid, but not a second time as missing. A name already seen in an earlier
      // root is skipped.
      if (!animations.insert(name).second) continue;
      auto text = engine::Resources::LoadText("Anims/" + name, ".json");
      if (!text) continue;
      const std::string file = "Anims/" + rel;
      auto data = engine::FrameAnimationData::Parse(*text, file);
      if (!data) {
        report.Add(file, 0, "not a valid animation (see the log)");
        continue;
      }
      for (const auto& frame : data->frames) pictures.Add(frame, file + ": frame");
    }
  }
}

// Both sides use names relative to Anims/ without extension: "Prefabs/Event/TrapAnimation" stands
// for Anims/Prefabs/Event/TrapAnimation.json. An unsafe path gets only that message, not a second
// one about a missing file.
void CheckNamedAnimations(const Names& named, const std::set<std::string>& files, ContentReport& report) {
  for (const auto& [name, where] : named.All()) {
    if (!engine::Resources::IsSafePath(name)) {
      report.Add(where + ": animation path " + name + " is not a safe resource path");
    } else if (files.count(name) == 0) {
      report.Add(where + ": missing animation Anims/" + name + ".json");
    }
  }
}

// A monster picture's family is the sample monster of its size, by the monster table.
std::map<std::string, std::string> MonsterFamilies() {
  static constexpr const char* kSample[] = {"SampleMon_S", "SampleMon_M", "SampleMon_L"};
  std::map<std::string, std::string> out;
  for (const auto& m : MonsterDataTable::GetInstance().RowsForCheck()) {
    // The range test also guards the index below: sizes 1 to 3 become 0 to 2, so size 2 picks
    // SampleMon_M.
    if (m.MonsterImage.empty() || m.MonsterSize < 1 || m.MonsterSize > 3) continue;  // the table check reports it
    // If two monsters share a picture, the size in the earlier row decides its family.
    out.emplace(std::string(Const::Path::Monster) + m.MonsterImage,
                std::string(Const::Path::Monster) + kSample[m.MonsterSize - 1]);
  }
  return out;
}

// Every PNG under Images/ in any root: valid, with a family, of the family's size.
void CheckShippedPictures(const std::vector<PictureCheck::Family>& families, ContentReport& report) {
  const auto monsters = MonsterFamilies();
  // Unlike the layout and animation walks, this one keeps no list of seen names, so a PNG is
  // checked in each root that holds it.
  for (const auto& root : engine::Resources::Roots()) {
    std::error_code ec;
    const fs::path folder = root / "Images";
    if (!fs::is_directory(folder, ec)) continue;
    for (fs::recursive_directory_iterator it(folder, ec), end; it != end && !ec; it.increment(ec)) {
      if (!it->is_regular_file() || it->path().extension() != ".png") continue;
      const std::string file = Slashed(it->path());
      const int density = engine::PictureInfo::DensityOfFileName(it->path().filename().string());
      std::string rel = Slashed(fs::relative(it->path(), root));
      rel = rel.substr(0, rel.rfind(density > 1 ? '@' : '.'));
      if (density == 0) {
        report.Add(file, 0, "malformed density mark (use name@2x.png, @3x or @4x)");
        continue;
      }
      std::string error;
      const auto size = engine::PictureInfo::ReadPng(it->path(), error);
      if (!size) {
        report.Add(file, 0, "broken PNG: " + error);
        continue;
      }
      // A monster picture is looked up under the path of its sample monster, so its size follows
      // the monster table and not its own file name. Other pictures are looked up under their own
      // path.
      const auto alias = monsters.find(rel);
      const PictureCheck::Family* family = PictureCheck::FamilyOf(families, alias != monsters.end() ? alias->second : rel);
      if (family == nullptr) {
        report.Add(file, 0, "no picture family for " + rel + " (add a row to Art/Sizes.csv)");
        continue;
      }
      // The remainders are tested first because integer division would hide an odd pixel: 201
      // pixels at density 2 divide to 100 and would pass for a family 100 wide. The density comes
      // from the file name, not from the family's row.
      if (size->width % density != 0 || size->height % density != 0 ||
          size->width / density != family->width || size->height / density != family->height) {
        report.Add(file, 0,
                   "size " + std::to_string(size->width) + "x" + std::to_string(size->height) + " at density " +
                       std::to_string(density) + "; its family " + family->pattern + " needs " +
                       std::to_string(family->width) + "x" + std::to_string(family->height) + " (" +
                       std::to_string(family->width * density) + "x" + std::to_string(family->height * density) +
                       " pixels in this file)");
      }
    }
  }
}

}  // namespace

// Walks both strings once and goes back only to the latest star. For "a*bc" and "abbc" the star
// first takes nothing, "b" matches, then "c" meets the second "b"; the star takes one "b" and the
// rest fits.
bool PictureCheck::Matches(std::string_view pattern, std::string_view path) {
  // "*" matches any run of characters except "/"; everything else matches itself.
  std::size_t p = 0;
  std::size_t s = 0;
  std::size_t starP = std::string_view::npos;
  std::size_t starS = 0;
  while (s < path.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // The star starts out matching nothing. starP and starS remember where to resume if what
      // follows fails to fit.
      starP = p++;
      starS = s;
    } else if (p < pattern.size() && pattern[p] == path[s]) {
      ++p;
      ++s;
    } else if (starP != std::string_view::npos && path[starS] != '/') {
      // Gives the star one more character and tries the rest of the pattern again. The condition
      // above refuses this when that character is "/", which keeps a star inside its path segment.
      p = starP + 1;
      s = ++starS;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The path is used up here, so a match needs the pattern used up as well: "ab" against "a" stops
  // at 1 of 2 and fails.
  return p == pattern.size();
}

// Returns the usable rows in file order, which FamilyOf depends on. If the file is missing or its
// header is wrong the list is empty, and every readable PNG with a well-formed name is then
// reported as having no family.
std::vector<PictureCheck::Family> PictureCheck::LoadFamilies(ContentReport& report) {
  std::vector<Family> families;
  const std::string file = "Art/Sizes.csv";
  auto text = engine::Resources::LoadText("Art/Sizes", ".csv");
  if (!text) {
    report.Add(file, 0, "missing: the picture families and their sizes");
    return families;
  }
  const auto table = engine::ParseCsv(*text);
  // A parse error is reported, but the records the parser did return are still used.
  if (!table.ok) report.Add(file, table.errorLine, table.error);
  if (table.records.empty()) return families;
  const auto& header = table.records.front().fields;
  const std::vector<std::string> expected{"Pattern", "Width", "Height", "Density"};
  // Further columns after these four are allowed. The length is tested first because std::equal
  // reads four header fields without looking for the end.
  if (header.size() < expected.size() || !std::equal(expected.begin(), expected.end(), header.begin())) {
    report.Add(file, table.records.front().line, "header must start Pattern,Width,Height,Density");
    return families;
  }
  for (std::size_t i = 1; i < table.records.size(); ++i) {
    const auto& rec = table.records[i];
    // Reads one numeric cell and returns 0 when it can't be used. That can't be mistaken for a
    // real value, as each range asked for starts at 1.
    auto number = [&](std::size_t col, int lo, int hi) -> int {
      if (col >= rec.fields.size()) return 0;
      const std::string& f = rec.fields[col];
      int v = 0;
      // The order of the tests matters: at most five characters, all digits, means std::stoi gets
      // no more than 99999 and can't throw. Signs, spaces and decimals are refused by the digit
      // test. A width of 4097 is reported as "Width: 4097 is outside 1..4096".
      if (f.empty() || f.size() > 5 || !std::all_of(f.begin(), f.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
          (v = std::stoi(f)) < lo || v > hi) {
        report.Add(file, rec.line, expected[col] + ": " + (f.empty() ? std::string("empty") : f) + " is outside " +
                                       std::to_string(lo) + ".." + std::to_string(hi));
        return 0;
      }
      return v;
    };
    // Braces evaluate their values from left to right, so the problems of a row are reported in
    // column order. All three numbers are read before the pattern is tested, so one row can give
    // several lines.
    Family family{rec.fields.empty() ? std::string() : rec.fields[0], number(1, 1, 4096), number(2, 1, 4096),
                  number(3, 1, 4)};
    // CheckShippedPictures only asks about paths that start with "Images/", so a pattern with
    // another start could never match.
    if (family.pattern.rfind("Images/", 0) != 0) {
      report.Add(file, rec.line, "Pattern must start with Images/");
      continue;
    }
    if (family.width == 0 || family.height == 0 || family.density == 0) continue;
    families.push_back(std::move(family));
  }
  return families;
}

const PictureCheck::Family* PictureCheck::FamilyOf(const std::vector<Family>& families, std::string_view path) {
  for (const auto& family : families) {
    if (Matches(family.pattern, path)) return &family;
  }
  return nullptr;
}

// Built on the first call and kept for the rest of the run, so callers may hold the reference.
// Paths carry no extension and no density mark.
const std::vector<std::string>& PictureCheck::FixedPictures() {
  static const std::vector<std::string> kPictures = [] {
    std::vector<std::string> list{
        Const::Path::ChoiceButtonL, Const::Path::SelectWindow, Const::Path::Coin, Const::Path::Stone,
        Const::Path::HintHatena, Const::Path::HintCheck,
        // Fallbacks: an empty item slot, an empty equipment slot, a monster without its own picture.
        "Images/Item/Item000", "Images/Equip/Empty", "Images/Monster/SampleMon_S", "Images/Monster/SampleMon_M",
        "Images/Monster/SampleMon_L",
        // The card row: an empty slot and the three special faces.
        "Images/Card/Dummy", "Images/Card/01", "Images/Card/02", "Images/Card/03",
        // Random events and chests in the dungeon.
        "Images/Event/Deadman/Deadman_Shop", "Images/Event/Deadman/Deadman_Priest",
        "Images/Event/Deadman/Deadman_Pharmacist", "Images/Event/Statue/Devilstatue", "Images/Event/Statue/Godstatue",
        "Images/Event/Ganeshaya", "Images/Event/Treasure/TreasureChest", "Images/Event/Treasure/TreasureChest2",
        "Images/Event/Treasure/TreasureChestOpen", "Images/Event/Treasure/TreasureChestOpen2", "Images/Event/Rope/Rope",
        "Images/Event/Rope/MagicWall", "Images/Event/Rope/Fallrock",
        // The town's places by time of day (the town's place table names these under Images/Stage/).
        "Images/Stage/Town_Noon", "Images/Stage/Town_Night", "Images/Stage/Town_MidNight",
        "Images/Stage/BackStreet_Noon", "Images/Stage/BackStreet_Night", "Images/Stage/Mist_Noon",
        "Images/Stage/Mist_Night", "Images/Stage/Mist_MidNight", "Images/Stage/WeaponShop", "Images/Stage/Inn",
        "Images/Stage/Bar", "Images/Stage/TrainingGround_Noon", "Images/Stage/TrainingGround_Night",
        "Images/Stage/AlchemyShop_Noon", "Images/Stage/AlchemyShop_Night", "Images/Stage/RentHouse"};
    // These types are listed by hand, so a new popup with a picture must be added here to be
    // checked.
    for (auto type : {PopupTextController::Type::PlayerLVup, PopupTextController::Type::SoulTransfer,
                      PopupTextController::Type::QuestAccepted, PopupTextController::Type::QuestComplete,
                      PopupTextController::Type::Congraturations}) {
      list.push_back(std::string(Const::Path::ImageOther) + PopupTextController::GetTypeName(type));
    }
    for (const char* icon : Const::Path::MarkerIcons) list.emplace_back(icon);
    for (const char* name : kAttributeSymbols) list.push_back(std::string(Const::Path::AttributeIcon) + name);
    for (int day = 0; day < kMoonPhases; ++day) {
      // Single-digit days are padded to two digits: day 7 gives "Images/Moon/Moon07" and day 12
      // gives "Images/Moon/Moon12".
      list.push_back(std::string("Images/Moon/Moon") + (day < 10 ? "0" : "") + std::to_string(day));
    }
    return list;
  }();
  return kPictures;
}

// Names are relative to Anims/ and without ".json", the form in which CheckAnimationFiles records
// the files.
const std::vector<std::string>& PictureCheck::FixedAnimations() {
  static const std::vector<std::string> kAnimations{
      "Prefabs/Battle/MagicEffect_spell",  "Prefabs/Event/ChestBombAnimation", "Prefabs/Event/ChestPoisonAnimation",
      "Prefabs/Event/ItemGetAnimation",    "Prefabs/Event/TrapAnimation",      "Prefabs/Event/WarpStoneAnimation"};
  return kAnimations;
}

void PictureCheck::Check(ContentReport& report) {
  // The families are needed only in the last step; loading them here puts their problems first in
  // the report.
  const auto families = LoadFamilies(report);
  Names pictures;
  Names animations;
  // Added before the tables and layouts, so a picture that the code and a table both name is
  // reported as named by the code.
  AddFixedNames(pictures, animations);
  AddTableNames(pictures, animations);
  AddLayoutSprites(pictures, report);
  std::set<std::string> animationFiles;
  // Must run before the two checks below: it fills animationFiles, without which each safely named
  // animation would count as missing, and it adds the frames to `pictures`.
  CheckAnimationFiles(pictures, animationFiles, report);
  CheckNamedAnimations(animations, animationFiles, report);
  for (const auto& [path, where] : pictures.All()) {
    // Tested before Exists, so an unsafe path is reported and not looked up.
    if (!engine::Resources::IsSafePath(path)) {
      report.Add(where + ": picture path " + path + " is not a safe resource path");
    } else if (!engine::PictureInfo::Exists(path)) {
      report.Add(where + ": missing picture " + path);
    }
  }
  CheckShippedPictures(families, report);
}
