#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Platform.h"

// A fresh folder removed with the object; UseAsDataDir makes it the persistent data folder.
class TempDir {
 public:
  TempDir() : TempDir(std::filesystem::temp_directory_path()) {}
  // Under base instead of the system's temporary folder.
  explicit TempDir(const std::filesystem::path& base) {
    std::string pattern = (base / "morvantis-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    path_ = made != nullptr ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void UseAsDataDir() const { engine::Platform::SetDataDir(path_); }

 private:
  std::filesystem::path path_;
};
