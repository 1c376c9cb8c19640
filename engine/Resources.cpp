/*
 * Finds resource files under an ordered list of roots and keeps loaded texts in memory. LoadText
 * asks the cache first, then Resolve, which checks the path and searches the roots. The root list
 * and the cache are process-wide statics without locking, so callers must not use them from
 * several threads at once while either changes.
 */
#include "engine/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace engine {
namespace {

std::vector<std::filesystem::path>& RootList() {
  static std::vector<std::filesystem::path> roots = Resources::DefaultRoots();
  return roots;
}
std::map<std::string, std::string, std::less<>>& TextCache() {
  static std::map<std::string, std::string, std::less<>> cache;
  return cache;
}

}  // namespace

void Resources::SetRoots(std::vector<std::filesystem::path> roots) {
  RootList() = std::move(roots);
  // Cached texts may come from the old roots. This also drops texts put in by SetText, so set the
  // roots first.
  ClearCache();
}

const std::vector<std::filesystem::path>& Resources::Roots() { return RootList(); }

std::filesystem::path Resources::GeneratedRoot() { return MORVANTIS_GENERATED_ASSET_DIR; }

std::vector<std::filesystem::path> Resources::DefaultRoots() {
  return {MORVANTIS_DEFAULT_ASSET_DIR, GeneratedRoot()};
}

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '~') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos ||
      path.find(':') != std::string_view::npos) {
    return false;
  }
  std::size_t start = 0;
  // The <= lets a trailing slash be seen: for "a/" the second round starts at 2, the size, and
  // finds an empty part, which is refused.
  while (start <= path.size()) {
    // With no further slash, find gives npos and min turns it into the end of the path.
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path,
                                                        const std::vector<std::string>& extensions) {
  if (!IsSafePath(path)) {
    Log::Error("Resources: refused path = " + std::string(path));
    return std::nullopt;
  }
  // Roots form the outer loop, so a file with the last extension in the first root beats one with
  // the first extension in the second root.
  for (const auto& root : RootList()) {
    for (const auto& ext : extensions) {
      std::filesystem::path candidate = root / (std::string(path) + ext);
      std::error_code ec;
      // With the error_code overload, a file that cannot be examined counts as absent instead of
      // throwing.
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string_view extension) {
  const std::string key = std::string(path) + std::string(extension);
  // The lookup comes before the disk so that text given to SetText, stored under the same
  // path-plus-extension key, wins over a file.
  if (auto it = TextCache().find(key); it != TextCache().end()) return it->second;
  auto file = Resolve(path, {std::string(extension)});
  if (!file) {
    // Resolve has already logged a refused path; this avoids a second error for it.
    if (IsSafePath(path)) Log::Error("Resources: not found = " + key);
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  if (!in) {
    Log::Error("Resources: cannot read " + file->string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Only successes are cached, so a file that appears after a failed load is found next time.
  return TextCache().emplace(key, text.str()).first->second;
}

void Resources::SetText(std::string_view path, std::string_view extension, std::string text) {
  TextCache().insert_or_assign(std::string(path) + std::string(extension), std::move(text));
}

void Resources::ClearCache() { TextCache().clear(); }

}  // namespace engine
