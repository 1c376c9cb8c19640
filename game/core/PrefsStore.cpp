#include "game/core/PrefsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "game/core/PrefsCipher.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kParametersSeparator = " ; ";
constexpr std::string_view kKeyValueSeparator = " : ";
constexpr std::string_view kBackupSuffix = "_bkup";
constexpr std::string_view kDamagedSuffix = ".damaged";
constexpr int kDamagedCopies = 5;

// A value with its entry as the file writes it ("key : value : tag"), made when the value changes, so a
// flush only joins the entries.
struct Entry {
  PrefsStore::Value value;
  std::string text;

  void Set(std::string_view key, PrefsStore::Value v);
};

using Table = std::map<std::string, Entry, std::less<>>;

// Puts the value under the key (replacing, unless told not to, or adding); answers whether the key was new.
bool Put(Table& table, std::string_view key, PrefsStore::Value value, bool replace = true) {
  auto it = table.find(key);
  if (it != table.end()) {
    if (replace) it->second.Set(key, std::move(value));
    return false;
  }
  it = table.emplace(std::string(key), Entry{}).first;
  it->second.Set(key, std::move(value));
  return true;
}

struct State {
  Table table;
  bool hashTableChanged = false;
  std::string serializedOutput;
  fs::path fileName;
  fs::path secureFileName;
  fs::path tempFileName;
  fs::path workingFlushFileName;
  std::optional<PrefsCipher::Key> bytes;  // made on first need: only the enciphered form uses it
  bool bytesMade = false;
  bool wasEncrypted = false;
  bool securityModeEnabled = false;
};

std::mutex& Guard() {
  static std::mutex guard;
  return guard;
}

std::unique_ptr<State>& Slot() {
  static std::unique_ptr<State> state;
  return state;
}

// ---- text forms -------------------------------------------------------------------------------------

// Backslash, ";" and ":" each get a backslash in front (so a backslash is doubled); runs of other
// characters are copied whole.
void AppendEscaped(std::string& out, std::string_view text) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' || c == ';' || c == ':') {
      out.append(text.data() + run, i - run);
      out += '\\';
      out += c;
      run = i + 1;
    }
  }
  out.append(text.data() + run, text.size() - run);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

void AppendFloat(std::string& out, float value) {
  char buffer[64];
  // Shortest text that reads back to the same float, always with '.', whatever the locale.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

template <typename T>
void AppendInteger(std::string& out, T value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendTextForm(std::string& out, const PrefsStore::Value& value) {
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          out += v;
        } else if constexpr (std::is_same_v<T, bool>) {
          out += v ? "True" : "False";
        } else if constexpr (std::is_same_v<T, float>) {
          AppendFloat(out, v);
        } else {
          AppendInteger(out, v);
        }
      },
      value);
}

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  std::from_chars_result result;
  if constexpr (std::is_floating_point_v<T>) {
    result = std::from_chars(text.data(), end, out, std::chars_format::general);
  } else {
    result = std::from_chars(text.data(), end, out);
  }
  return result.ec == std::errc() && result.ptr == end;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A value of the type named by the tag, or none when the tag is unknown or the text is not of that type.
std::optional<PrefsStore::Value> ParseValue(std::string_view text, std::string_view tag, bool& unknownTag) {
  unknownTag = false;
  if (tag == "System.String") return PrefsStore::Value(std::string(text));
  if (tag == "System.Int32") {
    std::int32_t v = 0;
    if (ParseNumber(text, v)) return PrefsStore::Value(v);
    return std::nullopt;
  }
  if (tag == "System.Int64") {
    std::int64_t v = 0;
    if (ParseNumber(text, v)) return PrefsStore::Value(v);
    return std::nullopt;
  }
  if (tag == "System.Single") {
    float v = 0;
    if (ParseNumber(text, v)) return PrefsStore::Value(v);
    return std::nullopt;
  }
  if (tag == "System.Boolean") {
    if (EqualsIgnoreCase(text, "True")) return PrefsStore::Value(true);
    if (EqualsIgnoreCase(text, "False")) return PrefsStore::Value(false);
    return std::nullopt;
  }
  unknownTag = true;
  return std::nullopt;
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separator, bool keepEmpty) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    const std::string_view piece =
        text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (keepEmpty || !piece.empty()) pieces.push_back(piece);
    if (at == std::string_view::npos) break;
    start = at + separator.size();
  }
  return pieces;
}

