/*
 * Turns a scene's node tree into a flat list of entries, and that list into text. Collect walks
 * depth first from the root, each parent before its children, and leaves out hidden branches; a
 * node is kept as a button, a label or a picture, tested in that order. Render reads names through
 * the entries' node pointers, so the nodes must still be alive when it runs.
 */
#include "engine/headless/ScreenView.h"

#include "engine/InputDispatcher.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Scene.h"

namespace engine {
namespace {

// Searches depth first, the node itself before its children. An inactive or destroyed child is
// passed over with everything below it; null means no label was found.
const Node* CaptionNode(const Node& node) {
  if (node.label) return &node;
  for (const auto& child : node.Children()) {
    if (!child->IsActiveSelf() || child->IsDestroyed()) continue;
    if (const Node* found = CaptionNode(*child)) return found;
  }
  return nullptr;
}

std::string WithoutReturns(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') continue;
    else out += c;
  }
  return out;
}

// `skipLabel` is the label already used as the caption of a button above, so it isn't listed a
// second time; other labels inside that button still are. `number` is shared by the whole walk.
void Walk(Scene& scene, Node& node, int depth, const Node* skipLabel, std::vector<ScreenView::Entry>& out,
          int& number) {
  if (!node.IsActiveSelf() || node.IsDestroyed()) return;
  if (node.group && node.group->alpha <= 0.0f) return;
  int childDepth = depth;
  const Node* childSkip = skipLabel;
  // The root is never listed. A node that fails this test still has its children walked at the
  // same depth, since a child may lie on the canvas when its parent doesn't.
  if (node.Parent() != nullptr && ScreenView::IsVisible(node)) {
    ScreenView::Entry entry;
    entry.node = &node;
    entry.depth = depth;
    if (node.button) {
      entry.kind = ScreenView::Entry::Kind::Button;
      childSkip = CaptionNode(node);
      entry.lines = childSkip != nullptr ? WithoutReturns(RichText::Strip(childSkip->label->text)) : "";
      entry.text = Escape(entry.lines);
      // The count moves only for buttons that pass both tests, so numbers run 1, 2, 3 without
      // gaps.
      if (node.IsPressable() && ScreenView::IsReachable(scene, node)) entry.number = ++number;
      out.push_back(entry);
      childDepth = depth + 1;
    } else if (node.label && &node != skipLabel && node.label->color.a > 0.0f) {
      entry.kind = ScreenView::Entry::Kind::Label;
      entry.lines = WithoutReturns(RichText::Strip(node.label->text));
      entry.text = Escape(entry.lines);
      out.push_back(entry);
      childDepth = depth + 1;
    } else if (node.image && !node.image->sprite.empty() && node.image->color.a > 0.0f) {
      entry.kind = ScreenView::Entry::Kind::Picture;
      entry.text = node.image->sprite;
      entry.lines = WithoutReturns(node.altText);
      out.push_back(entry);
      childDepth = depth + 1;
    }
  }
  for (const auto& child : node.Children()) Walk(scene, *child, childDepth, childSkip, out, number);
}

}  // namespace

// The rect must overlap the canvas by a real area: one that ends exactly at x = 0 doesn't count.
bool ScreenView::IsVisible(const Node& node) {
  if (!node.IsActiveInHierarchy() || node.EffectiveAlpha() <= 0.0f) return false;
  const Rect r = node.WorldRect();
  return r.x < kCanvasWidth && r.y < kCanvasHeight && r.x + r.w > 0.0f && r.y + r.h > 0.0f && r.w > 0.0f &&
         r.h > 0.0f;
}

bool ScreenView::IsReachable(Scene& scene, Node& node) {
  Node* handler = InputDispatcher::PressHandler(InputDispatcher::HitTest(scene, node.WorldRect().Center()));
  return handler == &node;
}

std::string ScreenView::Caption(const Node& node) {
  const Node* caption = CaptionNode(node);
  return caption != nullptr ? Escape(RichText::Strip(caption->label->text)) : "";
}

std::vector<ScreenView::Entry> ScreenView::Collect(Scene& scene) {
  std::vector<Entry> entries;
  int number = 0;
  Walk(scene, scene.Root(), 0, nullptr, entries, number);
  return entries;
}

std::string ScreenView::Render(const std::vector<Entry>& entries, Breaks breaks) {
  std::string out;
  // A text's further lines start under its first character.
  auto text = [&](const Entry& e, std::size_t lineStart) -> std::string& {
    if (breaks == Breaks::Escaped) return out.append(e.text);
    // With depth 1 and the name Title, two spaces, the name and `: "` make 10 characters, so
    // further lines get 10 spaces.
    const std::string indent(out.size() - lineStart, ' ');
    for (char c : e.lines) {
      out += c;
      if (c == '\n') out += indent;
    }
    return out;
  };
  for (const auto& e : entries) {
    const std::size_t lineStart = out.size();
    out.append(static_cast<std::size_t>(e.depth) * 2, ' ');
    switch (e.kind) {
      case Entry::Kind::Label:
        out.append(e.node->Name()).append(": \"");
        text(e, lineStart).append("\"");
        break;
      case Entry::Kind::Button:
        if (e.number > 0) out.append("[").append(std::to_string(e.number)).append("] ");
        else out.append("[-] ");
        out.append(e.node->Name()).append(" \"");
        text(e, lineStart).append("\"");
        break;
      case Entry::Kind::Picture:
        out.append(e.node->Name()).append(" <").append(e.text).append(">");
        // Alt text is escaped in both modes, so a picture always stays on one line.
        if (!e.lines.empty()) out.append(" \"").append(Escape(e.lines)).append("\"");
        break;
    }
    out += '\n';
  }
  return out;
}

}  // namespace engine
