/*
 * Exercises PrefsStore, a process-wide key/value store kept in a text file of "key : value : type"
 * entries joined by " ; ", together with the PrefsCipher used for its enciphered form. Most tests
 * follow one path: set values, save or flush, call Reopen to stand for a new start, then read back
 * values, log messages and the files left in a temporary folder. Others plant files by hand, to
 * show a start meeting damage or an interrupted flush. Because the store is shared state, the data
 * folder must be chosen before Reopen, and Reopen must follow every change of folder. The last
 * test kills a forked child in the middle of its flushes and checks that what remains is one
 * complete state.
 */
#include "game/core/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/Platform.h"

#include "game/core/PrefsCipher.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR and LF as they are on disk, so expectations compare exact bytes. A file
// that does not exist reads as empty text, the same as an empty file; tests that care about the
// difference ask fs::exists.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the whole file. The stream closes on return, so the contents are in the file before the
// caller reopens the store.
void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Gives each test an empty data folder and a store that has forgotten the previous test. TearDown
// runs before the member dir is destroyed, so the store is reopened while its folder still exists.
class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder comes first: the store reopened on the next line must find this test's files, not
    // those of the folder used before.
    dir.UseAsDataDir();
    PrefsStore::Reopen();
  }
  void TearDown() override { PrefsStore::Reopen(); }

  fs::path File(const char* name) const { return dir.path() / name; }
  fs::path Save() const { return File("PlayerPrefs.txt"); }

  TempDir dir;
};

// Asking for an absent key with a default has a side effect: the default enters the store and
// counts as a change. That is why the Save here writes a file although no setter was called.
TEST_F(PrefsStoreTest, FirstStartDefaultIsStoredAndSavedAsItsOnlyEntry) {
  EXPECT_FALSE(fs::exists(Save()));
  EXPECT_EQ(PrefsStore::GetInt("Setting.TextSpeed", 2), 2);
  EXPECT_TRUE(PrefsStore::Save());
  EXPECT_EQ(ReadText(Save()), "Setting.TextSpeed : 2 : System.Int32");
  EXPECT_FALSE(fs::exists(File("TempPlayerPrefs.txt")));
  EXPECT_FALSE(fs::exists(File("PlayerPrefs.txt_bkup")));
}

// Tricky texts as keys and as values: how each is escaped in the file, and that it reads back unchanged.
TEST_F(PrefsStoreTest, TextsAreEscapedInTheFileAndRoundTrip) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  // Backslash, colon and semicolon each get a backslash in front; spaces and other bytes stay as
  // they are. The text "trailing\" shows why the backslash itself must be escaped: left single, it
  // would sit directly before the separator that follows the value. For "\;" both characters are
  // escaped, giving "\\\;".
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"with spaces  inside", "with spaces  inside"},
      {"a:b", "a\\:b"},
      {"a;b", "a\\;b"},
      {"back\\slash", "back\\\\slash"},
      {"trailing\\", "trailing\\\\"},
      {"\\;", "\\\\\\;"},
      {"\\:", "\\\\\\:"},
      {" ; ", " \\; "},
      {" : ", " \\: "},
      {"x : y ; z", "x \\: y \\; z"},
      {"  lead and trail  ", "  lead and trail  "},
      {"冒険者", "冒険者"},
      {"", ""},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Each text is stored twice, once as a value under a plain key and once as the tail of a key,
    // because both fields pass through the file and either could break the splitting.
    PrefsStore::SetString("value." + std::to_string(i), cases[i].text);
    PrefsStore::SetString("key." + std::to_string(i) + cases[i].text, "k");
  }
  ASSERT_TRUE(PrefsStore::Save());
  const std::string file = ReadText(Save());
  PrefsStore::Reopen();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i) + ": [" + cases[i].text + "]");
    EXPECT_EQ(PrefsStore::Escape(cases[i].text), cases[i].escaped);
    // The key, its separator and the type tag are part of the search, so "value.1" cannot match
    // the entry of "value.10". The empty text, case 13, is expected as "value.13 :  :
    // System.String" with two spaces between the colons.
    EXPECT_NE(file.find("value." + std::to_string(i) + " : " + cases[i].escaped + " : System.String"),
              std::string::npos);
    EXPECT_EQ(PrefsStore::GetString("value." + std::to_string(i)), cases[i].text);
    EXPECT_EQ(PrefsStore::GetString("key." + std::to_string(i) + cases[i].text), "k");
  }
}

