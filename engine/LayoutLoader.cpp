/*
 * Turns layout JSON into a tree of nodes with their components and behaviours. A file is read and
 * parsed, then a Builder walks it: BuildNode creates a node or takes it from a prefab, and
 * ApplyFields writes the fields over it and goes down into the children. Mistakes inside a node
 * are logged with their path and skipped, so the rest still builds; a missing file, bad syntax or
 * a root that is not an object gives null. Text ids go through one shared resolver, so set it
 * before loading or call RefreshTexts afterwards.
 */
#include "engine/LayoutLoader.h"

#include <algorithm>
#include <array>

#include "engine/Behaviour.h"
#include "engine/BehaviourRegistry.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TuningValue.h"

namespace engine {
namespace {

using nlohmann::json;

// Counts the line breaks before the offset: in "a\nb", offset 2 has one break before it, so the
// line is 2. The offset is cut to the text's length because a parser may report a position past
// the end.
std::size_t LineAt(const std::string& text, std::size_t byte) {
  const std::size_t end = std::min(byte, text.size());
  return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(end), '\n'));
}

// A static inside the function is built on first use, so the resolver can be set or called at any
// point of the program's start. The setter and the readers share it through the reference.
LayoutLoader::TextResolver& Resolver() {
  static LayoutLoader::TextResolver resolver;
  return resolver;
}

// Depth counts prefabs within prefabs, not children within children. The outer file is at 0 and
// each prefab load adds 1, so depths 0 to 15 may load one, and a prefab that includes itself stops
// after 16 loads.
constexpr int kMaxPrefabDepth = 16;
constexpr float kMaxFontSize = 1000.0f;
// Far beyond any screen, well inside a float: positions and sizes past it are slips of the keyboard.
constexpr float kMaxCoordinate = 100000.0f;

// Builds the nodes of one source, whose name goes into the error messages. The readers of single
// values return a fallback on a wrong type, in most cases the value already there, so a bad field
// leaves the default or the prefab's setting in place.
class Builder {
 public:
  explicit Builder(std::string source) : source_(std::move(source)) {}

  // Null only when the entry is not an object. The prefab is built first and the entry's own
  // fields go over it, so they act as overrides. `where` is the path of the entry within the file
  // and is used for messages.
  std::unique_ptr<Node> BuildNode(const json& j, const std::string& where, int depth) {
    if (!j.is_object()) {
      Error(where, "a node must be an object");
      return nullptr;
    }
    std::unique_ptr<Node> node;
    if (auto it = j.find("prefab"); it != j.end()) {
      if (!it->is_string()) {
        Error(where, "\"prefab\" must be a text");
      } else if (depth >= kMaxPrefabDepth) {
        Error(where, "prefabs nested too deep (a prefab that includes itself?)");
      } else {
        // The prefab arrives complete, with its own children and behaviours, before any override
        // is applied.
        node = LoadPrefab(it->get<std::string>(), depth + 1);
      }
    }
    // Also reached when the prefab could not be used: a plain node takes its place, so the entry's
    // other fields and children still have somewhere to go.
    if (!node) {
      const auto name = j.find("name");  // a name of the wrong type is reported by ApplyFields
      node = std::make_unique<Node>(name != j.end() && name->is_string() ? name->get<std::string>() : "Node");
    }
    ApplyFields(*node, j, where, depth);
    return node;
  }

