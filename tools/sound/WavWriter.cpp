/*
 * Writes a fixed 44-byte header followed by the samples, which are dithered, rounded and gathered
 * in memory before going out in one write.
 */
#include "tools/sound/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>

bool WriteWav16(const std::string& path, const std::vector<float>& samples, int channels, int rate,
                std::uint32_t seed, std::string& error) {
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  // Bytes are split by hand, low byte first as WAV requires, whatever the byte order of the host.
  auto u32 = [&](std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out.write(b, 4);
  };
  auto u16 = [&](std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    out.write(b, 2);
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the data
  // chunk's head, then the samples.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> half(-0.5f, 0.5f);
  std::vector<char> bytes;
  bytes.reserve(samples.size() * 2);
  for (float s : samples) {
    // Exact digital silence stays silent (the fades at both ends of an effect end on true zero).
    const float dither = s == 0.0f ? 0.0f : half(random) + half(random);
    // Clamping comes after the dither: a full-scale 32767 plus 0.6 would round to 32768 and wrap
    // to -32768 in 16 bits.
    const long v = std::lround(std::clamp(s * 32767.0f + dither, -32768.0f, 32767.0f));
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Stream errors stick, so this test also catches a failed header write.
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}
