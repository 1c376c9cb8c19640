// The picture families' sizes (Art/Sizes.csv): read from memory as the content checker reads it, then
// every family looked up by a few paths.
#include <string>

#include "engine/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/ContentReport.h"
#include "game/presentation/PictureCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Resources::SetText("Art/Sizes", ".csv", std::string(fuzz::AsText(data, size)));
  ContentReport report;
  const auto families = PictureCheck::LoadFamilies(report);
  for (const auto& family : families) {
    FUZZ_CHECK(family.width > 0 && family.height > 0 && family.density >= 1 && family.density <= 4,
               "a loaded family has a size and a density");
    FUZZ_CHECK(PictureCheck::Matches(family.pattern, family.pattern) || family.pattern.find('*') != std::string::npos,
               "a pattern without * matches itself");
  }
  for (const char* path : {"Images/Stage/Cellar/Cellar_A", "Images/Monster/SampleMon_S", "Images/"}) {
    (void)PictureCheck::FamilyOf(families, path);
  }
  return 0;
}
