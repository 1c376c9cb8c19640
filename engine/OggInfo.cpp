/*
 * Reads the length of Ogg Vorbis files and tests whether they decode, through libvorbisfile. A
 * small owner object opens the file and closes it on whichever path the function returns. Seconds
 * takes the length the library reports without decoding, while Check decodes to the end and
 * compares the result with that length.
 */
#include "engine/OggInfo.h"

#include <vorbis/vorbisfile.h>

#include <array>

namespace engine {
namespace {

// Opens the file for the lifetime of the object.
class OggFile {
 public:
  explicit OggFile(const std::filesystem::path& file) { status_ = ov_fopen(file.string().c_str(), &vf_); }
  ~OggFile() {
    // ov_clear belongs to a successful ov_fopen only.
    if (status_ == 0) ov_clear(&vf_);
  }
  // A copy would clear the same decoder state twice.
  OggFile(const OggFile&) = delete;
  OggFile& operator=(const OggFile&) = delete;
  bool Open() const { return status_ == 0; }
  int Status() const { return status_; }
  OggVorbis_File* Get() { return &vf_; }

 private:
  OggVorbis_File vf_{};
  int status_ = -1;
};

std::string OpenError(int status) {
  switch (status) {
    case OV_ENOTVORBIS: return "not an Ogg Vorbis file";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "damaged Vorbis header";
    case OV_EREAD: return "cannot be read";
    default: return "not a readable Ogg Vorbis file";
  }
}

}  // namespace

float OggInfo::Seconds(const std::filesystem::path& file) {
  OggFile ogg(file);
  if (!ogg.Open()) return 0.0f;
  const double seconds = ov_time_total(ogg.Get(), -1);
  // The library reports failure as a negative value, which becomes 0 here.
  return seconds > 0.0 ? static_cast<float>(seconds) : 0.0f;
}

std::string OggInfo::Check(const std::filesystem::path& file, float* seconds) {
  OggFile ogg(file);
  if (!ogg.Open()) return OpenError(ogg.Status());
  const vorbis_info* info = ov_info(ogg.Get(), -1);
  if (info == nullptr || info->channels < 1 || info->channels > 2) return "needs one or two channels";
  if (info->rate < 8000 || info->rate > 96000) return "sample rate " + std::to_string(info->rate) + " is out of range";
  // Counted per channel, like `frames` below, so the two can be compared.
  const ogg_int64_t total = ov_pcm_total(ogg.Get(), -1);
  if (total <= 0) return "holds no samples";
  // A damaged page shows up as a hole or a bad link while decoding, or as fewer samples than the headers say.
  std::array<char, 16384> buffer{};
  ogg_int64_t frames = 0;
  int section = 0;
  for (;;) {
    // Asks for little-endian, signed 16-bit samples. A call may return fewer bytes than the buffer
    // holds; 0 marks the end and a negative value an error.
    const long got = ov_read(ogg.Get(), buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &section);
    if (got == 0) break;
    if (got < 0) return got == OV_HOLE ? "damaged: data is missing in the stream" : "damaged: the stream cannot be decoded";
    // Two bytes per sample and channel: 4096 bytes are 1024 frames in stereo and 2048 in mono.
    frames += got / (2 * info->channels);
  }
  if (frames != total) return "damaged: decodes to " + std::to_string(frames) + " of " + std::to_string(total) + " samples";
  // Reached only when all checks passed, so `seconds` is untouched on an error. 88200 samples at a
  // rate of 44100 give 2.0.
  if (seconds != nullptr) *seconds = static_cast<float>(static_cast<double>(total) / static_cast<double>(info->rate));
  return {};
}

}  // namespace engine
