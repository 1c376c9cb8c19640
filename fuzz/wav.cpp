// WAV files (an artist's effect under Sounds/ is read by the content checker): the chunk walk must accept
// only whole files, never read past the end, and give a length for what it accepts.
#include <string>

#include "engine/WavInfo.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  float seconds = -1.0f;
  const std::string problem = engine::WavInfo::Check(data, size, &seconds);
  if (problem.empty()) {
    FUZZ_CHECK(seconds > 0.0f, "an accepted WAV has a length");
  } else {
    FUZZ_CHECK(seconds == -1.0f, "a refused WAV gives no length");
  }
  return 0;
}
