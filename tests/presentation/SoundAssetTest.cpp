// The rendered music and effects, as the game ships them: decoded and measured.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "game/presentation/SoundManager.h"

namespace {

namespace fs = std::filesystem;

// One decoded clip. A reader that cannot use its file returns it with zero channels; Frames() then
// answers 0 instead of dividing by zero, and the ASSERT on the channel count ends the test.
struct Pcm {
  int channels = 0;
  int rate = 0;
  std::vector<float> samples;  // interleaved
  std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// Decodes the whole file. ov_read_float hands out one array per channel and may give fewer frames
// than asked for, so each block is appended interleaved until it returns 0 at the end or a
// negative error. After an error the clip is just shorter.
Pcm DecodeOgg(const fs::path& file) {
  Pcm pcm;
  OggVorbis_File vf;
  if (ov_fopen(file.string().c_str(), &vf) != 0) return pcm;
  pcm.channels = ov_info(&vf, -1)->channels;
  pcm.rate = static_cast<int>(ov_info(&vf, -1)->rate);
  pcm.samples.reserve(static_cast<std::size_t>(ov_pcm_total(&vf, -1)) * static_cast<std::size_t>(pcm.channels));
  for (;;) {
    float** channels = nullptr;
    int section = 0;
    const long frames = ov_read_float(&vf, &channels, 4096, &section);
    if (frames <= 0) break;
    const std::size_t at = pcm.samples.size();
    pcm.samples.resize(at + static_cast<std::size_t>(frames * pcm.channels));
    // Taken after the resize, which may move the samples.
    float* out = pcm.samples.data() + at;
    for (long i = 0; i < frames; ++i) {
      for (int c = 0; c < pcm.channels; ++c) *out++ = channels[c][i];
    }
  }
  ov_clear(&vf);
  return pcm;
}

// Reads a WAV by fixed offsets: channels at byte 22, rate at 24, samples from 44. This holds only
// for 16-bit clips with no other chunk before the data. The bytes 00 80 become -32768 and so -1.0.
Pcm ReadWav16(const fs::path& file) {
  Pcm pcm;
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> d{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (d.size() < 44) return pcm;
  pcm.channels = d[22];
  pcm.rate = d[24] | (d[25] << 8) | (d[26] << 16);
  for (std::size_t i = 44; i + 1 < d.size(); i += 2) {
    pcm.samples.push_back(static_cast<float>(static_cast<std::int16_t>(d[i] | (d[i + 1] << 8))) / 32768.0f);
  }
  return pcm;
}

// The floor of 1e-9 (-180 dB) keeps silence from giving minus infinity. Full scale is 0 dB, and
// 0.5 is about -6 dB.
double Db(double v) { return 20.0 * std::log10(std::max(v, 1e-9)); }
double Peak(const Pcm& p) {
  double peak = 0.0;
  for (float s : p.samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  return peak;
}
double Rms(const Pcm& p) {
  double sum = 0.0;
  for (float s : p.samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(p.samples.size(), 1)));
}

fs::path Rendered(const std::string& path) { return engine::Resources::GeneratedRoot() / path; }

TEST(SoundAssetTest, EveryPieceLoopsSeamlesslyWithHeadroomAtACommonLoudness) {
  std::vector<double> levels;
  for (int i = 0; i < SoundManager::kBGMCount; ++i) {
    const auto type = static_cast<SoundManager::BGM>(i);
    const std::string name = SoundManager::GetBGMName(type);
    SCOPED_TRACE(name);
    const Pcm pcm = DecodeOgg(Rendered(SoundManager::BGMPath(type) + ".ogg"));
    ASSERT_EQ(pcm.channels, 2);
    ASSERT_EQ(pcm.rate, 44100);
    const double seconds = static_cast<double>(pcm.Frames()) / pcm.rate;
    EXPECT_GE(seconds, 45.0);
    EXPECT_LE(seconds, 90.0);
    EXPECT_LT(Db(Peak(pcm)), -1.0) << "peak above -1 dBFS after encoding";
    levels.push_back(Db(Rms(pcm)));
    // The step from the last frame to the first is no bigger than the steps around it: a click would be.
    const std::size_t n = pcm.Frames();
    const std::size_t near = static_cast<std::size_t>(pcm.rate) / 100;  // 10 ms each side
    for (int c = 0; c < pcm.channels; ++c) {
      auto at = [&](std::size_t f) { return static_cast<double>(pcm.samples[(f % n) * 2 + static_cast<std::size_t>(c)]); };
      double local = 0.0;
      // Frame numbers wrap at n, so these steps run through the end into the start. The step from
      // n - 1 to 0 is the seam itself and is left out, or it would raise the limit it is judged
      // by.
      for (std::size_t f = n - near; f < n + near; ++f) {
        if (f != n - 1) local = std::max(local, std::fabs(at(f + 1) - at(f)));
      }
      const double seam = std::fabs(at(0) - at(n - 1));
      // If the largest step nearby is 0.01, the seam may reach 0.017. The constant leaves a little
      // room where the music is almost still.
      EXPECT_LE(seam, 1.5 * local + 0.002) << "channel " << c << ": the loop point steps by " << seam;
    }
  }
  ASSERT_EQ(levels.size(), static_cast<std::size_t>(SoundManager::kBGMCount));
  std::vector<double> sorted = levels;
  std::sort(sorted.begin(), sorted.end());
  // A median, so that one loud piece does not shift the mark for the rest: levels of -20, -18 and
  // -17 give -18 and allow -21 to -15. Sorting a copy keeps `levels` in enum order for the names
  // below.
  const double median = sorted[sorted.size() / 2];
  for (std::size_t i = 0; i < levels.size(); ++i) {
    EXPECT_NEAR(levels[i], median, 3.0) << SoundManager::GetBGMName(static_cast<SoundManager::BGM>(i));
  }
}

TEST(SoundAssetTest, EveryEffectStartsAndEndsOnSilenceUnderTheCeiling) {
  for (int i = 0; i < SoundManager::kSECount; ++i) {
    const auto type = static_cast<SoundManager::SE>(i);
    if (SoundManager::IsSilent(type)) continue;
    const std::string name = SoundManager::GetSEName(type);
    SCOPED_TRACE(name);
    const Pcm pcm = ReadWav16(Rendered(SoundManager::SEPath(type) + ".wav"));
    ASSERT_EQ(pcm.channels, 1);
    ASSERT_GT(pcm.samples.size(), 100u);
    const double peak = Peak(pcm);
    EXPECT_LT(Db(peak), -1.0);
    EXPECT_GT(Db(peak), -20.0) << "nearly silent";
    EXPECT_EQ(pcm.samples.front(), 0.0f);
    EXPECT_EQ(pcm.samples.back(), 0.0f);
    // The last 2 ms are the end of the fade: far below the peak.
    const std::size_t tail = static_cast<std::size_t>(pcm.rate) / 500;
    double end = 0.0;
    for (std::size_t k = pcm.samples.size() - tail; k < pcm.samples.size(); ++k) {
      end = std::max(end, static_cast<double>(std::fabs(pcm.samples[k])));
    }
    EXPECT_LT(end, peak * 0.05) << "the clip stops on a step";
    double mean = 0.0;
    for (float s : pcm.samples) mean += s;
    EXPECT_LT(std::fabs(mean / static_cast<double>(pcm.samples.size())), 0.01) << "offset from zero";
  }
}

}  // namespace