  // Sets the fields of `j` on an existing node. Children named like a child the node already has (from
  // its prefab) change that child instead of adding one.
  void ApplyFields(Node& node, const json& j, const std::string& where, int depth) {
    // The JSON library hands out keys in sorted order, not in file order. "behaviours" therefore
    // comes before "button", "children", "image", "label" and "rect", and a factory sees the node
    // without these unless a prefab brought them.
    for (const auto& [key, value] : j.items()) {
      const std::string at = where + "." + key;
      if (key == "name") {
        if (value.is_string()) node.SetName(value.get<std::string>());
        else Error(at, "must be a text");
      } else if (key == "prefab" || key == "comment") {
        // handled by BuildNode / free text for designers
      } else if (key == "active") {
        // The fallback here is true, not the node's present state, so a malformed value leaves the
        // node active.
        node.SetActive(Bool(value, at, true));
      } else if (key == "rect") {
        ReadRect(value, node.rect, at);
      } else if (key == "image") {
        // A component the node already has is changed in place, so an override with just a "color"
        // keeps the prefab's sprite. The label, button and group below work the same way.
        ReadImage(value, node.image ? *node.image : node.AddImage(), at);
      } else if (key == "label") {
        ReadLabel(value, node.label ? *node.label : node.AddLabel(), at);
      } else if (key == "button") {
        ReadButton(value, node.button ? *node.button : node.AddButton(), at);
      } else if (key == "group") {
        ReadGroup(value, node.group ? *node.group : node.AddGroup(), at);
      } else if (key == "behaviours") {
        ReadBehaviours(value, node, at);
      } else if (key == "children") {
        if (!value.is_array()) {
          Error(at, "must be a list");
          continue;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
          const json& c = value[i];
          const std::string childAt = at + "[" + std::to_string(i) + "]";
          // The presence of "name" is tested before it is read because the const [] of the JSON
          // library must not be used on a missing key. An entry with its own "prefab" skips the
          // merge and is added as a new child, so one prefab can be placed several times under the
          // same name.
          if (c.is_object() && !c.contains("prefab") && c.contains("name") && c["name"].is_string()) {
            // Children added earlier in this loop can be found as well, so two plain entries with
            // the same name in one list end up as one node with the fields of both.
            if (Node* existing = node.FindChild(c["name"].get<std::string>())) {
              ApplyFields(*existing, c, childAt, depth);
              continue;
            }
          }
          // The depth is passed on unchanged, as a child is still part of the same file.
          auto child = BuildNode(c, childAt, depth);
          if (child) node.AddChild(std::move(child));
        }
      } else {
        Error(at, "unknown field");
      }
    }
    // After the rect: a picture's own size wins over the rect's size.
    if (node.image && node.image->nativeSize && !node.SetNativeSize()) {
      // This step runs again for each layer of overrides. While a prefab's image keeps nativeSize
      // on, a "size" given beside the prefab does not last; the override has to turn nativeSize
      // off too.
      Error(where + ".image", "nativeSize: picture not found: " + node.image->sprite);
    }
  }

 private:
  // A separate Builder reads the prefab, so mistakes in it are reported under the prefab's file
  // name and with paths that start again at "root".
  std::unique_ptr<Node> LoadPrefab(const std::string& path, int depth) {
    auto text = Resources::LoadText("Layouts/" + path, ".json");
    if (!text) return nullptr;
    json j = Parse(*text, "Layouts/" + path + ".json");
    if (j.is_discarded()) return nullptr;
    Builder inner("Layouts/" + path + ".json");
    return inner.BuildNode(j, "root", depth);
  }

  // A full message reads like "Layout Layouts/Title.json: root.children[2].rect.size: must be a
  // pair of numbers [x, y]".
  void Error(const std::string& where, const std::string& what) {
    Log::Error("Layout " + source_ + ": " + where + ": " + what);
  }

