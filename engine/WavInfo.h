#pragma once
#include <filesystem>

namespace engine {

// Reads the length of a PCM WAV file from its header, without decoding it.
class WavInfo {
 public:
  static float Seconds(const std::filesystem::path& file);  // 0 when it is not a readable WAV
};

}  // namespace engine
