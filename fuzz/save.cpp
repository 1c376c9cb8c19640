// The save file's text, read from memory as opening the store reads the file. Whatever was read must
// write out and read back unchanged: a value that does not survive its own round trip is lost at the
// next start. The enciphered form's reader takes the same bytes.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/core/PrefsCipher.h"
#include "game/core/PrefsStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  PrefsStore::ReadText(text);
  const std::string written = PrefsStore::Serialize();
  FUZZ_CHECK(!PrefsStore::ReadText(written), "a written save drops entries when read back");
  FUZZ_CHECK(PrefsStore::Serialize() == written, "a written save reads back different");

  static const auto key = PrefsCipher::MakeKey("fuzz-device-0001");
  if (key) {
    if (const auto plain = PrefsCipher::Decrypt(text, *key)) {
      FUZZ_CHECK(PrefsCipher::Decrypt(PrefsCipher::Encrypt(*plain, *key), *key) == plain,
                 "an enciphered save does not decipher to what was enciphered");
    }
  }
  return 0;
}
