#include "engine/WavInfo.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {
namespace {
std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
}  // namespace

float WavInfo::Seconds(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return 0.0f;
  if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) return 0.0f;
  std::uint32_t byteRate = 0;
  for (int chunk = 0; chunk < 64; ++chunk) {
    std::array<unsigned char, 8> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return 0.0f;
    const std::uint32_t size = Le32(head.data() + 4);
    if (std::memcmp(head.data(), "fmt ", 4) == 0) {
      std::array<unsigned char, 16> fmt{};
      if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return 0.0f;
      byteRate = Le32(fmt.data() + 8);
      in.seekg(static_cast<std::streamoff>(size - fmt.size() + (size & 1u)), std::ios::cur);
    } else if (std::memcmp(head.data(), "data", 4) == 0) {
      return byteRate == 0 ? 0.0f : static_cast<float>(size) / static_cast<float>(byteRate);
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
    }
  }
  return 0.0f;
}

}  // namespace engine
