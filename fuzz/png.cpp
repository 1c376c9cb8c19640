// PNG files (every picture under Images/ is read by the content checker): the chunk walk must accept only
// whole files and never read past the end.
#include <string>

#include "engine/PictureInfo.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto picture = engine::PictureInfo::ReadPng(data, size, error);
  if (picture) {
    FUZZ_CHECK(picture->width > 0 && picture->height > 0, "an accepted PNG has a size");
    FUZZ_CHECK(error.empty(), "an accepted PNG leaves no error");
  } else {
    FUZZ_CHECK(!error.empty(), "a refused PNG says why");
  }
  return 0;
}
