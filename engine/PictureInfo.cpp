/*
 * Finds the PNG file behind a picture resource and reads its dimensions without decoding the
 * image. PixelSize looks at the first 24 bytes only and divides by the density taken from the file
 * name. ReadPng walks the chunks to the end, checks their structure and checksums, and gives the
 * file's own pixel size with no density applied.
 */
#include "engine/PictureInfo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <span>
#include <vector>

#include "engine/Resources.h"

namespace engine {
namespace {

// Extensions tried in order under each root: the plain file first, then the dense ones.
const std::vector<std::string>& Extensions() {
  static const std::vector<std::string> kExtensions{".png", "@2x.png", "@3x.png", "@4x.png"};
  return kExtensions;
}

// Table-driven CRC-32 as PNG uses it, with the table built on the first call. The result is the
// raw register: the final inversion is left to the caller.
std::uint32_t Crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
  static const auto kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return crc;
}

// PNG stores numbers with the highest byte first: 00 00 01 2C reads as 300.
std::uint32_t Be32(const unsigned char* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

}  // namespace

int PictureInfo::DensityOfFileName(std::string_view fileName) {
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole name is kept.
  std::string_view stem = fileName.substr(fileName.rfind('/') + 1);
  if (stem.size() >= 4 && stem.substr(stem.size() - 4) == ".png") stem.remove_suffix(4);
  const auto at = stem.rfind('@');
  if (at == std::string_view::npos) return 1;
  const std::string_view tail = stem.substr(at + 1);
  // Only 2 to 4 count: "X@3x" leaves the tail "3x" and gives 3, while "X@1x" and "X@5x" fall
  // through to 0.
  if (tail.size() == 2 && tail[1] == 'x' && tail[0] >= '2' && tail[0] <= '4') return tail[0] - '0';
  return 0;
}

std::optional<PictureInfo::Found> PictureInfo::Find(std::string_view resourcePath) {
  auto file = Resources::Resolve(resourcePath, Extensions());
  if (!file) return std::nullopt;
  const int density = DensityOfFileName(file->filename().string());
  // A malformed suffix counts as density 1, which also keeps PixelSize from dividing by zero.
  return Found{*file, density > 0 ? density : 1};
}

bool PictureInfo::Exists(std::string_view resourcePath) { return Find(resourcePath).has_value(); }

std::optional<PictureInfo::Size> PictureInfo::PixelSize(std::string_view resourcePath) {
  auto found = Find(resourcePath);
  if (!found) return std::nullopt;
  std::ifstream in(found->file, std::ios::binary);
  // Just enough for the size: 8 bytes of signature, 4 of chunk length, the type at 12, the width
  // at 16 and the height at 20. A shorter file gives none.
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  if (std::memcmp(head.data(), kSignature, 8) != 0 || std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  const int d = found->density;
  // Integer division drops the remainder: 301 file pixels at density 3 become 100 units.
  return Size{static_cast<int>(Be32(head.data() + 16)) / d, static_cast<int>(Be32(head.data() + 20)) / d};
}

std::optional<PictureInfo::Size> PictureInfo::ReadPng(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    error = "cannot read the file";
    return std::nullopt;
  }
  // The file was opened at its end, so tellg gives its size; a failed tellg returns -1 and is
  // clamped to 0.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot read the file";
    return std::nullopt;
  }
  return ReadPng(bytes.data(), bytes.size(), error);
}

std::optional<PictureInfo::Size> PictureInfo::ReadPng(const unsigned char* data, std::size_t count,
                                                      std::string& error) {
  const std::span<const unsigned char> bytes(data, count);
  // The length is tested first, so memcmp never reads past a short or empty buffer.
  if (bytes.size() < 8 || std::memcmp(data, kSignature, 8) != 0) {
    error = "not a PNG file (bad signature)";
    return std::nullopt;
  }
  std::size_t at = 8;
  Size size;
  bool sawIdat = false;
  bool first = true;
  while (true) {
    // A chunk takes at least 12 bytes: length, type and CRC, 4 each. `at` never exceeds the size,
    // so the subtraction cannot wrap. A file that stops without IEND also ends up here, with 0
    // bytes left.
    if (bytes.size() - at < 12) {
      error = "truncated: the file ends inside a chunk";
      return std::nullopt;
    }
    const std::uint32_t length = Be32(&bytes[at]);
    const unsigned char* type = &bytes[at + 4];
    // Compared with the bytes that remain, not added to `at`, so a huge length cannot overflow.
    // The reads below rely on this check.
    if (length > bytes.size() - at - 12) {
      error = "truncated: a chunk runs past the end of the file";
      return std::nullopt;
    }
    const std::uint32_t stored = Be32(&bytes[at + 8 + length]);
    // The CRC covers type and data but not the length field, hence 4 + length bytes from `type`.
    if ((Crc32(type, 4 + static_cast<std::size_t>(length)) ^ 0xFFFFFFFFu) != stored) {
      error = "damaged: chunk " + std::string(reinterpret_cast<const char*>(type), 4) + " fails its CRC";
      return std::nullopt;
    }
    const std::string name(reinterpret_cast<const char*>(type), 4);
    if (first) {
      if (name != "IHDR" || length != 13) {
        error = "the first chunk is not a valid IHDR";
        return std::nullopt;
      }
      size = Size{static_cast<int>(Be32(&bytes[at + 8])), static_cast<int>(Be32(&bytes[at + 12]))};
      // Values with the top bit set turn negative in the cast and are refused here along with
      // zero.
      if (size.width <= 0 || size.height <= 0) {
        error = "empty picture (0 pixels wide or high)";
        return std::nullopt;
      }
      first = false;
    }
    if (name == "IDAT") sawIdat = true;
    // Advanced before the IEND test, so after the loop `at` is the first byte behind IEND. An IHDR
    // at 8 with length 13 moves it to 33.
    at += 12 + static_cast<std::size_t>(length);
    if (name == "IEND") break;
  }
  if (!sawIdat) {
    error = "no picture data (IDAT chunk)";
    return std::nullopt;
  }
  if (at != bytes.size()) {
    error = "bytes after the end of the picture (IEND)";
    return std::nullopt;
  }
  return size;
}

}  // namespace engine
