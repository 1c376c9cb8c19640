/*
 * Drives PictureCheck from its smallest part to the whole: path matching, the size families read
 * from a CSV, then full checks over asset roots. The larger tests write faulty files into a
 * temporary folder, put it first among the engine's resource roots, run the check into a
 * ContentReport and compare the problems with a fixed list. The roots are global, so a test that
 * changes them puts them back before its assertions, which may leave early.
 */
#include "game/presentation/PictureCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "PngWriter.h"
#include "TempDir.h"
#include "engine/Resources.h"
#include "game/core/ContentReport.h"
#include "game/data/TableCheck.h"

namespace {

TEST(PictureCheckTest, PatternsMatchWithinOnePathSegment) {
  const struct {
    const char* pattern;
    const char* path;
    bool matches;
  } cases[] = {
      {"Images/Stage/*", "Images/Stage/Town_Noon", true},
      {"Images/Stage/*", "Images/Stage/Cellar/Cellar_A", false},
      {"Images/Stage/*/*", "Images/Stage/Cellar/Cellar_A", true},
      {"Images/System/*Symbol", "Images/System/IceSymbol", true},
      {"Images/System/*Symbol", "Images/System/Lightsymbol", false},
      {"Images/System/ChoiceBtn_L", "Images/System/ChoiceBtn_L", true},
      {"Images/System/ChoiceBtn_L", "Images/System/ChoiceBtn_LL", false},
      {"Images/Effect/*_*", "Images/Effect/Slash1_3", true},
      {"Images/Effect/*_*", "Images/Effect/Slash1", false},
      {"Images/*", "Images/", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureCheck::Matches(c.pattern, c.path), c.matches) << c.pattern << " ~ " << c.path;
  }
}

TEST(PictureCheckTest, TheFirstMatchingFamilyWinsAndABrokenRowIsReported) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "Art");
  std::ofstream(dir.path() / "Art/Sizes.csv") << "Pattern,Width,Height,Density,Comment\n"
                                                  "Images/Icon/Coin,64,64,2,the coin is larger\n"
                                                  "Images/Icon/*,48,48,3,icons\n"
                                                  "Images/Icon/Bad,0,48,3,zero wide\n"
                                                  "Icons/*,48,48,3,not under Images\n";
  engine::Resources::SetRoots({dir.path()});
  ContentReport report;
  const auto families = PictureCheck::LoadFamilies(report);
  engine::Resources::SetRoots(engine::Resources::DefaultRoots());
  ASSERT_EQ(families.size(), 2u);
  EXPECT_EQ(PictureCheck::FamilyOf(families, "Images/Icon/Coin")->width, 64);
  EXPECT_EQ(PictureCheck::FamilyOf(families, "Images/Icon/Stone")->width, 48);
  EXPECT_EQ(PictureCheck::FamilyOf(families, "Images/Other/X"), nullptr);
  ASSERT_EQ(report.Problems().size(), 2u);
  EXPECT_NE(report.Problems()[0].find("Art/Sizes.csv:4: Width: 0 is outside"), std::string::npos)
      << report.Problems()[0];
  EXPECT_NE(report.Problems()[1].find("Art/Sizes.csv:5: Pattern must start with Images/"), std::string::npos)
      << report.Problems()[1];
}

