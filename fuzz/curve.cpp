// The balance tool's level curve (tools/balance/LevelCurve.csv): every row kept has its fields in range,
// and every row left out is reported at a line of the input.
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "tools/balance/LevelCurve.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> errors;
  const LevelCurve curve = LevelCurve::Parse(fuzz::AsText(data, size), errors);
  for (const CurveRow& row : curve.Rows()) {
    FUZZ_CHECK(row.floor >= 1, "a floor below 1 was kept");
    FUZZ_CHECK(row.level >= 1 && row.level <= 99, "a level outside 1..99 was kept");
    FUZZ_CHECK(row.weaponTier >= 0 && row.weaponTier <= 9 && row.armourTier >= 0 && row.armourTier <= 9,
               "a tier outside 0..9 was kept");
    FUZZ_CHECK(row.day >= 1 && row.day <= 30, "a day outside 1..30 was kept");
    FUZZ_CHECK(row.line >= 2, "a data row at the header's line");
  }
  for (const std::string& error : errors) FUZZ_CHECK(error.rfind("line ", 0) == 0, "an error without its line");
  FUZZ_CHECK(curve.Dungeons().size() <= curve.Rows().size(), "more dungeons than rows");
  return 0;
}