// Reads the file's text into the table. Damaged entries are dropped one by one with an error log, so the
// rest of the save survives; answers whether anything was dropped.
bool Deserialize(std::string_view input, Table& table) {
  bool dropped = false;
  for (std::string_view piece : Split(input, kParametersSeparator, false)) {
    const auto fields = Split(piece, kKeyValueSeparator, true);
    if (fields.size() < 3) {
      engine::Log::Error("PlayerPrefs::Deserialize() entry with " + std::to_string(fields.size()) +
                         " elements dropped");
      dropped = true;
      continue;
    }
    if (fields.size() >= 4) {
      engine::Log::Error("PlayerPrefs::Deserialize() parameterContent has " + std::to_string(fields.size()) +
                         " elements");
    }
    const std::string key = PrefsStore::Unescape(fields[0]);
    bool unknownTag = false;
    auto value = ParseValue(PrefsStore::Unescape(fields[1]), fields[2], unknownTag);
    if (!value) {
      if (unknownTag) {
        engine::Log::Error("Unsupported type: " + std::string(fields[2]));
      } else {
        engine::Log::Error("PlayerPrefs::Deserialize() value of " + key + " is not a " + std::string(fields[2]));
      }
      dropped = true;
      continue;
    }
    if (!Put(table, key, std::move(*value), false)) {
      engine::Log::Error("PlayerPrefs::Deserialize() key " + key + " occurs twice; the first is kept");
      dropped = true;
    }
  }
  return dropped;
}

// The whole file: one line, a final line break (as editors add) is not part of the last entry.
bool DeserializeFile(std::string_view input, Table& table) {
  if (input.ends_with('\n')) {
    input.remove_suffix(1);
    if (input.ends_with('\r')) input.remove_suffix(1);
  }
  if (input.empty()) return false;
  return Deserialize(input, table);
}

void Entry::Set(std::string_view key, PrefsStore::Value v) {
  value = std::move(v);
  text.clear();
  AppendEscaped(text, key);
  text += kKeyValueSeparator;
  if (const auto* str = std::get_if<std::string>(&value)) {
    AppendEscaped(text, *str);
  } else {
    AppendTextForm(text, value);  // numbers and booleans never hold ";", ":" or "\\"
  }
  text += kKeyValueSeparator;
  text += PrefsStore::TypeTag(value);
}

void SerializeInto(const Table& table, std::string& out) {
  out.clear();
  bool first = true;
  for (const auto& [key, entry] : table) {
    if (!first) out += kParametersSeparator;
    first = false;
    out += entry.text;
  }
}

// ---- files ------------------------------------------------------------------------------------------

// The system error of the last failed write or rename, for telling the player why.
int& LastErrno() {
  static int value = 0;
  return value;
}

PrefsStore::WriteFailureHandler& FailureHandler() {
  static PrefsStore::WriteFailureHandler handler;
  return handler;
}

PrefsStore::WriteFailure FailureOf(int error, const fs::path& folder) {
  PrefsStore::WriteFailure failure;
  failure.folder = folder;
  failure.detail = error != 0 ? std::strerror(error) : "unknown error";
  if (error == EROFS || error == EACCES || error == EPERM) failure.kind = PrefsStore::WriteFailure::Kind::ReadOnly;
  else if (error == ENOSPC || error == EDQUOT) failure.kind = PrefsStore::WriteFailure::Kind::Full;
  return failure;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

void RemoveIfExists(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

bool Rename(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) {
    LastErrno() = ec.value();
    engine::Log::Error("PlayerPrefs : cannot rename " + from.string() + " to " + to.string() + ": " + ec.message());
    return false;
  }
  return true;
}

std::optional<std::string> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

// Writes the whole text and syncs it to disk. Any failure (cannot open, short write, failed sync or close)
// answers false with the reason.
bool WriteDurably(const fs::path& path, std::string_view text, std::string& error, bool& openFailed) {
  openFailed = false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    openFailed = true;
    LastErrno() = errno;
    error = std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      LastErrno() = n < 0 ? errno : ENOSPC;  // a write that takes nothing: the disk is full
      error = n < 0 ? std::strerror(errno) : "short write";
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    LastErrno() = errno;
    error = std::string("fsync: ") + std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    LastErrno() = errno;
    error = std::string("close: ") + std::strerror(errno);
    return false;
  }
  return true;
}

fs::path BackupOf(const fs::path& target) {
  fs::path backup = target;
  backup += kBackupSuffix;
  return backup;
}

