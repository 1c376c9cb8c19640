/*
 * Turns text into enciphered Base64 and back, with nettle doing the block cipher and the encoding.
 * A caller first obtains a key from MakeKey, which can fail, and passes it to Encrypt or Decrypt.
 * No state is kept between calls: each sets up its own cipher context and initialisation vector.
 */
#include "game/core/PrefsCipher.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <vector>

#include "engine/Log.h"

#ifndef MORVANTIS_PREFS_KEY_PART
#error "MORVANTIS_PREFS_KEY_PART (the fixed part of the save cipher key) is set by the build"
#endif

namespace {

// Two parts of this length fill the 8-byte key exactly.
constexpr std::size_t kPartLength = 4;

// Gives nettle's DES function the const void* context that the CBC routines expect of a callback.
void DesEncrypt(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
  des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void DesDecrypt(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
  des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

// The cast matters where char is signed: byte 0xE3 would be -29 and pass as ASCII.
bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string_view PrefsCipher::FixedKeyPart() { return MORVANTIS_PREFS_KEY_PART; }

std::optional<PrefsCipher::Key> PrefsCipher::MakeKey(std::string_view deviceId) {
  const std::string_view fixed = FixedKeyPart();
  if (fixed.size() != kPartLength || !IsAscii(fixed)) {
    engine::Log::Error("PrefsCipher: the fixed key part must be 4 ASCII characters");
    return std::nullopt;
  }
  // Longer identifiers are fine, since only the first four characters are examined and used.
  if (deviceId.size() < kPartLength || !IsAscii(deviceId.substr(0, kPartLength))) {
    engine::Log::Error("PrefsCipher: the device identifier cannot make a key");
    return std::nullopt;
  }
  Key key{};
  for (std::size_t i = 0; i < kPartLength; ++i) {
    key[i] = static_cast<std::uint8_t>(fixed[i]);
    key[kPartLength + i] = static_cast<std::uint8_t>(deviceId[i]);
  }
  return key;
}

std::string PrefsCipher::Encrypt(std::string_view text, const Key& key) {
  if (text.empty()) return "";
  des_ctx ctx;
  des_set_key(&ctx, key.data());
  // Ranges from 1 to 8: 10 bytes get 6, and 16 get a whole extra block of 8, so the last byte is
  // always a pad count.
  const std::size_t pad = DES_BLOCK_SIZE - text.size() % DES_BLOCK_SIZE;
  std::vector<std::uint8_t> plain(text.begin(), text.end());
  plain.insert(plain.end(), pad, static_cast<std::uint8_t>(pad));
  std::vector<std::uint8_t> cipher(plain.size());
  std::array<std::uint8_t, DES_BLOCK_SIZE> iv{};
  // CBC overwrites the vector as it runs, so it works on a copy of the key.
  std::copy(key.begin(), key.end(), iv.begin());
  cbc_encrypt(&ctx, &DesEncrypt, DES_BLOCK_SIZE, iv.data(), plain.size(), cipher.data(), plain.data());
  std::string out(BASE64_ENCODE_RAW_LENGTH(cipher.size()), '\0');
  base64_encode_raw(out.data(), cipher.size(), cipher.data());
  return out;
}

std::optional<std::string> PrefsCipher::Decrypt(std::string_view base64, const Key& key) {
  if (base64.empty()) return std::string();
  base64_decode_ctx b64;
  base64_decode_init(&b64);
  // An upper bound; the decoder reports the real length, and the buffer is cut to it below.
  std::vector<std::uint8_t> cipher(BASE64_DECODE_LENGTH(base64.size()));
  std::size_t length = cipher.size();
  if (base64_decode_update(&b64, &length, cipher.data(), base64.size(), base64.data()) != 1 ||
      base64_decode_final(&b64) != 1) {
    return std::nullopt;
  }
  cipher.resize(length);
  // Also guarantees that plain.back() has a byte to read.
  if (cipher.empty() || cipher.size() % DES_BLOCK_SIZE != 0) return std::nullopt;
  des_ctx ctx;
  des_set_key(&ctx, key.data());
  std::array<std::uint8_t, DES_BLOCK_SIZE> iv{};
  std::copy(key.begin(), key.end(), iv.begin());
  std::vector<std::uint8_t> plain(cipher.size());
  cbc_decrypt(&ctx, &DesDecrypt, DES_BLOCK_SIZE, iv.data(), cipher.size(), plain.data(), cipher.data());
  const std::size_t pad = plain.back();
  // Must precede the loop, where a pad larger than the text would wrap the unsigned start index.
  if (pad == 0 || pad > DES_BLOCK_SIZE) return std::nullopt;
  for (std::size_t i = plain.size() - pad; i < plain.size(); ++i) {
    if (plain[i] != pad) return std::nullopt;
  }
  return std::string(plain.begin(), plain.end() - static_cast<std::ptrdiff_t>(pad));
}
