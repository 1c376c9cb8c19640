// The "{n}" text formatter: the input's first line is a table text, each further line an argument. An
// argument is never scanned, and a number prints in the shortest form that reads back as the same number.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/core/TextFormat.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest = fuzz::AsText(data, size);
  const std::string_view pattern = fuzz::FirstLine(rest, rest);
  std::vector<std::string> args;
  while (!rest.empty() && args.size() < 12) args.emplace_back(fuzz::FirstLine(rest, rest));
  TextFormat::Apply(pattern, args);
  TextFormat::Placeholders(pattern);
  // An argument holding a placeholder is copied as it stands.
  FUZZ_CHECK(TextFormat::Apply("{0}", {std::string(pattern)}) == pattern, "an argument was scanned again");

  float f = 0;
  double d = 0;
  if (size >= sizeof f) {
    std::memcpy(&f, data, sizeof f);
    if (std::isfinite(f)) {
      const std::string text = TextFormat::ToText(f);
      float back = 0;
      const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
      FUZZ_CHECK(r.ec == std::errc() && r.ptr == text.data() + text.size() && back == f,
                 "a float prints as text that reads back as another number: " + text);
      char shortest[64];
      const auto end = std::to_chars(shortest, shortest + sizeof shortest, f).ptr;
      FUZZ_CHECK(text.size() <= static_cast<std::size_t>(end - shortest),
                 "a float prints longer than its shortest form: " + text);
    }
  }
  if (size >= sizeof d) {
    std::memcpy(&d, data, sizeof d);
    if (std::isfinite(d)) {
      const std::string text = TextFormat::ToText(d);
      double back = 0;
      const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
      FUZZ_CHECK(r.ec == std::errc() && r.ptr == text.data() + text.size() && back == d,
                 "a double prints as text that reads back as another number: " + text);
    }
  }
  return 0;
}
