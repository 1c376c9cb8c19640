#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Facts about a picture resource ("Images/Other/PlayerLVup" -> a .png under the asset roots), read from
// the file so the headless backend needs no image library.
//
// A picture may be stored at a higher density than the canvas: "Mon_Rat_Cave@3x.png" holds three file
// pixels per canvas unit. Its size here is in canvas units (the file's size divided by 3), so code that
// sizes a node from a picture gets the same rect whatever the density, and the renderer draws the dense
// file into it without blurring. Under one root the plain file wins over a dense one.
class PictureInfo {
 public:
  struct Size {
    int width = 0;
    int height = 0;
  };
  struct Found {
    std::filesystem::path file;
    int density = 1;  // file pixels per canvas unit
  };
  static bool Exists(std::string_view resourcePath);
  // The picture's size in canvas units; none when missing or not a PNG.
  static std::optional<Size> PixelSize(std::string_view resourcePath);
  static std::optional<Found> Find(std::string_view resourcePath);

  // The density a file name declares ("X@3x.png" -> 3, "X.png" -> 1; 0 for a malformed "@..x").
  static int DensityOfFileName(std::string_view fileName);

  // Reads a PNG file's structure: signature, IHDR first, every chunk whole with a matching CRC, at least one
  // IDAT, IEND last with nothing after it. The file's pixel size, or none with the reason in `error`.
  static std::optional<Size> ReadPng(const std::filesystem::path& file, std::string& error);
  static std::optional<Size> ReadPng(const unsigned char* data, std::size_t size, std::string& error);
};

}  // namespace engine
