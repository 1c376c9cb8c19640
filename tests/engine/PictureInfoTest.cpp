/*
 * Checks how pictures are found and measured: the density read from a file name, the choice
 * between dense and plain files across resource roots, and the reading of a PNG's size. Pictures
 * are written into temporary folders, so every size is known in advance. Broken PNGs are cut and
 * patched from one good file, and each must fail with an error that names its fault.
 */
#include "engine/PictureInfo.h"

#include <gtest/gtest.h>

#include "PngWriter.h"
#include "TempDir.h"
#include "engine/Resources.h"

namespace {

TEST(PictureInfoTest, DensityComesFromTheFileName) {
  // A density of 0 marks a malformed suffix. Only the last path part counts, so the @ in the
  // folder "a@b" is ignored, and the extension may be absent.
  const struct {
    const char* name;
    int density;
  } cases[] = {{"Mon.png", 1}, {"Mon@2x.png", 2}, {"Mon@3x.png", 3}, {"Mon@4x.png", 4}, {"Mon@5x.png", 0},
               {"Mon@x.png", 0}, {"Mon@3.png", 0}, {"a@b/Mon.png", 1}, {"Mon@3x", 3}};
  for (const auto& c : cases) EXPECT_EQ(engine::PictureInfo::DensityOfFileName(c.name), c.density) << c.name;
}

TEST(PictureInfoTest, ADenseFileHasItsSizeInCanvasUnitsAndThePlainFileWinsUnderOneRoot) {
  TempDir hand;
  TempDir generated;
  png_writer::Write(generated.path() / "Images/Monster/Rat@3x.png", 228, 228);
  png_writer::Write(generated.path() / "Images/Monster/Both@3x.png", 300, 300);
  png_writer::Write(generated.path() / "Images/Monster/Both.png", 50, 40);
  png_writer::Write(hand.path() / "Images/Monster/Drawn.png", 70, 70);
  png_writer::Write(generated.path() / "Images/Monster/Drawn@3x.png", 228, 228);
  // Order matters: the hand-made root is searched before the generated one.
  engine::Resources::SetRoots({hand.path(), generated.path()});

  auto rat = engine::PictureInfo::PixelSize("Images/Monster/Rat");
  ASSERT_TRUE(rat);
  // 228 pixels at density 3 are 228 / 3 = 76 canvas units.
  EXPECT_EQ(rat->width, 76);
  EXPECT_EQ(engine::PictureInfo::Find("Images/Monster/Rat")->density, 3);
  auto both = engine::PictureInfo::PixelSize("Images/Monster/Both");
  ASSERT_TRUE(both);
  // The dense file would have given 300 / 3 = 100.
  EXPECT_EQ(both->width, 50);
  // A hand-made plain file in the first root wins over a dense generated one behind it.
  auto drawn = engine::PictureInfo::Find("Images/Monster/Drawn");
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->file, hand.path() / "Images/Monster/Drawn.png");
  EXPECT_EQ(drawn->density, 1);
  EXPECT_FALSE(engine::PictureInfo::Exists("Images/Monster/None"));
  engine::Resources::SetRoots(engine::Resources::DefaultRoots());
}

TEST(PictureInfoTest, ReadPngAcceptsAWholeFileAndNamesWhatIsWrongWithABrokenOne) {
  TempDir dir;
  const std::string good = png_writer::Bytes(12, 7);
  std::string error;
  png_writer::Write(dir.path() / "good.png", good);
  auto size = engine::PictureInfo::ReadPng(dir.path() / "good.png", error);
  ASSERT_TRUE(size) << error;
  EXPECT_EQ(size->width, 12);
  EXPECT_EQ(size->height, 7);

  std::string flipped = good;
  // The file ends with the 12-byte IEND chunk, preceded by the 4-byte IDAT checksum, so 20 bytes
  // from the end lies in the last data bytes.
  flipped[good.size() - 20] ^= 0x40;  // inside the IDAT data
  // Keeps the 8-byte signature, the 25-byte IHDR chunk (4 length, 4 type, 13 data, 4 CRC) and the
  // closing IEND, leaving out all between them.
  std::string noIdat = good.substr(0, 8 + 25) + good.substr(good.size() - 12);
  const struct {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"empty", "", "bad signature"},
      {"text", "not a picture at all", "bad signature"},
      {"truncated", good.substr(0, good.size() - 30), "truncated"},
      {"flipped", flipped, "fails its CRC"},
      {"trailing", good + "extra", "after the end"},
      {"noidat", noIdat, "no picture data"},
      {"badfirst", good.substr(0, 8) + good.substr(good.size() - 12), "IHDR"},
  };
  for (const auto& c : cases) {
    png_writer::Write(dir.path() / (std::string(c.name) + ".png"), c.bytes);
    // Cleared so that a message from the case before cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(engine::PictureInfo::ReadPng(dir.path() / (std::string(c.name) + ".png"), error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