  bool Bool(const json& v, const std::string& at, bool fallback) {
    if (v.is_boolean()) return v.get<bool>();
    Error(at, "must be true or false");
    return fallback;
  }
  float Number(const json& v, const std::string& at, float fallback) {
    return TuningValue::Read(v, fallback, -kMaxCoordinate, kMaxCoordinate, "Layout " + source_ + ": " + at);
  }
  Vec2 Pair(const json& v, const std::string& at, Vec2 fallback) {
    // Both types are checked before either number is read, so a pair like [10, "a"] changes
    // neither coordinate.
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
      return {Number(v[0], at + "[0]", fallback.x), Number(v[1], at + "[1]", fallback.y)};
    }
    Error(at, "must be a pair of numbers [x, y]");
    return fallback;
  }
  Color ColorOf(const json& v, const std::string& at, Color fallback) {
    if (v.is_string()) {
      if (auto c = Color::Parse(v.get<std::string>())) return *c;
    }
    Error(at, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return fallback;
  }
  // Guards the component readers: looping over the items of a value that is not an object would
  // yield keys that are not field names.
  bool Object(const json& v, const std::string& at) {
    if (v.is_object()) return true;
    Error(at, "must be an object");
    return false;
  }

  void ReadRect(const json& j, RectTransform& r, const std::string& where) {
    if (!Object(j, where)) return;
    // Fields are read in name order; "stretch" resets the whole rect, so it goes first and a "size" or
    // "pos" beside it insets or moves the stretched rect.
    if (auto it = j.find("stretch"); it != j.end() && Bool(*it, where + ".stretch", false)) r = RectTransform::Stretch();
    // In name order "anchor" comes before "anchorMax" and "anchorMin", so it sets both corners and
    // the specific fields then adjust them. An "anchor" of [0, 0] with an "anchorMax" of [1, 0]
    // spans the full width at the top.
    for (const auto& [key, v] : j.items()) {
      const std::string at = where + "." + key;
      if (key == "anchorMin") r.anchorMin = Pair(v, at, r.anchorMin);
      else if (key == "anchorMax") r.anchorMax = Pair(v, at, r.anchorMax);
      else if (key == "anchor") r.anchorMin = r.anchorMax = Pair(v, at, r.anchorMin);
      else if (key == "pivot") r.pivot = Pair(v, at, r.pivot);
      else if (key == "pos") r.position = Pair(v, at, r.position);
      else if (key == "size") r.size = Pair(v, at, r.size);
      else if (key != "stretch") Error(at, "unknown field");
    }
  }

  void ReadImage(const json& j, Image& image, const std::string& where) {
    if (!Object(j, where)) return;
    for (const auto& [key, v] : j.items()) {
      const std::string at = where + "." + key;
      if (key == "sprite") {
        if (v.is_string()) image.sprite = v.get<std::string>();
        else Error(at, "must be a text");
      } else if (key == "color") {
        image.color = ColorOf(v, at, image.color);
      } else if (key == "fill") {
        // A value that is not a text becomes an empty one, matches no name below and ends in the
        // same error.
        const std::string f = v.is_string() ? v.get<std::string>() : "";
        if (f == "none") image.fill = Image::Fill::None;
        else if (f == "horizontal") image.fill = Image::Fill::Horizontal;
        else if (f == "vertical") image.fill = Image::Fill::Vertical;
        else if (f == "radial") image.fill = Image::Fill::Radial;
        else Error(at, "must be none, horizontal, vertical or radial");
      } else if (key == "fillAmount") {
        // Pulled into range rather than refused: 1.5 becomes 1.
        image.fillAmount = std::clamp(Number(v, at, image.fillAmount), 0.0f, 1.0f);
      } else if (key == "raycastTarget") {
        image.raycastTarget = Bool(v, at, image.raycastTarget);
      } else if (key == "nativeSize") {
        image.nativeSize = Bool(v, at, image.nativeSize);
      } else if (key == "slice") {
        if (!v.is_array() || v.size() != 4 ||
            !std::all_of(v.begin(), v.end(), [](const json& n) { return n.is_number() && n.get<double>() >= 0; })) {
          Error(at, "must be [left, top, right, bottom], numbers of 0 or more");
        } else {
          // Copied only after all four entries have passed, so a bad list leaves the earlier
          // borders whole.
          for (int i = 0; i < 4; ++i) image.slice[i] = v[static_cast<std::size_t>(i)].get<float>();
        }
      } else {
        Error(at, "unknown field");
      }
    }
  }

  void ReadLabel(const json& j, Label& label, const std::string& where) {
    if (!Object(j, where)) return;
    static const std::array<std::pair<const char*, Label::Align>, 9> kAligns{{
        {"topLeft", Label::Align::TopLeft}, {"top", Label::Align::Top}, {"topRight", Label::Align::TopRight},
        {"left", Label::Align::Left}, {"center", Label::Align::Center}, {"right", Label::Align::Right},
        {"bottomLeft", Label::Align::BottomLeft}, {"bottom", Label::Align::Bottom},
        {"bottomRight", Label::Align::BottomRight}}};
    for (const auto& [key, v] : j.items()) {
      const std::string at = where + "." + key;
      if (key == "text") {
        if (v.is_string()) label.text = v.get<std::string>();
        else Error(at, "must be a text");
      } else if (key == "textKey") {
        if (!v.is_string()) {
          Error(at, "must be a text");
          continue;
        }
        // "textKey" sorts after "text", so a resolved id replaces a literal text in the same
        // label. If the id is unknown, the literal stays on screen. The key is stored either way,
        // which lets RefreshTexts try again later.
        label.textKey = v.get<std::string>();
        if (auto text = LayoutLoader::ResolveText(label.textKey)) label.text = *text;
        else Error(at, "unknown text id " + label.textKey);
      } else if (key == "size") {
        const float size = Number(v, at, static_cast<float>(label.fontSize));
        // Fractions are cut off, so 32.7 gives 32. A size out of range keeps the old one.
        if (size >= 1.0f && size <= kMaxFontSize) label.fontSize = static_cast<int>(size);
        else Error(at, "out of range (1 to 1000)");
      } else if (key == "color") {
        label.color = ColorOf(v, at, label.color);
      } else if (key == "align") {
        const std::string a = v.is_string() ? v.get<std::string>() : "";
        auto it = std::find_if(kAligns.begin(), kAligns.end(), [&](const auto& p) { return a == p.first; });
        if (it != kAligns.end()) label.align = it->second;
        else Error(at, "unknown alignment");
      } else if (key == "wrap") {
        label.wrap = Bool(v, at, label.wrap);
      } else if (key == "lineSpacing") {
        const float spacing = Number(v, at, label.lineSpacing);
        if (spacing >= 0.5f && spacing <= 3.0f) label.lineSpacing = spacing;
        else Error(at, "out of range (0.5 to 3)");
      } else {
        Error(at, "unknown field");
      }
    }
  }

  void ReadButton(const json& j, Button& button, const std::string& where) {
    if (!Object(j, where)) return;
    for (const auto& [key, v] : j.items()) {
      if (key == "interactable") button.interactable = Bool(v, where + "." + key, button.interactable);
      else Error(where + "." + key, "unknown field");
    }
  }

  void ReadGroup(const json& j, CanvasGroup& group, const std::string& where) {
    if (!Object(j, where)) return;
    for (const auto& [key, v] : j.items()) {
      const std::string at = where + "." + key;
      if (key == "alpha") group.alpha = std::clamp(Number(v, at, group.alpha), 0.0f, 1.0f);
      else if (key == "interactable") group.interactable = Bool(v, at, group.interactable);
      else if (key == "blocksInput") group.blocksInput = Bool(v, at, group.blocksInput);
      else Error(at, "unknown field");
    }
  }

  // Nothing is removed first, so a list written beside a prefab adds to the behaviours the prefab
  // brought.
  void ReadBehaviours(const json& j, Node& node, const std::string& where) {
    if (!j.is_array()) {
      Error(where, "must be a list");
      return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
      const std::string at = where + "[" + std::to_string(i) + "]";
      const json& entry = j[i];
      std::string type;
      // Starts as an empty object, so a factory gets an object even when the entry is a bare type
      // name.
      json params = json::object();
      if (entry.is_string()) {
        type = entry.get<std::string>();
      } else if (entry.is_object() && entry.contains("type") && entry["type"].is_string()) {
        type = entry["type"].get<std::string>();
        // A copy, since the entry itself is const. Without "type", the factory sees nothing but
        // the tuning fields.
        params = entry;
        params.erase("type");
      } else {
        Error(at, "must be a type name or an object with \"type\"");
        continue;
      }
      auto behaviour = BehaviourRegistry::Get().Create(type, node, params);
      if (!behaviour) {
        Error(at, "unknown behaviour " + type);
        continue;
      }
      node.AddBehaviour(std::move(behaviour));
    }
  }

 public:
  // Returns a discarded value on failure, after logging one error; callers test is_discarded().
  // The first parse does not throw, so a good file never reaches the slower search for the line.
  json Parse(const std::string& text, const std::string& file) {
    json j = json::parse(text, nullptr, false);
    if (!j.is_discarded()) return j;
    // Find where it broke: a second parse with exceptions gives the byte offset, or the number that a
    // double cannot hold (every exception of the library is caught: this parse only looks for the line).
    try {
      const json strict = json::parse(text);
      (void)strict;
    } catch (const json::parse_error& e) {
      Log::Error("Layout " + file + ":" + std::to_string(LineAt(text, e.byte)) + ": syntax error");
      return j;
    } catch (const json::exception& e) {
      // "number overflow parsing '2E999'": the quoted number's first place in the text gives the line.
      const std::string what = e.what();
      const std::size_t open = what.find('\'');
      const std::size_t close = what.rfind('\'');
      // When the message has no pair of quotes, open is not less than close and the line is left
      // out. For '2E999' the substring is 2E999, which is then searched for in the file.
      const std::size_t at = open < close ? text.find(what.substr(open + 1, close - open - 1)) : std::string::npos;
      Log::Error("Layout " + file + (at != std::string::npos ? ":" + std::to_string(LineAt(text, at)) : "") +
                 ": number out of range");
      return j;
    }
    Log::Error("Layout " + file + ": syntax error");
    return j;
  }

 private:
  std::string source_;
};

}  // namespace

