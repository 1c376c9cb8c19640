#include "engine/WavInfo.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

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

std::string WavInfo::Check(const std::filesystem::path& file, float* seconds) {
  std::error_code ec;
  const auto fileSize = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) return "cannot be read";
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
      std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
    return "not a WAV file";
  }
  std::uint64_t at = riff.size();
  bool haveFormat = false;
  std::uint32_t byteRate = 0;
  std::uint32_t blockAlign = 0;
  for (int chunk = 0; chunk < 64; ++chunk) {
    std::array<unsigned char, 8> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) break;
    at += head.size();
    const std::uint32_t size = Le32(head.data() + 4);
    if (at + size > fileSize) {
      return std::string("the ") + std::string(reinterpret_cast<const char*>(head.data()), 4) + " chunk is cut short";
    }
    if (std::memcmp(head.data(), "fmt ", 4) == 0) {
      std::array<unsigned char, 16> fmt{};
      if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return "damaged format chunk";
      const unsigned format = fmt[0] | (fmt[1] << 8);
      const unsigned channels = fmt[2] | (fmt[3] << 8);
      const std::uint32_t rate = Le32(fmt.data() + 4);
      byteRate = Le32(fmt.data() + 8);
      blockAlign = fmt[12] | (fmt[13] << 8);
      const unsigned bits = fmt[14] | (fmt[15] << 8);
      if (format != 1 && format != 3 && format != 0xFFFE) return "neither PCM nor float samples";
      if (channels < 1 || channels > 2) return "needs one or two channels";
      if (rate < 8000 || rate > 96000) return "sample rate " + std::to_string(rate) + " is out of range";
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return "unsupported sample size";
      if (blockAlign != channels * bits / 8 || byteRate != rate * blockAlign) return "inconsistent format chunk";
      haveFormat = true;
      in.seekg(static_cast<std::streamoff>(size - fmt.size() + (size & 1u)), std::ios::cur);
    } else if (std::memcmp(head.data(), "data", 4) == 0) {
      if (!haveFormat) return "samples before the format chunk";
      if (size == 0) return "holds no samples";
      if (size % blockAlign != 0) return "ends in the middle of a sample";
      if (seconds != nullptr) *seconds = static_cast<float>(size) / static_cast<float>(byteRate);
      return {};
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
    }
    at += size + (size & 1u);
  }
  return haveFormat ? "no data chunk" : "no format chunk";
}

}  // namespace engine