// Replaces the save file with the complete temporary file, keeping the old one as "_bkup" in between.
bool ReplaceSaveFile(State& s) {
  const fs::path& target = s.securityModeEnabled ? s.secureFileName : s.fileName;
  const fs::path backup = BackupOf(target);
  RemoveIfExists(backup);
  if (Exists(target) && !Rename(target, backup)) return false;
  if (!Rename(s.tempFileName, target)) {
    // Put the old save back where the next start looks for it.
    if (Exists(backup)) Rename(backup, target);
    return false;
  }
  RemoveIfExists(backup);
  // The save in the other form is older now, and so is its backup: left in place, the enciphered one (or
  // its backup, put back at the next start) would be read first.
  const fs::path& other = s.securityModeEnabled ? s.fileName : s.secureFileName;
  RemoveIfExists(other);
  RemoveIfExists(BackupOf(other));
  return true;
}

fs::path DamagedCopy(const fs::path& path, int number) {
  fs::path copy = path;
  copy += kDamagedSuffix;
  if (number > 1) copy += "." + std::to_string(number);
  return copy;
}

// Keeps a copy of a save that could not be read whole: ".damaged", then ".damaged.2" up to
// kDamagedCopies, oldest first. A copy with the same bytes as a kept one is not made again; when every
// place is taken the oldest copy makes room, so the newest damage is always kept.
void CopyAside(const fs::path& path) {
  const std::optional<std::string> text = ReadAll(path);
  int free = 0;
  for (int n = 1; n <= kDamagedCopies; ++n) {
    const fs::path copy = DamagedCopy(path, n);
    if (!Exists(copy)) {
      if (free == 0) free = n;
      continue;
    }
    if (text && ReadAll(copy) == text) {
      engine::Log::Error("PlayerPrefs : the damaged save is already kept as " + copy.string());
      return;
    }
  }
  if (free == 0) {
    RemoveIfExists(DamagedCopy(path, 1));
    for (int n = 2; n <= kDamagedCopies; ++n) Rename(DamagedCopy(path, n), DamagedCopy(path, n - 1));
    free = kDamagedCopies;
  }
  const fs::path aside = DamagedCopy(path, free);
  std::error_code ec;
  fs::copy_file(path, aside, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    engine::Log::Error("PlayerPrefs : cannot keep a copy of " + path.string() + ": " + ec.message());
  } else {
    engine::Log::Error("PlayerPrefs : the damaged save is kept as " + aside.string());
  }
}

// A crash between moving the save aside and moving the new one in leaves only "_bkup": put it back.
void RestoreBackup(const fs::path& target) {
  const fs::path backup = BackupOf(target);
  if (!Exists(target) && Exists(backup)) {
    engine::Log::Error("PlayerPrefs : save file missing, reading its backup " + backup.string());
    Rename(backup, target);
  }
}

// The cipher key, built the first time it is needed (asking for the device identifier may create it).
bool CipherKey(State& s) {
  if (!s.bytesMade) {
    s.bytes = PrefsCipher::MakeKey(engine::Platform::DeviceId());
    s.bytesMade = true;
  }
  return s.bytes.has_value();
}

void Open(State& s) {
  const fs::path dir = engine::Platform::DataDir();
  s.fileName = dir / "PlayerPrefs.txt";
  s.secureFileName = dir / "AdvancedPlayerPrefs.txt";
  s.tempFileName = dir / "TempPlayerPrefs.txt";
  s.workingFlushFileName = dir / "Writing.dat";

  if (Exists(s.tempFileName) && Exists(s.workingFlushFileName)) {
    engine::Log::Info("Temp Flush File Exist");
    if (ReplaceSaveFile(s)) RemoveIfExists(s.workingFlushFileName);
  }
  RestoreBackup(s.secureFileName);
  RestoreBackup(s.fileName);

  std::string input;
  fs::path readFrom;
  bool haveInput = false;
  if (Exists(s.secureFileName)) {
    auto cipherText = ReadAll(s.secureFileName);
    std::optional<std::string> plain;
    if (cipherText && CipherKey(s)) plain = PrefsCipher::Decrypt(*cipherText, *s.bytes);
    if (plain) {
      s.wasEncrypted = true;
      input = std::move(*plain);
      readFrom = s.secureFileName;
      haveInput = true;
    } else {
      // Flushes delete the enciphered file, so keep what could not be read.
      engine::Log::Error("PlayerPrefs : cannot decipher " + s.secureFileName.string());
      CopyAside(s.secureFileName);
    }
  }
  if (!haveInput && Exists(s.fileName)) {
    if (auto text = ReadAll(s.fileName)) {
      input = std::move(*text);
      readFrom = s.fileName;
    } else {
      engine::Log::Error("PlayerPrefs : cannot read " + s.fileName.string());
      CopyAside(s.fileName);
    }
  }
  if (DeserializeFile(input, s.table)) CopyAside(readFrom);
}