void LayoutLoader::SetTextResolver(TextResolver resolver) { Resolver() = std::move(resolver); }

std::optional<std::string> LayoutLoader::ResolveText(std::string_view key) {
  // With no resolver set, the id itself is shown as the text. With one set, an empty result means
  // the id is unknown.
  if (!Resolver()) return std::string(key);
  return Resolver()(key);
}

// Resolves the ids of a whole tree again, for use once the resolver gives other texts. Labels
// without an id are left alone, and a label whose id no longer resolves keeps its present text.
// Words the game wrote into a label that has an id are overwritten.
void LayoutLoader::RefreshTexts(Node& root) {
  if (root.label && !root.label->textKey.empty()) {
    if (auto text = ResolveText(root.label->textKey)) root.label->text = *text;
  }
  for (const auto& child : root.Children()) RefreshTexts(*child);
}

// The result belongs to the caller and is not yet part of any scene.
std::unique_ptr<Node> LayoutLoader::Load(std::string_view resourcePath) {
  const std::string file = "Layouts/" + std::string(resourcePath) + ".json";
  auto text = Resources::LoadText("Layouts/" + std::string(resourcePath), ".json");
  if (!text) return nullptr;
  Builder builder(file);
  nlohmann::json j = builder.Parse(*text, file);
  if (j.is_discarded()) return nullptr;
  return builder.BuildNode(j, "root", 0);
}

