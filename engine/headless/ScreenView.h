#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
class Scene;

// What a person would see on the screen, as lines of text: every visible object that shows text or takes
// presses, in draw order, indented two spaces for each printed object it lies inside.
//   Label:     Name: "text"                  (colour tags removed, line breaks as \n)
//   Button:    [N] Name "caption"            (N counts the pressable buttons of the screen)
//              [-] Name "caption"            (not pressable: disabled or covered)
//   Picture:   Name <resource path>            (and "what it shows" when the node has an alt text)
class ScreenView {
 public:
  struct Entry {
    Node* node = nullptr;
    int depth = 0;
    enum class Kind { Label, Button, Picture } kind = Kind::Label;
    std::string text;  // label text or button caption (line breaks as \n), or the picture path
    std::string lines;  // the same with its real line breaks, as a person reads it; a picture's alt text
    int number = 0;    // pressable buttons: 1, 2, ...; 0 otherwise
  };

  static std::vector<Entry> Collect(Scene& scene);
  // For scripts each entry is one line (breaks as \n); for a person (text mode) a text's further lines
  // follow under its first.
  enum class Breaks { Escaped, Shown };
  static std::string Render(const std::vector<Entry>& entries, Breaks breaks = Breaks::Escaped);
  static bool IsVisible(const Node& node);
  // Whether a press at the node's centre reaches it (nothing in front swallows it).
  static bool IsReachable(Scene& scene, Node& node);
  // The caption of a button: the text of the first label on it or below it.
  static std::string Caption(const Node& node);
};

}  // namespace engine
