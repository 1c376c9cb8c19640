/*
 * Builds a complete greyscale PNG in memory and writes it to disk. Bytes lays out the raw rows,
 * wraps them in a zlib stream and hands header, pixels and end marker to Chunk, which adds length
 * and checksum.
 */
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Writes small valid PNG files for tests (grey pixels, zlib "stored" blocks, so no compressor is needed).
namespace png_writer {

inline std::uint32_t Crc(const std::string& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

inline void Be32(std::string& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
}

inline void Chunk(std::string& out, const std::string& type, const std::string& data) {
  Be32(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers type and data, but not the length written before them.
  const std::string body = type + data;
  out += body;
  Be32(out, Crc(body));
}

// The bytes of a w x h 8-bit greyscale PNG.
inline std::string Bytes(int w, int h) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back('\0');  // filter: none
    raw.append(static_cast<std::size_t>(w), static_cast<char>(0x80));
  }
  std::string z{'\x78', '\x01'};
  std::size_t at = 0;
  do {
    // A stored block's length has 16 bits, hence the cap. A 300 x 300 picture has 300 * 301 =
    // 90300 raw bytes and takes two blocks, 65535 and 24765; only the second carries the final
    // flag.
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    z.push_back(at + n == raw.size() ? '\x01' : '\x00');
    z.push_back(static_cast<char>(n & 0xFF));
    z.push_back(static_cast<char>(n >> 8));
    // The length is repeated as its complement, low byte first, as the stored format demands.
    z.push_back(static_cast<char>(~n & 0xFF));
    z.push_back(static_cast<char>((~n >> 8) & 0xFF));
    z.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  // Adler-32 runs over the uncompressed rows, filter bytes included, and is stored high byte
  // first, unlike the block lengths.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Be32(z, (b << 16) | a);
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  Be32(ihdr, static_cast<std::uint32_t>(w));
  Be32(ihdr, static_cast<std::uint32_t>(h));
  // The explicit 5 is needed because the literal holds zero bytes, at which a plain conversion
  // would stop.
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", "");
  return out;
}

inline void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

inline void Write(const std::filesystem::path& file, int w, int h) { Write(file, Bytes(w, h)); }

}  // namespace png_writer