State& Ensure() {
  auto& slot = Slot();
  if (!slot) {
    slot = std::make_unique<State>();
    Open(*slot);
  }
  return *slot;
}

bool FlushLocked(State& s, bool isOnPause) {
  if (!s.hashTableChanged) return true;
  SerializeInto(s.table, s.serializedOutput);
  std::string enciphered;
  std::string_view text = s.serializedOutput;
  if (s.securityModeEnabled) {
    if (!CipherKey(s)) {
      engine::Log::Error("PlayerPrefs : exception on flushing: no cipher key");
      return false;
    }
    enciphered = PrefsCipher::Encrypt(text, *s.bytes);
    text = enciphered;
  }
  // A pause flush still waiting to replace the save file is completed first: deleting its marker and
  // temporary file before the new save is in place would lose it at a crash.
  if (Exists(s.workingFlushFileName) && Exists(s.tempFileName) && !ReplaceSaveFile(s)) {
    engine::Log::Error("PlayerPrefs : exception on flushing: the pending pause flush was not completed");
    return false;
  }
  RemoveIfExists(s.workingFlushFileName);
  RemoveIfExists(s.tempFileName);
  std::string error;
  bool openFailed = false;
  if (!WriteDurably(s.tempFileName, text, error, openFailed)) {
    if (openFailed) {
      engine::Log::Error("PlayerPrefs : Flush() opening file for writing failed: " + s.tempFileName.string());
    } else {
      engine::Log::Error("PlayerPrefs : exception on flushing: " + error);
    }
    RemoveIfExists(s.tempFileName);
    return false;
  }
  if (isOnPause) {
    std::string markerError;
    if (!WriteDurably(s.workingFlushFileName, "", markerError, openFailed)) {
      engine::Log::Error("PlayerPrefs : exception on flushing: marker: " + markerError);
      return false;
    }
    return true;
  }
  if (!ReplaceSaveFile(s)) {
    engine::Log::Error("PlayerPrefs : exception on flushing: the save file was not replaced");
    return false;
  }
  s.serializedOutput.clear();
  return true;
}

template <typename T>
const char* TypeName() {
  if constexpr (std::is_same_v<T, std::string>) return "System.String";
  if constexpr (std::is_same_v<T, std::int32_t>) return "System.Int32";
  if constexpr (std::is_same_v<T, float>) return "System.Single";
  if constexpr (std::is_same_v<T, bool>) return "System.Boolean";
  if constexpr (std::is_same_v<T, std::int64_t>) return "System.Int64";
}

void Write(std::string_view key, PrefsStore::Value value) {
  std::lock_guard lock(Guard());
  State& s = Ensure();
  Put(s.table, key, std::move(value));
  s.hashTableChanged = true;
}

// The stored value of type T; the default when absent (written when `store`) or of another type (logged).
template <typename T>
T Read(std::string_view key, const T& defaultValue, bool store) {
  std::lock_guard lock(Guard());
  State& s = Ensure();
  auto it = s.table.find(key);
  if (it == s.table.end()) {
    if (store) {
      Put(s.table, key, PrefsStore::Value(defaultValue));
      s.hashTableChanged = true;
    }
    return defaultValue;
  }
  if (const T* v = std::get_if<T>(&it->second.value)) return *v;
  engine::Log::Error("PlayerPrefs : " + std::string(key) + " is a " + PrefsStore::TypeTag(it->second.value) +
                     ", not a " + TypeName<T>());
  return defaultValue;
}

}  // namespace

bool PrefsStore::HasKey(std::string_view key) {
  std::lock_guard lock(Guard());
  return Ensure().table.contains(key);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) { Write(key, Value(std::string(value))); }
void PrefsStore::SetInt(std::string_view key, std::int32_t value) { Write(key, Value(value)); }
void PrefsStore::SetFloat(std::string_view key, float value) { Write(key, Value(value)); }
void PrefsStore::SetBool(std::string_view key, bool value) { Write(key, Value(value)); }
void PrefsStore::SetLong(std::string_view key, std::int64_t value) { Write(key, Value(value)); }

std::optional<std::string> PrefsStore::GetString(std::string_view key) {
  std::lock_guard lock(Guard());
  State& s = Ensure();
  auto it = s.table.find(key);
  if (it == s.table.end()) return std::nullopt;
  return TextForm(it->second.value);
}

