#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Facts about a picture resource ("Images/Other/PlayerLVup" -> a .png under the asset roots), read from
// the file header so the headless backend needs no image library.
class PictureInfo {
 public:
  struct Size {
    int width = 0;
    int height = 0;
  };
  static bool Exists(std::string_view resourcePath);
  static std::optional<Size> PixelSize(std::string_view resourcePath);
};

}  // namespace engine