// The shipped assets and the build's pictures pass; a root in front of them adds exactly the faults below.
TEST(PictureCheckTest, ShippedPicturesPassAndEachFaultInFrontOfThemIsReported) {
  TempDir dir;
  const auto& root = dir.path();
  png_writer::Write(root / "Images/Icon/Wrong.png", 20, 20);
  // A control that must not be reported: at density 3 its 144 pixels count as 144 / 3 = 48, the
  // size its family asks for. Node B below names it without the density mark.
  png_writer::Write(root / "Images/Icon/Fine@3x.png", 144, 144);
  png_writer::Write(root / "Images/Odd/Thing.png", 10, 10);
  // Forty bytes hold the 8-byte signature and the 25-byte header chunk, then break off inside the
  // next chunk, so the file still begins as a PNG.
  png_writer::Write(root / "Images/Icon/Broken.png", png_writer::Bytes(48, 48).substr(0, 40));
  png_writer::Write(root / "Images/Icon/Dense@7x.png", 48, 48);
  std::filesystem::create_directories(root / "Layouts/Scenes");
  std::ofstream(root / "Layouts/Scenes/PictureCheckTest.json")
      << R"({"name": "Canvas", "children": [{"name": "A", "image": {"sprite": "Images/Nope/Missing"}},
             {"name": "B", "image": {"sprite": "Images/Icon/Fine"}}]})";
  std::filesystem::create_directories(root / "Anims/Test");
  std::ofstream(root / "Anims/Test/Bad.json") << R"({"frames": ["Images/Nope/Frame"], "intervals": [0.1]})";

  engine::Resources::SetRoots({root, MORVANTIS_ASSETS, MORVANTIS_GENERATED_ASSETS});
  TableCheck::ResetAll();
  ContentReport report;
  PictureCheck::Check(report);
  engine::Resources::SetRoots(engine::Resources::DefaultRoots());
  TableCheck::ResetAll();

  const std::vector<std::string> expected{
      "Layouts/Scenes/PictureCheckTest.json: sprite: missing picture Images/Nope/Missing",
      "Anims/Test/Bad.json: frame: missing picture Images/Nope/Frame",
      "Wrong.png: size 20x20 at density 1; its family Images/Icon/* needs 48x48",
      "Thing.png: no picture family for Images/Odd/Thing",
      "Broken.png: broken PNG: truncated",
      "Dense@7x.png: malformed density mark",
  };
  for (const auto& part : expected) {
    EXPECT_EQ(std::count_if(report.Problems().begin(), report.Problems().end(),
                            [&](const std::string& p) { return p.find(part) != std::string::npos; }),
              1)
        << part;
  }
  // The equal total shows that no problem beyond the expected ones came up. The lambda runs only
  // on a failure, since GoogleTest skips the streamed message of a check that holds.
  EXPECT_EQ(report.Problems().size(), expected.size()) << [&] {
    std::string all;
    for (const auto& p : report.Problems()) all += p + "\n";
    return all;
  }();
}

// A table row naming a picture or an animation that nothing makes is reported at its row and column.
TEST(PictureCheckTest, ATableRowNamingAMissingPictureOrAnimationIsReportedAtItsLine) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "Data");
  // Writes a shipped table into the temporary folder with the first occurrence of `from` replaced;
  // that folder is the first root, so the copy is read instead. The ASSERT leaves only the lambda:
  // if the name has gone from the table, no copy is written and the test goes on with the failure
  // recorded.
  auto copyWith = [&](const std::string& table, const std::string& from, const std::string& to) {
    std::ifstream in(std::string(MORVANTIS_ASSETS) + "/Data/" + table + ".csv");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << table << ": " << from;
    text.replace(at, from.size(), to);
    std::ofstream(dir.path() / "Data" / (table + ".csv")) << text;
  };
  copyWith("MonsterData", "Mon_Slime_Moss", "Mon_Nobody");
  copyWith("SkillData", "Effects/Hit1", "Effects/Nothing");
  engine::Resources::SetRoots({dir.path(), MORVANTIS_ASSETS, MORVANTIS_GENERATED_ASSETS});
  TableCheck::ResetAll();
  ContentReport report;
  PictureCheck::Check(report);
  engine::Resources::SetRoots(engine::Resources::DefaultRoots());
  TableCheck::ResetAll();
  // The line numbers are those of the shipped tables, so moving these rows changes them.
  const std::vector<std::string> expected{
      "MonsterData.csv:3: MonsterImage: missing picture Images/Monster/Mon_Nobody",
      "SkillData.csv:2: EffectPath: missing animation Anims/Prefabs/Battle/Effects/Nothing.json",
      // The slime's picture is still in the build, but no row names it any more, so it has no size to keep.
      "Mon_Slime_Moss@3x.png: no picture family for Images/Monster/Mon_Slime_Moss",
  };
  std::string all;
  for (const auto& p : report.Problems()) all += p + "\n";
  for (const auto& part : expected) EXPECT_NE(all.find(part), std::string::npos) << all;
  EXPECT_EQ(report.Problems().size(), expected.size()) << all;
}

}  // namespace
