/*
 * Gives the engine what it needs from the host system: a data folder, a device id, the version,
 * the time and a way to open addresses. The folder, the clock and the opener can be replaced
 * through setters, and the replacements are looked at before the system's own. An unset
 * replacement is an empty path or function, so setting an empty one brings the default back.
 */
#include "engine/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include "engine/Log.h"

extern char** environ;

namespace engine {
namespace {

std::filesystem::path& DataDirOverride() {
  static std::filesystem::path dir;
  return dir;
}
Platform::Clock& ClockOverride() {
  static Platform::Clock clock;
  return clock;
}
Platform::UrlOpener& OpenerOverride() {
  static Platform::UrlOpener opener;
  return opener;
}

std::filesystem::path DefaultDataDir() {
  // Only an absolute XDG_DATA_HOME counts: "/data" gives "/data/morvantis", while a relative value
  // falls through to HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "morvantis";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "morvantis";
  }
  return std::filesystem::temp_directory_path() / "morvantis";
}

// False for an empty string, so a file that is missing or has an empty first line makes DeviceId
// try its next source.
bool IsHex(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

std::string ReadFirstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  return line;
}

bool SpawnDesktopOpener(const std::string& url) {
  // Openers started earlier that have ended are reaped here, so none lingers as a zombie for long.
  static std::vector<pid_t> started;
  std::erase_if(started, [](pid_t pid) {
    int status = 0;
    // With WNOHANG, 0 means still running and the entry stays. A pid (ended) or -1 (no such child)
    // removes it.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
  // argv is passed as is: no shell ever sees the address.
  std::string program = "xdg-open";
  // The argument list must end with a null pointer, and its entries are non-const char*, which is
  // why the program name is a std::string.
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // Does not wait for the child: true means the opener was started, not that it managed to show
  // the address.
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    Log::Error("OpenUrl: cannot start xdg-open");
    return false;
  }
  started.push_back(pid);
  return true;
}

}  // namespace

std::filesystem::path Platform::DataDir() {
  // The folder is created on each call if needed. On failure the error is logged and the path is
  // returned all the same, so callers must expect their file access to fail.
  std::filesystem::path dir = DataDirOverride().empty() ? DefaultDataDir() : DataDirOverride();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Log::Error("DataDir: cannot create " + dir.string() + ": " + ec.message());
  return dir;
}

void Platform::SetDataDir(const std::filesystem::path& dir) { DataDirOverride() = dir; }

// Tries the machine's id, then the one kept in the data folder, and last makes 32 random hex
// digits and writes them there for later calls to find.
std::string Platform::DeviceId() {
  std::string id = ReadFirstLine("/etc/machine-id");
  if (IsHex(id)) return id;
  const std::filesystem::path kept = DataDir() / "DeviceId.txt";
  id = ReadFirstLine(kept);
  if (IsHex(id)) return id;
  std::random_device rd;
  static constexpr char kDigits[] = "0123456789abcdef";
  id.clear();
  for (int i = 0; i < 32; ++i) id += kDigits[rd() % 16];
  std::ofstream(kept) << id << '\n';
  return id;
}

std::string Platform::Version() { return MORVANTIS_VERSION; }

bool Platform::IsOpenableUrl(const std::string& url) {
  const bool https = url.rfind("https://", 0) == 0 && url.size() > 8;
  const bool mailto = url.rfind("mailto:", 0) == 0 && url.size() > 7;
  if (!https && !mailto) return false;
  // Taken as unsigned char so that UTF-8 bytes from 0x80 up pass; as signed values they would be
  // negative and fail the test below 0x21.
  for (unsigned char c : url) {
    if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
  }
  return true;
}

bool Platform::OpenUrl(const std::string& url) {
  // Checked ahead of the replacement too, so an installed opener receives accepted addresses only.
  if (!IsOpenableUrl(url)) {
    Log::Error("OpenUrl: refused address = " + url);
    return false;
  }
  if (OpenerOverride()) return OpenerOverride()(url);
  return SpawnDesktopOpener(url);
}

void Platform::SetUrlOpener(UrlOpener opener) { OpenerOverride() = std::move(opener); }

std::chrono::system_clock::time_point Platform::UtcNow() {
  if (ClockOverride()) return ClockOverride()();
  return std::chrono::system_clock::now();
}

void Platform::SetClock(Clock clock) { ClockOverride() = std::move(clock); }

}  // namespace engine
