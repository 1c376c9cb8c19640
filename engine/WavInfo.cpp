/*
 * Walks the chunks of a RIFF/WAVE file to find its playing time, and can say why a file is
 * unusable. Seconds reads just the chunk headers and the format fields from disk and answers 0 on
 * trouble. Check needs the whole file in memory, because it compares chunk lengths with the bytes
 * that are there. In both, the format chunk must come before the samples, since the length is the
 * data size divided by the byte rate.
 */
#include "engine/WavInfo.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {
// Builds the value byte by byte, so neither the host's byte order nor the alignment of p matters.
// p must have four readable bytes.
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
  // The cap of 64 chunks ends the walk on a file that is nothing but tiny chunks.
  for (int chunk = 0; chunk < 64; ++chunk) {
    std::array<unsigned char, 8> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return 0.0f;
    const std::uint32_t size = Le32(head.data() + 4);
    if (std::memcmp(head.data(), "fmt ", 4) == 0) {
      std::array<unsigned char, 16> fmt{};
      if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return 0.0f;
      byteRate = Le32(fmt.data() + 8);
      // Skips what is left of the chunk plus its pad byte: a size of 18 skips 2 more bytes, a size
      // of 17 also 2.
      in.seekg(static_cast<std::streamoff>(size - fmt.size() + (size & 1u)), std::ios::cur);
    } else if (std::memcmp(head.data(), "data", 4) == 0) {
      // 352800 bytes at 176400 bytes a second give 2 seconds. A rate still at 0 means no format
      // chunk came first, or it held 0.
      return byteRate == 0 ? 0.0f : static_cast<float>(size) / static_cast<float>(byteRate);
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
    }
  }
  return 0.0f;
}

std::string WavInfo::Check(const std::filesystem::path& file, float* seconds) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot be read";
  const std::vector<unsigned char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return Check(data.data(), data.size(), seconds);
}

// The first data chunk decides the answer and later chunks are not looked at. `seconds` is written
// on success alone.
std::string WavInfo::Check(const unsigned char* data, std::size_t size, float* seconds) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    return "not a WAV file";
  }
  std::size_t at = 12;
  bool haveFormat = false;
  std::uint32_t byteRate = 0;
  std::uint32_t blockAlign = 0;
  // `at` never passes `size`, so the unsigned subtraction cannot wrap.
  for (int chunk = 0; chunk < 64 && size - at >= 8; ++chunk) {
    const unsigned char* head = data + at;
    const std::uint32_t length = Le32(head + 4);
    at += 8;
    // Compared with the bytes left, because at + length could overflow where size_t has 32 bits.
    if (length > size - at) return "the " + std::string(reinterpret_cast<const char*>(head), 4) + " chunk is cut short";
    const unsigned char* body = data + at;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (length < 16) return "damaged format chunk";
      const unsigned format = body[0] | (body[1] << 8);
      const unsigned channels = body[2] | (body[3] << 8);
      const std::uint32_t rate = Le32(body + 4);
      byteRate = Le32(body + 8);
      blockAlign = body[12] | (body[13] << 8);
      const unsigned bits = body[14] | (body[15] << 8);
      if (format != 1 && format != 3 && format != 0xFFFE) return "neither PCM nor float samples";
      if (channels < 1 || channels > 2) return "needs one or two channels";
      if (rate < 8000 || rate > 96000) return "sample rate " + std::to_string(rate) + " is out of range";
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return "unsupported sample size";
      // Two channels of 16 bits need a block of 4 bytes, and at 44100 Hz a byte rate of 176400.
      // With the limits above, this also keeps both divisors used for the data chunk from being 0.
      if (blockAlign != channels * bits / 8 || byteRate != rate * blockAlign) return "inconsistent format chunk";
      haveFormat = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!haveFormat) return "samples before the format chunk";
      if (length == 0) return "holds no samples";
      if (length % blockAlign != 0) return "ends in the middle of a sample";
      if (seconds != nullptr) *seconds = static_cast<float>(length) / static_cast<float>(byteRate);
      return {};
    }
    at += length;
    // A length of 5 moves on by 6. A last chunk without its pad byte is accepted, and `at` stays
    // within the data.
    if ((length & 1u) != 0 && at < size) ++at;  // chunks are padded to an even size
  }
  return haveFormat ? "no data chunk" : "no format chunk";
}

}  // namespace engine
