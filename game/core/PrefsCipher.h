#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The enciphered form of the save file: DES in CBC mode with PKCS#7 padding, the cipher bytes in Base64.
// Key and initialisation vector are the same 8 ASCII bytes: a fixed 4-character part (the build setting
// MORVANTIS_PREFS_KEY_PART) followed by the first 4 characters of the device identifier. The game only ever
// reads this form when such a file is present; it is no protection of anything.
class PrefsCipher {
 public:
  using Key = std::array<std::uint8_t, 8>;

  // None (with an error log) when the device identifier is shorter than 4 characters or not ASCII.
  static std::optional<Key> MakeKey(std::string_view deviceId);
  static std::string_view FixedKeyPart();

  // Empty text gives empty text.
  static std::string Encrypt(std::string_view text, const Key& key);
  // None when the text is not Base64, not a whole number of blocks, or its padding is wrong.
  static std::optional<std::string> Decrypt(std::string_view base64, const Key& key);
};
