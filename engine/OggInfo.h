#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Ogg Vorbis files read through libvorbisfile.
class OggInfo {
 public:
  // Length in seconds from the stream's headers and last page; 0 when it is not a readable Ogg Vorbis file.
  static float Seconds(const std::filesystem::path& file);
  // Decodes the whole stream. Empty when it plays through cleanly, else what is wrong; `seconds` gets the
  // length when it is given.
  static std::string Check(const std::filesystem::path& file, float* seconds = nullptr);
};

}  // namespace engine
