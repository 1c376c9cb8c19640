// The save store end to end through real files: the input is a save file (and, by its first byte, a
// pending flush and a backup beside it), the store opens them as a start-up does, the game writes and
// flushes, and a second start-up must read back exactly what was flushed. Slow (files and syncs): the
// in-memory target "save" searches the text format; this one the start-up's file handling.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Platform.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/PrefsStore.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  engine::Platform::SetDataDir(fuzz::DataDir());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fs::path dir = fuzz::DataDir();
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  const std::uint8_t layout = data[0];
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  // Bit 0: the save file; bit 1: a finished temporary file with its marker (a pause flush); bit 2: only
  // the backup (a crash between the two renames); bit 3: the enciphered file name.
  const fs::path save = dir / ((layout & 8) != 0 ? "AdvancedPlayerPrefs.txt" : "PlayerPrefs.txt");
  if ((layout & 1) != 0) WriteFile(save, text);
  if ((layout & 2) != 0) {
    WriteFile(dir / "TempPlayerPrefs.txt", text);
    WriteFile(dir / "Writing.dat", "");
  }
  if ((layout & 4) != 0) WriteFile(fs::path(save.string() + "_bkup"), text);

  PrefsStore::Reopen();
  PrefsStore::SetInt("Fuzz.Counter", PrefsStore::GetInt("Fuzz.Counter") + 1);
  PrefsStore::SetString("Fuzz.Text", text.substr(0, 64));
  const bool flushed = PrefsStore::Flush((layout & 16) != 0);
  const std::string expected = PrefsStore::Serialize();
  PrefsStore::Reopen();
  if (flushed) FUZZ_CHECK(PrefsStore::Serialize() == expected, "a flushed save did not read back whole");
  PrefsStore::Reopen();
  return 0;
}
