#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes interleaved float samples (-1..1) as a 16-bit PCM WAV, with triangular dither so quiet tails fade
// into noise-free silence instead of stepping. The dither is seeded, so a render is the same every time.
bool WriteWav16(const std::string& path, const std::vector<float>& samples, int channels, int rate,
                std::uint32_t seed, std::string& error);
