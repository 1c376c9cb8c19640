#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Maps resource paths ("Layouts/Scenes/Title", "Data/CardData") to files under the asset roots. A path is
// relative, uses "/" and never climbs out of its root; anything else is refused with an error log.
// Roots are searched in order, so a hand-made file in the first root wins over a generated one behind it.
class Resources {
 public:
  static void SetRoots(std::vector<std::filesystem::path> roots);
  static const std::vector<std::filesystem::path>& Roots();
  // The build's folder of rendered pictures and sounds (generated from the sources under assets/).
  static std::filesystem::path GeneratedRoot();
  // The hand-made asset folder (assets/), then the generated one: the roots a game starts with.
  static std::vector<std::filesystem::path> DefaultRoots();

  static bool IsSafePath(std::string_view path);

  // The file for `path` with the first of `extensions` that exists (e.g. {".png"}), or none. Missing files
  // are not logged here; refused paths are.
  static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                      const std::vector<std::string>& extensions);

  // The whole text of a resource, cached; none (with an error log) when refused or missing.
  static std::optional<std::string> LoadText(std::string_view path, std::string_view extension);
  // Serves `text` as the resource until the cache is cleared, whether or not a file exists (fuzz targets
  // and tools feed loaders from memory through the same path the files take).
  static void SetText(std::string_view path, std::string_view extension, std::string text);
  static void ClearCache();
};

}  // namespace engine
