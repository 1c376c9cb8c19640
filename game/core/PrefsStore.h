#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The one key-value save store. Typed values live in one in-memory table; the whole table is written to
// "PlayerPrefs.txt" in the data folder only on Flush/Save. Process-wide: opened on first use of any
// operation from the files of the data folder, guarded by one lock.
//
// File: one UTF-8 line, entries "key : value : System.<Type>" joined by " ; ", keys and values escaped
// (backslash doubled, then ";" and ":" prefixed with a backslash). A flush writes "TempPlayerPrefs.txt",
// syncs it to disk and only then replaces the save file (through a "_bkup" copy), so a crash at any moment
// leaves either the old or the new save. A pause flush leaves the marker "Writing.dat" and the next start
// completes the replacement.
class PrefsStore {
 public:
  using Value = std::variant<std::string, std::int32_t, float, bool, std::int64_t>;

  static bool HasKey(std::string_view key);

  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetBool(std::string_view key, bool value);
  static void SetLong(std::string_view key, std::int64_t value);

  // The text form of any stored value; none when absent.
  static std::optional<std::string> GetString(std::string_view key);
  // The stored value, or 0 / 0.0 / false when absent (nothing is written). A key stored with another type
  // logs an error and answers the same.
  static std::int32_t GetInt(std::string_view key);
  static std::int64_t GetLong(std::string_view key);
  static float GetFloat(std::string_view key);
  static bool GetBool(std::string_view key);

  // The stored value; when absent the default is written under the key and answered. A key stored with
  // another type logs an error, answers the default and keeps what is stored.
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
  static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
  static float GetFloat(std::string_view key, float defaultValue);
  static bool GetBool(std::string_view key, bool defaultValue);

  // Removing keys does not mark the table changed.
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Removes every key beginning with findPrefix (logging each), then Save().
  static void RemoveFindKeyPrefix(std::string_view findPrefix);
  // Deletes every save file, empties the table and flushes an empty file.
  static void RemoveAll();

  // Writes the table when anything was written since the store opened. Answers false (with an error log)
  // when the file could not be written completely; the previous save file then stays in place.
  static bool Flush(bool isOnPause);
  static bool Save();

  // Why a flush could not write the save: the folder refuses writing (read-only, no permission), the disk
  // is full, or something else; `detail` is the system's reason in words.
  struct WriteFailure {
    enum class Kind { ReadOnly, Full, Other } kind = Kind::Other;
    std::filesystem::path folder;
    std::string detail;
  };
  // Called (outside the store's lock) after every flush that failed; the game tells the player.
  using WriteFailureHandler = std::function<void(const WriteFailure&)>;
  static void SetWriteFailureHandler(WriteFailureHandler handler);

  static void EnableEncryption(bool enabled);
  static bool WasReadPlayerPrefsFileEncrypted();

  // Drops the table and opens the store again from the files of the current data folder, as a new
  // process would. For tests and tools; the game itself never reopens the store.
  static void Reopen();

  // Replaces the table by the entries of a save file's text, read as opening the store reads the file
  // (damaged entries dropped with an error log); answers whether any entry was dropped. Writes nothing.
  static bool ReadText(std::string_view text);

  // The file format, exposed for tests and tools.
  static std::string Escape(std::string_view text);
  static std::string Unescape(std::string_view text);
  static std::string TextForm(const Value& value);
  static const char* TypeTag(const Value& value);
  static std::string Serialize();  // the current table as the file's text

  static std::filesystem::path FileName();
  static std::filesystem::path SecureFileName();
  static std::filesystem::path TempFileName();
  static std::filesystem::path WorkingFlushFileName();
};
