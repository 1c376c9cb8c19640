/*
 * Splits label markup into runs of text that share one colour. Parse walks the bytes, asks
 * TagLengthAt whether a tag starts there, and keeps open colours on a stack so that closing an
 * inner tag brings back the outer colour.
 */
#include "engine/RichText.h"

namespace engine {
namespace {
constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";
}  // namespace

std::size_t RichText::TagLengthAt(std::string_view markup, std::size_t pos) {
  const std::string_view rest = markup.substr(pos);
  if (rest.starts_with(kClose)) return kClose.size();
  if (!rest.starts_with(kOpen)) return 0;
  const std::size_t end = rest.find('>');
  if (end == std::string_view::npos) return 0;
  if (!Color::Parse(rest.substr(kOpen.size(), end - kOpen.size()))) return 0;
  // "<color=#FF0000FF>" has its '>' at index 16, so the length is 17.
  return end + 1;
}

std::vector<RichText::Span> RichText::Parse(std::string_view markup) {
  std::vector<Span> spans;
  std::vector<Color> stack;
  std::string current;
  // Ends the span in the colour now on top of the stack, so it must run before a tag changes the
  // stack.
  auto flush = [&] {
    if (current.empty()) return;
    Span span;
    span.text = std::move(current);
    span.hasColor = !stack.empty();
    if (span.hasColor) span.color = stack.back();
    spans.push_back(std::move(span));
    current.clear();
  };
  std::size_t i = 0;
  while (i < markup.size()) {
    const std::size_t tag = TagLengthAt(markup, i);
    if (tag == 0) {
      current += markup[i++];
      continue;
    }
    flush();
    if (markup.substr(i).starts_with(kClose)) {
      // A closing tag without an opening one vanishes from the text and changes nothing else.
      if (!stack.empty()) stack.pop_back();
    } else {
      // TagLengthAt has already parsed this same colour text, so the dereference holds a value.
      stack.push_back(*Color::Parse(markup.substr(i + kOpen.size(), tag - kOpen.size() - 1)));
    }
    i += tag;
  }
  flush();
  return spans;
}

std::string RichText::Strip(std::string_view markup) {
  std::string out;
  for (const auto& span : Parse(markup)) out += span.text;
  return out;
}

}  // namespace engine