// Every text up to five characters drawn from the characters that matter survives the file, as key and
// as value at once.
TEST_F(PrefsStoreTest, EveryShortTextOfSeparatorCharactersRoundTrips) {
  const std::string alphabet = "\\;: a";
  std::vector<std::string> texts = {""};
  // Each pass appends every alphabet character to the texts of the previous length, which lie
  // between begin and end. With five characters this gives 1 + 5 + 25 + 125 + 625 + 3125 = 3906
  // texts. Indexes are used since push_back may move the vector's storage.
  for (std::size_t begin = 0, length = 1; length <= 5; ++length) {
    const std::size_t end = texts.size();
    for (std::size_t i = begin; i < end; ++i) {
      for (char c : alphabet) texts.push_back(texts[i] + c);
    }
    begin = end;
  }
  // The brackets keep the key non-empty for the empty text and keep leading and trailing spaces
  // inside the key, while the value is stored bare and meets the separators directly.
  for (const auto& text : texts) PrefsStore::SetString("[" + text + "]", text);
  ASSERT_TRUE(PrefsStore::Save());
  PrefsStore::Reopen();
  // Created after Reopen and still expected to see load errors, since the file is read on first
  // access rather than inside Reopen.
  LogCapture log;
  for (const auto& text : texts) {
    ASSERT_EQ(PrefsStore::GetString("[" + text + "]"), text) << "[" << text << "]";
  }
  EXPECT_TRUE(log.errors.empty());
}