// The parent takes ownership. The returned pointer is only for access and lasts as long as the
// node stays in the tree; on null the parent is unchanged.
Node* LayoutLoader::Instantiate(std::string_view resourcePath, Node& parent) {
  auto node = Load(resourcePath);
  if (!node) return nullptr;
  return &parent.AddChild(std::move(node));
}

void LayoutLoader::BuildScene(Scene& scene, std::string_view resourcePath) {
  // Only a layout that gives no root at all leads to the notice below. One with bad fields still
  // loads, and its errors are just logged.
  if (Instantiate(resourcePath, scene.Root()) != nullptr) return;
  Node& canvas = scene.Root().CreateChild("Canvas");
  // The canvas and the label both fill their parent, so the notice has the whole screen to be
  // drawn in.
  canvas.rect = RectTransform::Stretch();
  Node& notice = canvas.CreateChild("LayoutError");
  notice.rect = RectTransform::Stretch();
  notice.AddLabel().text = "Layout error: " + std::string(resourcePath);
}

// For JSON that is already parsed. `source` is just the name shown in error messages, and prefabs
// named inside are still read from the layout files.
std::unique_ptr<Node> LayoutLoader::Build(const nlohmann::json& json, std::string_view source) {
  Builder builder{std::string(source)};
  return builder.BuildNode(json, "root", 0);
}

}  // namespace engine
