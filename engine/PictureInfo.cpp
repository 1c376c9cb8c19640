#include "engine/PictureInfo.h"

#include <array>
#include <cstring>
#include <fstream>

#include "engine/Resources.h"

namespace engine {

bool PictureInfo::Exists(std::string_view resourcePath) {
  return Resources::Resolve(resourcePath, {".png"}).has_value();
}

std::optional<PictureInfo::Size> PictureInfo::PixelSize(std::string_view resourcePath) {
  auto file = Resources::Resolve(resourcePath, {".png"});
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(head.data(), kSignature, 8) != 0 || std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  auto be32 = [&](int at) {
    return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
  };
  return Size{be32(16), be32(20)};
}

}  // namespace engine