std::int32_t PrefsStore::GetInt(std::string_view key) { return Read<std::int32_t>(key, 0, false); }
std::int64_t PrefsStore::GetLong(std::string_view key) { return Read<std::int64_t>(key, 0, false); }
float PrefsStore::GetFloat(std::string_view key) { return Read<float>(key, 0.0f, false); }
bool PrefsStore::GetBool(std::string_view key) { return Read<bool>(key, false, false); }

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(Guard());
  State& s = Ensure();
  auto it = s.table.find(key);
  if (it != s.table.end()) return TextForm(it->second.value);
  Put(s.table, key, Value(std::string(defaultValue)));
  s.hashTableChanged = true;
  return std::string(defaultValue);
}
std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Read<std::int32_t>(key, defaultValue, true);
}
std::int64_t PrefsStore::GetLong(std::string_view key, std::int64_t defaultValue) {
  return Read<std::int64_t>(key, defaultValue, true);
}
float PrefsStore::GetFloat(std::string_view key, float defaultValue) { return Read<float>(key, defaultValue, true); }
bool PrefsStore::GetBool(std::string_view key, bool defaultValue) { return Read<bool>(key, defaultValue, true); }

void PrefsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(Guard());
  State& s = Ensure();
  if (auto it = s.table.find(key); it != s.table.end()) s.table.erase(it);
}

void PrefsStore::DeleteAll() {
  std::lock_guard lock(Guard());
  Ensure().table.clear();
}

void PrefsStore::RemoveFindKeyPrefix(std::string_view findPrefix) {
  {
    std::lock_guard lock(Guard());
    State& s = Ensure();
    for (auto it = s.table.lower_bound(findPrefix); it != s.table.end() && it->first.starts_with(findPrefix);) {
      engine::Log::Info("key is match : " + it->first);
      it = s.table.erase(it);
    }
  }
  Save();
}

void PrefsStore::RemoveAll() {
  std::lock_guard lock(Guard());
  State& s = Ensure();
  RemoveIfExists(s.secureFileName);
  RemoveIfExists(s.fileName);
  RemoveIfExists(s.tempFileName);
  RemoveIfExists(s.workingFlushFileName);
  s.table.clear();
  s.hashTableChanged = true;
  FlushLocked(s, false);
}

bool PrefsStore::Flush(bool isOnPause) {
  WriteFailureHandler handler;
  WriteFailure failure;
  {
    std::lock_guard lock(Guard());
    State& s = Ensure();
    LastErrno() = 0;
    if (FlushLocked(s, isOnPause)) return true;
    handler = FailureHandler();
    failure = FailureOf(LastErrno(), s.fileName.parent_path());
  }
  if (handler) handler(failure);
  return false;
}

void PrefsStore::SetWriteFailureHandler(WriteFailureHandler handler) {
  std::lock_guard lock(Guard());
  FailureHandler() = std::move(handler);
}

bool PrefsStore::Save() { return Flush(false); }

void PrefsStore::EnableEncryption(bool enabled) {
  std::lock_guard lock(Guard());
  Ensure().securityModeEnabled = enabled;
}

bool PrefsStore::WasReadPlayerPrefsFileEncrypted() {
  std::lock_guard lock(Guard());
  return Ensure().wasEncrypted;
}

void PrefsStore::Reopen() {
  std::lock_guard lock(Guard());
  Slot().reset();
}

bool PrefsStore::ReadText(std::string_view text) {
  std::lock_guard lock(Guard());
  State& s = Ensure();
  s.table.clear();
  return DeserializeFile(text, s.table);
}

std::string PrefsStore::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text);
  return out;
}

std::string PrefsStore::Unescape(std::string_view text) {
  std::string out(text);
  ReplaceAll(out, "\\;", ";");
  ReplaceAll(out, "\\:", ":");
  ReplaceAll(out, "\\\\", "\\");
  return out;
}

std::string PrefsStore::TextForm(const Value& value) {
  std::string out;
  AppendTextForm(out, value);
  return out;
}

const char* PrefsStore::TypeTag(const Value& value) {
  return std::visit([](const auto& v) { return TypeName<std::decay_t<decltype(v)>>(); }, value);
}

std::string PrefsStore::Serialize() {
  std::lock_guard lock(Guard());
  std::string out;
  SerializeInto(Ensure().table, out);
  return out;
}

fs::path PrefsStore::FileName() {
  std::lock_guard lock(Guard());
  return Ensure().fileName;
}
fs::path PrefsStore::SecureFileName() {
  std::lock_guard lock(Guard());
  return Ensure().secureFileName;
}
fs::path PrefsStore::TempFileName() {
  std::lock_guard lock(Guard());
  return Ensure().tempFileName;
}
fs::path PrefsStore::WorkingFlushFileName() {
  std::lock_guard lock(Guard());
  return Ensure().workingFlushFileName;
}
