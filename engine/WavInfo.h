#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Reads the length of a PCM WAV file from its header, without decoding it.
class WavInfo {
 public:
  static float Seconds(const std::filesystem::path& file);  // 0 when it is not a readable WAV
  // Empty when the file is a whole PCM or float WAV of one or two channels, else what is wrong; `seconds`
  // gets the length when it is given.
  static std::string Check(const std::filesystem::path& file, float* seconds = nullptr);
  // The same check on a whole file already in memory.
  static std::string Check(const unsigned char* data, std::size_t size, float* seconds = nullptr);
};

}  // namespace engine