// Numbers keep their type and exact value, whatever the locale of the process.
TEST_F(PrefsStoreTest, TypedValuesRoundTripExactlyWithTheirTags) {
  // A locale that writes 12.5 as "12,5". Streams created while it is global take it up, so number
  // formatting or parsing that follows the global locale would change the file's text or fail to
  // read it back.
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The new locale owns the facet and deletes it with its last copy, so there is no delete here.
  // The old global locale is kept because the change reaches every later test in the process.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // Includes the largest negative finite float, the smallest normal one and values with no exact
  // decimal form. The literal 16777217 is above 2^24 and already rounds to 16777216 as a float;
  // the comparison below is with that rounded value, so equality stays exact.
  const std::vector<float> floats = {0.0f, 0.1f, 12.5f, 1e-7f, -3.4028235e38f, 1.17549435e-38f, 0.7f, 16777217.0f,
                                     1.0f / 3.0f};
  for (std::size_t i = 0; i < floats.size(); ++i) PrefsStore::SetFloat("f" + std::to_string(i), floats[i]);
  PrefsStore::SetInt("i.min", std::numeric_limits<std::int32_t>::min());
  PrefsStore::SetInt("i.max", std::numeric_limits<std::int32_t>::max());
  PrefsStore::SetLong("l.min", std::numeric_limits<std::int64_t>::min());
  PrefsStore::SetLong("l.max", std::numeric_limits<std::int64_t>::max());
  PrefsStore::SetBool("b.t", true);
  PrefsStore::SetBool("b.f", false);
  ASSERT_TRUE(PrefsStore::Save());
  const std::string file = ReadText(Save());
  EXPECT_NE(file.find("i.min : -2147483648 : System.Int32"), std::string::npos);
  EXPECT_NE(file.find("l.max : 9223372036854775807 : System.Int64"), std::string::npos);
  EXPECT_NE(file.find("b.t : True : System.Boolean"), std::string::npos);
  EXPECT_NE(file.find("b.f : False : System.Boolean"), std::string::npos);
  EXPECT_NE(file.find("f2 : 12.5 : System.Single"), std::string::npos);
  // No key or value in this test contains a comma, so one anywhere in the file could only come
  // from the locale.
  EXPECT_EQ(file.find(','), std::string::npos);
  PrefsStore::Reopen();
  for (std::size_t i = 0; i < floats.size(); ++i) {
    EXPECT_EQ(PrefsStore::GetFloat("f" + std::to_string(i)), floats[i]) << i;
  }
  EXPECT_EQ(PrefsStore::GetInt("i.min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(PrefsStore::GetInt("i.max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(PrefsStore::GetLong("l.min"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(PrefsStore::GetLong("l.max"), std::numeric_limits<std::int64_t>::max());
  EXPECT_TRUE(PrefsStore::GetBool("b.t"));
  // The default is the opposite of the stored value; a getter that fell back to its default would
  // answer true and fail here.
  EXPECT_FALSE(PrefsStore::GetBool("b.f", true));
  std::locale::global(previous);
}

// A typed getter does not convert: the Int32 5 asked for as Int64 gives the caller's default, 0
// when none is passed. Unlike the absent-key case, that default is not stored, so the 5 is still
// there afterwards. GetString is the exception and answers an empty optional only for an absent
// key.
TEST_F(PrefsStoreTest, GetterOfAnotherTypeLogsAndAnswersTheDefaultKeepingTheValue) {
  PrefsStore::SetInt("n", 5);
  LogCapture log;
  EXPECT_EQ(PrefsStore::GetLong("n"), 0);
  EXPECT_EQ(PrefsStore::GetLong("n", 7), 7);
  EXPECT_FALSE(PrefsStore::GetBool("n", false));
  EXPECT_EQ(PrefsStore::GetFloat("n", 1.5f), 1.5f);
  EXPECT_TRUE(log.HasError("n is a System.Int32, not a System.Int64"));
  EXPECT_EQ(PrefsStore::GetInt("n"), 5);
  EXPECT_EQ(PrefsStore::GetString("n"), "5");  // any value reads as its text
  EXPECT_EQ(PrefsStore::GetString("absent"), std::nullopt);
  EXPECT_FALSE(PrefsStore::HasKey("absent"));
}

// Line ends and damaged entries at start: each bad entry is dropped with an error log, the rest loads,
// the damaged file is kept aside, and the next save is clean.
TEST_F(PrefsStoreTest, LineEndsAndDamagedEntriesAtStart) {
  // One start over a given file: the keys that must load with their text, those that must not
  // exist, and a part of the error message that must be logged.
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::pair<std::string, std::string>> present;
    std::vector<std::string> absent;
    const char* error;  // nullptr: none expected
  };
  // A single line end at the very end, LF or CR LF, is removed before splitting. A lone CR is not,
  // so it sticks to the last tag and makes "System.String\r" an unknown type, which costs only
  // that entry. Booleans are read in any case but come back as "True" or "False".
  const std::vector<Case> cases = {
      {"CR LF dropped", "a : 1 : System.Int32 ; t : v : System.String\r\n", {{"a", "1"}, {"t", "v"}}, {}, nullptr},
      {"LF dropped", "t : v : System.String\n", {{"t", "v"}}, {}, nullptr},
      {"CR alone kept, so the tag is unknown", "a : 1 : System.Int32 ; t : v : System.String\r", {{"a", "1"}},
       {"t"}, "Unsupported type: System.String\r"},
      {"unknown tag", "a : 1 : System.Int32 ; d : 1.5 : System.Double", {{"a", "1"}}, {"d"},
       "Unsupported type: System.Double"},
      {"int that does not parse", "a : 12x : System.Int32 ; b : 2 : System.Int32", {{"b", "2"}}, {"a"},
       "value of a is not a System.Int32"},
      {"int out of range", "a : 99999999999 : System.Int32 ; b : 2 : System.Int32", {{"b", "2"}}, {"a"},
       "value of a is not a System.Int32"},
      {"bool in any case", "a : tRUE : System.Boolean ; b : false : System.Boolean", {{"a", "True"}, {"b", "False"}},
       {}, nullptr},
      {"bool that is no bool", "a : yes : System.Boolean ; b : 2 : System.Int32", {{"b", "2"}}, {"a"},
       "value of a is not a System.Boolean"},
      {"too few fields", "a : 1 ; b : 2 : System.Int32", {{"b", "2"}}, {"a"}, "entry with 2 elements dropped"},
      {"four fields use the first three", "a : 1 : System.Int32 : extra", {{"a", "1"}}, {},
       "parameterContent has 4 elements"},
      {"repeated key keeps the first", "a : 1 : System.Int32 ; a : 2 : System.Int32", {{"a", "1"}}, {},
       "key a occurs twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder per case keeps damaged copies and saves of one case from being found by the next.
    // It is deleted at the end of the pass, hence the Reopen that closes the loop body.
    TempDir caseDir;
    caseDir.UseAsDataDir();
    WriteText(caseDir.path() / "PlayerPrefs.txt", c.file);
    PrefsStore::Reopen();
    LogCapture log;
    for (const auto& [key, text] : c.present) EXPECT_EQ(PrefsStore::GetString(key), text) << key;
    for (const auto& key : c.absent) EXPECT_FALSE(PrefsStore::HasKey(key)) << key;
    if (c.error != nullptr) {
      EXPECT_TRUE(log.HasError(c.error)) << (log.errors.empty() ? "no error" : log.errors.front());
    } else {
      EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    }
    // A copy is kept when data was lost, not whenever an error was logged: the entry with four
    // fields logs one but loads its first three, so no copy is expected. The repeated key does
    // lose its second value, yet no key is absent, so that case is recognised by its name.
    const bool dropped = !c.absent.empty() || std::string(c.name).starts_with("repeated");
    EXPECT_EQ(fs::exists(caseDir.path() / "PlayerPrefs.txt.damaged"), dropped);
    // The set gives Save something to write. After the next start the surviving entries must still
    // be there, read now from a file the store wrote itself.
    PrefsStore::SetInt("later", 1);
    EXPECT_TRUE(PrefsStore::Save());
    PrefsStore::Reopen();
    EXPECT_EQ(PrefsStore::GetInt("later"), 1);
    for (const auto& [key, text] : c.present) EXPECT_EQ(PrefsStore::GetString(key), text) << key;
    PrefsStore::Reopen();
  }
}

// A pause flush stops early on purpose: it writes the temporary file and then the marker
// Writing.dat, leaving the save alone. The marker says the temporary file is complete, so the next
// start may move it into place and then remove both.
TEST_F(PrefsStoreTest, InterruptedPauseFlushIsCompletedAtStart) {
  PrefsStore::SetInt("n", 1);
  ASSERT_TRUE(PrefsStore::Save());
  PrefsStore::SetInt("n", 2);
  ASSERT_TRUE(PrefsStore::Flush(true));
  EXPECT_TRUE(fs::exists(File("TempPlayerPrefs.txt")));
  EXPECT_TRUE(fs::exists(File("Writing.dat")));
  EXPECT_EQ(ReadText(Save()), "n : 1 : System.Int32");  // the save file keeps its old contents

  PrefsStore::Reopen();
  LogCapture log;
  EXPECT_EQ(PrefsStore::GetInt("n"), 2);
  EXPECT_TRUE(log.HasInfo("Temp Flush File Exist"));
  EXPECT_FALSE(fs::exists(File("TempPlayerPrefs.txt")));
  EXPECT_FALSE(fs::exists(File("Writing.dat")));
  EXPECT_EQ(ReadText(Save()), "n : 2 : System.Int32");
}

// A marker left behind here would make the next start take the temporary file for a pending pause
// flush, so a normal flush has to end with both files gone and its own value in the save.
TEST_F(PrefsStoreTest, NormalFlushAfterAPauseFlushKeepsThePauseFlushUntilItIsReplaced) {
  PrefsStore::SetInt("n", 1);
  ASSERT_TRUE(PrefsStore::Flush(true));
  PrefsStore::SetInt("n", 2);
  ASSERT_TRUE(PrefsStore::Flush(false));
  EXPECT_FALSE(fs::exists(File("Writing.dat")));
  EXPECT_FALSE(fs::exists(File("TempPlayerPrefs.txt")));
  PrefsStore::Reopen();
  EXPECT_EQ(PrefsStore::GetInt("n"), 2);
}

TEST_F(PrefsStoreTest, TemporaryFileWithoutMarkerIsIgnored) {
  WriteText(Save(), "n : 1 : System.Int32");
  // The value 9 differs from the saved 1, so reading this file by mistake would show up below.
  WriteText(File("TempPlayerPrefs.txt"), "n : 9 : System.Int3");  // torn
  PrefsStore::Reopen();
  EXPECT_EQ(PrefsStore::GetInt("n"), 1);
  // Saving without a change writes nothing; this set makes the next Save a real flush, which also
  // uses up the leftover temporary file.
  PrefsStore::SetInt("m", 1);
  ASSERT_TRUE(PrefsStore::Save());
  EXPECT_FALSE(fs::exists(File("TempPlayerPrefs.txt")));
}

TEST_F(PrefsStoreTest, MissingSaveWithBackupReadsTheBackup) {
  // A crash between moving the save aside and moving the new one in.
  WriteText(File("PlayerPrefs.txt_bkup"), "n : 1 : System.Int32");
  // This file is newer and happens to be complete, but without a marker a start cannot know that.
  // The backup, a finished save, is chosen instead, so 1 is expected and not 2.
  WriteText(File("TempPlayerPrefs.txt"), "n : 2 : System.Int32");
  LogCapture log;
  PrefsStore::Reopen();
  EXPECT_EQ(PrefsStore::GetInt("n"), 1);
  EXPECT_TRUE(log.HasError("save file missing, reading its backup"));
  EXPECT_TRUE(fs::exists(Save()));
  EXPECT_FALSE(fs::exists(File("PlayerPrefs.txt_bkup")));
}

// The files a flush can leave behind when the process dies at each of its steps (normal flush: temporary
// file, move the save to "_bkup", move the temporary file in, drop "_bkup"; pause flush: temporary file, then
// the marker, completed by the next start in the same steps). A start reads the old or the new save, never
// nothing, and the next save leaves the save file alone.
TEST_F(PrefsStoreTest, StartAfterACrashAtEveryStepOfAFlush) {
  const std::string oldSave = "n : 1 : System.Int32";
  const std::string newSave = "n : 2 : System.Int32";
  struct Case {
    const char* name;
    const char* save;    // contents of PlayerPrefs.txt, nullptr: absent
    const char* backup;  // PlayerPrefs.txt_bkup
    const char* temp;    // TempPlayerPrefs.txt
    bool marker;         // Writing.dat
    int expected;
  };
  const char* torn = "n : 2 : Syst";
  // Without the marker the outcome depends on whether the new save was already moved in: 1 before,
  // 2 after. With the marker it is 2 in every row, including those where the temporary file has
  // already been moved and only the marker is left. The pointers refer to oldSave and newSave,
  // which outlive the table.
  const Case cases[] = {
      {"temporary file half written", oldSave.c_str(), nullptr, torn, false, 1},
      {"temporary file complete (also a pause flush before its marker)", oldSave.c_str(), nullptr, newSave.c_str(),
       false, 1},
      {"save moved to the backup", nullptr, oldSave.c_str(), newSave.c_str(), false, 1},
      {"new save in, backup not yet dropped", newSave.c_str(), oldSave.c_str(), nullptr, false, 2},
      {"pause flush: marker written", oldSave.c_str(), nullptr, newSave.c_str(), true, 2},
      {"start completing a pause flush: save moved to the backup", nullptr, oldSave.c_str(), newSave.c_str(), true,
       2},
      {"start completing a pause flush: new save in", newSave.c_str(), oldSave.c_str(), nullptr, true, 2},
      {"start completing a pause flush: backup dropped", newSave.c_str(), nullptr, nullptr, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir caseDir;
    caseDir.UseAsDataDir();
    const fs::path d = caseDir.path();
    if (c.save != nullptr) WriteText(d / "PlayerPrefs.txt", c.save);
    if (c.backup != nullptr) WriteText(d / "PlayerPrefs.txt_bkup", c.backup);
    if (c.temp != nullptr) WriteText(d / "TempPlayerPrefs.txt", c.temp);
    if (c.marker) WriteText(d / "Writing.dat", "");
    PrefsStore::Reopen();
    LogCapture log;
    EXPECT_EQ(PrefsStore::GetInt("n"), c.expected);
    PrefsStore::SetInt("m", 1);
    ASSERT_TRUE(PrefsStore::Save());
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(d)) left.push_back(entry.path().filename().string());
    // Comparing the whole listing catches any leftover, be it marker, backup, temporary file or
    // damaged copy. With a single expected name the unspecified order of directory_iterator does
    // not matter.
    EXPECT_EQ(left, std::vector<std::string>{"PlayerPrefs.txt"});
    PrefsStore::Reopen();
    EXPECT_EQ(PrefsStore::GetInt("n"), c.expected);
    EXPECT_EQ(PrefsStore::GetInt("m"), 1);
  }
  PrefsStore::Reopen();
}

// Writes fail for real: the file size limit cuts the temporary file short.
TEST_F(PrefsStoreTest, ShortWriteLeavesTheOldSaveAndIsRetriedLater) {
  PrefsStore::SetString("text", "old");
  ASSERT_TRUE(PrefsStore::Save());
  const std::string before = ReadText(Save());

  PrefsStore::SetString("text", std::string(64 * 1024, 'x'));
  // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // lets the write fail with an error instead, which is the case under test.
  auto* previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  // Only the soft limit is lowered, so it can be raised again afterwards. At 4096 bytes it is far
  // below the 65536 characters of the value, so the temporary file cannot be completed.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  LogCapture log;
  // The result is held until limit and handler are restored, so that nothing reported by the
  // expectations is itself written under the small limit.
  const bool flushed = PrefsStore::Save();
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(flushed);
  EXPECT_TRUE(log.HasError("PlayerPrefs : exception on flushing: "));
  EXPECT_EQ(ReadText(Save()), before);
  EXPECT_FALSE(fs::exists(File("TempPlayerPrefs.txt")));
  EXPECT_TRUE(PrefsStore::Save());  // still marked changed: the next flush writes it
  PrefsStore::Reopen();
  EXPECT_EQ(PrefsStore::GetString("text")->size(), 64u * 1024u);
}

TEST_F(PrefsStoreTest, TemporaryFileThatCannotBeOpenedLeavesTheOldSave) {
  PrefsStore::SetInt("n", 1);
  ASSERT_TRUE(PrefsStore::Save());
  // A directory under the temporary file's name makes opening it for writing fail. The entry
  // inside keeps it from being removed by a plain remove, which refuses a non-empty directory.
  fs::create_directories(File("TempPlayerPrefs.txt") / "in-the-way");
  PrefsStore::SetInt("n", 2);
  LogCapture log;
  EXPECT_FALSE(PrefsStore::Save());
  EXPECT_TRUE(log.HasError("PlayerPrefs : Flush() opening file for writing failed: "));
  EXPECT_EQ(ReadText(Save()), "n : 1 : System.Int32");
}

// Deletes change the values in memory but do not mark the store as changed, so Save succeeds
// without touching the file and both entries stay on disk. After the first set, a flush writes the
// current state even when only a delete came before it, which leaves the file empty.
TEST_F(PrefsStoreTest, DeletesAloneDoNotRewriteTheFile) {
  WriteText(Save(), "a : 1 : System.Int32 ; b : 2 : System.Int32");
  PrefsStore::Reopen();
  PrefsStore::DeleteKey("a");
  PrefsStore::DeleteAll();
  EXPECT_TRUE(PrefsStore::Save());
  EXPECT_EQ(ReadText(Save()), "a : 1 : System.Int32 ; b : 2 : System.Int32");
  PrefsStore::SetInt("c", 3);  // from here on every flush writes
  PrefsStore::Save();
  PrefsStore::DeleteKey("c");
  PrefsStore::Save();
  EXPECT_EQ(ReadText(Save()), "");
}

// The keys were never saved before the call and no Save follows it, so finding the two others
// after Reopen shows that the removal itself wrote the file. The Challenge key has the same ending
// but another beginning, so it must stay.
TEST_F(PrefsStoreTest, RemoveFindKeyPrefixRemovesOnlyThatPrefixAndSaves) {
  PrefsStore::SetInt("Story.Value.CF_A", 1);
  PrefsStore::SetInt("Story.Value.CF_B", 1);
  PrefsStore::SetInt("Story.Value.Other", 1);
  PrefsStore::SetInt("Challenge.Value.CF_A", 1);
  LogCapture log;
  PrefsStore::RemoveFindKeyPrefix("Story.Value.CF_");
  EXPECT_TRUE(log.HasInfo("key is match : Story.Value.CF_A"));
  PrefsStore::Reopen();
  EXPECT_FALSE(PrefsStore::HasKey("Story.Value.CF_A"));
  EXPECT_FALSE(PrefsStore::HasKey("Story.Value.CF_B"));
  EXPECT_TRUE(PrefsStore::HasKey("Story.Value.Other"));
  EXPECT_TRUE(PrefsStore::HasKey("Challenge.Value.CF_A"));
}

TEST_F(PrefsStoreTest, RemoveAllLeavesOneEmptyFile) {
  PrefsStore::SetInt("n", 1);
  // Leaves a temporary file and a marker behind. If RemoveAll left them, the next start would
  // complete the flush and bring the removed values back.
  PrefsStore::Flush(true);
  WriteText(File("AdvancedPlayerPrefs.txt"), "junk");
  PrefsStore::RemoveAll();
  EXPECT_EQ(ReadText(Save()), "");
  EXPECT_FALSE(fs::exists(File("AdvancedPlayerPrefs.txt")));
  EXPECT_FALSE(fs::exists(File("Writing.dat")));
  EXPECT_FALSE(fs::exists(File("TempPlayerPrefs.txt")));
  EXPECT_FALSE(PrefsStore::HasKey("n"));
}

// Known answers made with an independent DES implementation (openssl enc -des-cbc).
TEST(PrefsCipherTest, MatchesKnownAnswersAndRefusesDamagedText) {
  const PrefsCipher::Key key = {'T', 'e', 's', 't', 'K', 'e', 'y', '1'};
  // The text has 47 bytes, so one byte of padding fills six blocks of 8; the 48 bytes make exactly
  // 64 base64 characters with no "=" at the end.
  EXPECT_EQ(PrefsCipher::Encrypt("Story.PlayerData.coinCount : 300 : System.Int32", key),
            "MqLCgou70Dskp7PV4A6YxXPVkaoglEcnjT5ZyXT+RS68rqUBfPIAwywyjdMo83i1");
  EXPECT_EQ(PrefsCipher::Encrypt("12345678", key), "sTZZPHhod/hQbnm0SqGmUA==");  // a whole block of padding
  EXPECT_EQ(PrefsCipher::Decrypt("sTZZPHhod/hQbnm0SqGmUA==", key), "12345678");
  EXPECT_EQ(PrefsCipher::Encrypt("", key), "");
  EXPECT_EQ(PrefsCipher::Decrypt("", key), "");
  EXPECT_EQ(PrefsCipher::Decrypt("not base64 !!", key), std::nullopt);
  // Twelve base64 characters decode to 9 bytes, which is not a multiple of the 8-byte block, so
  // the text is refused although its base64 is valid.
  EXPECT_EQ(PrefsCipher::Decrypt("sTZZPHhod/hQ", key), std::nullopt);  // not whole blocks
  // DES ignores the lowest bit of each key byte. '1' (0x31) and '2' (0x32) also differ in the next
  // bit and so give different keys; '0' and '1' would not.
  const PrefsCipher::Key other = {'T', 'e', 's', 't', 'K', 'e', 'y', '2'};
  EXPECT_EQ(PrefsCipher::Decrypt("sTZZPHhod/hQbnm0SqGmUA==", other), std::nullopt);  // padding breaks

  LogCapture log;
  // Two characters are too few: the last four bytes of the 8-byte key come from the start of the
  // identifier, as "0123" from "0123abcd" below.
  EXPECT_EQ(PrefsCipher::MakeKey("ab"), std::nullopt);
  EXPECT_TRUE(log.HasError("device identifier cannot make a key"));
  const auto made = PrefsCipher::MakeKey("0123abcd");
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(PrefsCipher::FixedKeyPart().size(), 4u);
  EXPECT_EQ(std::string(made->begin() + 4, made->end()), "0123");
}

TEST_F(PrefsStoreTest, EncipheredFileIsReadAndAnUnreadableOneIsKeptAside) {
  PrefsStore::EnableEncryption(true);
  PrefsStore::SetString("t", "a : b");
  ASSERT_TRUE(PrefsStore::Save());
  EXPECT_TRUE(fs::exists(File("AdvancedPlayerPrefs.txt")));
  EXPECT_FALSE(fs::exists(Save()));
  // The new start finds the enciphered file by itself, without EnableEncryption being called
  // again.
  PrefsStore::Reopen();
  EXPECT_TRUE(PrefsStore::WasReadPlayerPrefsFileEncrypted());
  EXPECT_EQ(PrefsStore::GetString("t"), "a : b");
  PrefsStore::SetInt("n", 1);
  ASSERT_TRUE(PrefsStore::Save());  // encryption is off again: plain file written, enciphered one deleted
  EXPECT_FALSE(fs::exists(File("AdvancedPlayerPrefs.txt")));

  // Not valid base64, so it cannot be deciphered. The start sets it aside and falls back to the
  // plain file written just before.
  WriteText(File("AdvancedPlayerPrefs.txt"), "@@@");
  LogCapture log;
  PrefsStore::Reopen();
  EXPECT_FALSE(PrefsStore::WasReadPlayerPrefsFileEncrypted());
  EXPECT_EQ(PrefsStore::GetString("t"), "a : b");  // from the plain file
  EXPECT_TRUE(log.HasError("cannot decipher"));
  EXPECT_TRUE(fs::exists(File("AdvancedPlayerPrefs.txt.damaged")));
}

// A pause flush completed at the next start supersedes an old enciphered save: read first, the stale
// enciphered file would hide the newer progress.
TEST_F(PrefsStoreTest, PauseFlushOverAnOldEncipheredSaveWinsAtTheNextStart) {
  PrefsStore::EnableEncryption(true);
  PrefsStore::SetString("t", "old");
  ASSERT_TRUE(PrefsStore::Save());
  PrefsStore::Reopen();
  ASSERT_EQ(PrefsStore::GetString("t"), "old");
  // Reopen switched encryption off, so the pause flush below is a plain one while the enciphered
  // save still lies next to it.
  PrefsStore::SetString("t", "new");
  ASSERT_TRUE(PrefsStore::Flush(true));
  PrefsStore::Reopen();
  EXPECT_EQ(PrefsStore::GetString("t"), "new");
  EXPECT_FALSE(fs::exists(File("AdvancedPlayerPrefs.txt")));

  // Nor does a backup of the old enciphered save come back in its place at the start after.
  PrefsStore::EnableEncryption(true);
  PrefsStore::SetString("t", "old");
  ASSERT_TRUE(PrefsStore::Save());
  // Plants the backup that a crash in an enciphered flush could leave. Once the plain save has
  // won, it must be gone too, or a start that misses the enciphered file could restore it.
  fs::copy_file(File("AdvancedPlayerPrefs.txt"), File("AdvancedPlayerPrefs.txt_bkup"));
  PrefsStore::Reopen();
  PrefsStore::SetString("t", "newer");
  ASSERT_TRUE(PrefsStore::Flush(true));
  PrefsStore::Reopen();
  PrefsStore::Reopen();
  EXPECT_EQ(PrefsStore::GetString("t"), "newer");
  EXPECT_FALSE(fs::exists(File("AdvancedPlayerPrefs.txt_bkup")));
}

// Every damaged save is kept, each in its own numbered copy; the same damage is kept once; past the last
// place the oldest copy makes room for the newest.
TEST_F(PrefsStoreTest, EveryDamagedSaveIsKeptInItsOwnNumberedCopy) {
  // Simulates a start over a save whose second entry has one field instead of three. The number
  // makes each damage distinct, and the read of "ok" makes the store load the file and keep its
  // copy.
  auto damage = [&](int n) {
    WriteText(Save(), "ok : 1 : System.Int32 ; broken" + std::to_string(n));
    LogCapture quiet;
    PrefsStore::Reopen();
    EXPECT_EQ(PrefsStore::GetInt("ok"), 1);
  };
  damage(1);
  damage(2);
  EXPECT_EQ(ReadText(File("PlayerPrefs.txt.damaged")), "ok : 1 : System.Int32 ; broken1");
  EXPECT_EQ(ReadText(File("PlayerPrefs.txt.damaged.2")), "ok : 1 : System.Int32 ; broken2");
  damage(2);  // the same damage again: no second copy of it
  EXPECT_FALSE(fs::exists(File("PlayerPrefs.txt.damaged.3")));
  // There are five places. Damages 3, 4 and 5 fill the last three; the sixth pushes out broken1
  // and moves the rest down by one, so broken2 ends up in the unnumbered copy and broken6 in
  // number 5.
  for (int n = 3; n <= 6; ++n) damage(n);
  EXPECT_EQ(ReadText(File("PlayerPrefs.txt.damaged")), "ok : 1 : System.Int32 ; broken2");
  EXPECT_EQ(ReadText(File("PlayerPrefs.txt.damaged.5")), "ok : 1 : System.Int32 ; broken6");
  EXPECT_FALSE(fs::exists(File("PlayerPrefs.txt.damaged.6")));
}

// A flush that cannot write tells the game why, once per failed flush; the save in place is kept.
TEST_F(PrefsStoreTest, AFailedFlushIsReportedWithItsReason) {
  std::vector<PrefsStore::WriteFailure> failures;
  // The handler writes to a local vector through a reference, so it has to be taken out of the
  // store before this test returns.
  PrefsStore::SetWriteFailureHandler([&](const PrefsStore::WriteFailure& f) { failures.push_back(f); });
  PrefsStore::SetInt("n", 1);
  ASSERT_TRUE(PrefsStore::Save());
  fs::create_directory(File("TempPlayerPrefs.txt"));  // the temporary file cannot be opened
  WriteText(File("TempPlayerPrefs.txt") / "in the way", "");
  PrefsStore::SetInt("n", 2);
  {
    LogCapture quiet;
    EXPECT_FALSE(PrefsStore::Save());
  }
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].kind, PrefsStore::WriteFailure::Kind::Other);
  EXPECT_EQ(failures[0].folder, dir.path());
  EXPECT_FALSE(failures[0].detail.empty());
  EXPECT_EQ(ReadText(Save()), "n : 1 : System.Int32");

  // A folder that refuses writing (even to root, as /sys does).
  if (fs::is_directory("/sys/kernel")) {
    engine::Platform::SetDataDir("/sys/kernel");
    LogCapture quiet;
    PrefsStore::Reopen();
    PrefsStore::SetInt("n", 3);
    EXPECT_FALSE(PrefsStore::Save());
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[1].kind, PrefsStore::WriteFailure::Kind::ReadOnly);
    // Back to the test's own folder before reopening, so that TearDown and later tests do not work
    // on /sys/kernel.
    dir.UseAsDataDir();
    PrefsStore::Reopen();
  }
  PrefsStore::SetWriteFailureHandler({});
}

// ---- crash safety ------------------------------------------------------------------------------------

constexpr int kCrashKeys = 40;

// The child: loads the save, then changes every value and flushes, forever, reporting each flush to the
// parent ("B n" before, "E n" after). Every fifth flush is a pause flush.
[[noreturn]] void RunFlushingChild(const fs::path& data, int reportFd) {
  // After the fork the child holds a copy of the parent's store. Reopen drops it, so the counter
  // continues from what is on disk.
  engine::Platform::SetDataDir(data);
  PrefsStore::Reopen();
  int n = PrefsStore::GetInt("counter");
  for (;;) {
    ++n;
    PrefsStore::SetInt("counter", n);
    // Every value is derived from the same n, so a file mixing two flushes shows up as keys that
    // disagree with the counter. The text adds separators and a backslash, the float a fraction
    // that must survive exactly.
    for (int k = 0; k < kCrashKeys; ++k) PrefsStore::SetInt("k" + std::to_string(k), n);
    PrefsStore::SetString("text", "v;" + std::to_string(n) + ": \\ ; end");
    PrefsStore::SetFloat("f", static_cast<float>(n) / 7.0f);
    // The line is written straight to the pipe with no buffer in the process, so it survives
    // SIGKILL. A "B" without its "E" tells the parent that the kill came during or right after
    // that flush.
    const std::string begin = "B " + std::to_string(n) + "\n";
    if (write(reportFd, begin.data(), begin.size()) < 0) _exit(3);
    // Ends with _exit so that a forked copy of the test program does not run the parent's exit
    // handlers. Code 4 means a failed flush, 3 a failed report.
    if (!PrefsStore::Flush(n % 5 == 0)) _exit(4);
    const std::string end = "E " + std::to_string(n) + "\n";
    if (write(reportFd, end.data(), end.size()) < 0) _exit(3);
  }
}

TEST_F(PrefsStoreTest, KilledWhileFlushingAlwaysRestartsWithACompleteState) {
  LogCapture quiet;
  PrefsStore::SetInt("counter", 0);
  for (int k = 0; k < kCrashKeys; ++k) PrefsStore::SetInt("k" + std::to_string(k), 0);
  PrefsStore::SetString("text", "v;0: \\ ; end");
  PrefsStore::SetFloat("f", 0.0f);
  // Saves a complete state for counter 0, so even a child killed before its first flush leaves
  // something valid to check.
  ASSERT_TRUE(PrefsStore::Save());

  // A fixed seed gives the same generator sequence in every run.
  std::mt19937 random(20261223);
  int lastBegun = 0;
  int lastEnded = 0;
  int advanced = 0;  // rounds in which the child got at least one flush through
  int lastStart = 0;
  // Kill within this many microseconds; widened while the child makes no progress (a loaded machine).
  int maxDelay = 12000;
  for (int round = 0; round < 200; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      alarm(20);  // never outlive a broken parent
      RunFlushingChild(dir.path(), fds[1]);
    }
    // The parent must give up its own write end, or the read loop below would never reach the end
    // of the pipe once the child is dead.
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, maxDelay)(random)));
    kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure the child is gone before its files are examined. A child that ended by
    // itself had a failed write or flush, and its exit code is shown.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);

    std::string reports;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) reports.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    // Later lines overwrite earlier ones, leaving the highest flush begun and the highest ended. A
    // child killed before its first report leaves both at the counter the round started from.
    std::istringstream lines(reports);
    std::string kind;
    int value = 0;
    while (lines >> kind >> value) (kind == "B" ? lastBegun : lastEnded) = value;

    PrefsStore::Reopen();
    SCOPED_TRACE("round " + std::to_string(round) + ", last begun " + std::to_string(lastBegun) + ", last ended " +
                 std::to_string(lastEnded));
    ASSERT_TRUE(PrefsStore::HasKey("counter"));
    const int counter = PrefsStore::GetInt("counter");
    // With flush 8 begun and 7 the last ended, the kill may have come before or after the new
    // state took hold, so both 7 and 8 are right. Any other number means a finished flush was lost
    // or a wrong file was read.
    ASSERT_TRUE(counter == lastEnded || counter == lastBegun) << "counter " << counter;
    for (int k = 0; k < kCrashKeys; ++k) ASSERT_EQ(PrefsStore::GetInt("k" + std::to_string(k)), counter);
    ASSERT_EQ(PrefsStore::GetString("text"), "v;" + std::to_string(counter) + ": \\ ; end");
    ASSERT_EQ(PrefsStore::GetFloat("f"), static_cast<float>(counter) / 7.0f);
    // A round without progress raises the limit by half, for example from 12000 to 18000, up to
    // 200000 microseconds. Progress lowers it by a fifth, never below 12000, so kills keep landing
    // close to the flushes.
    if (counter > lastStart) {
      ++advanced;
      maxDelay = std::max(12000, maxDelay * 4 / 5);
    } else {
      maxDelay = std::min(200000, maxDelay * 3 / 2);
    }
    lastStart = counter;
    // What the next child starts from is what this start saw.
    lastBegun = lastEnded = counter;
  }
  EXPECT_GT(advanced, 20);  // the child really saved between kills, not only died before its first flush
}

}  // namespace
