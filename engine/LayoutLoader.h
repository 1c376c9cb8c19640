#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Node.h"

namespace engine {

class Scene;

// Builds node trees from layout files: the resource path "Prefabs/Dialog/DialogOk" is the file
// Layouts/Prefabs/Dialog/DialogOk.json under the asset root. The format is described in
// assets/Layouts/README.md. Errors are logged with the file (and line for syntax errors); an unknown field
// is reported and skipped; a file that cannot be read or parsed gives null.
class LayoutLoader {
 public:
  // Turns a label's textKey into its text (the game installs the string table); unset: key stays as text.
  using TextResolver = std::function<std::optional<std::string>(std::string_view key)>;
  static void SetTextResolver(TextResolver resolver);
  static std::optional<std::string> ResolveText(std::string_view key);
  // Resolves the textKey of every label at and below `root` again (after a change of language). A key
  // that no longer resolves keeps the label's text.
  static void RefreshTexts(Node& root);

  static std::unique_ptr<Node> Load(std::string_view resourcePath);
  // Loads and attaches under `parent`; null when the layout cannot be built.
  static Node* Instantiate(std::string_view resourcePath, Node& parent);
  // Fills a scene from its layout; a layout that cannot be built leaves a visible notice naming it.
  static void BuildScene(Scene& scene, std::string_view resourcePath);
  // Builds from already parsed JSON; `source` names the origin in error logs.
  static std::unique_ptr<Node> Build(const nlohmann::json& json, std::string_view source);
};

}  // namespace engine
