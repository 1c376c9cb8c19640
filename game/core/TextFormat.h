#pragma once
#include <concepts>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The "{n}" formatter for table texts. One pass over the pattern: "{n}" with n a decimal index below the
// number of arguments becomes that argument; everything else (a stray brace, "{x}", an index with no
// argument) is copied as it stands. Arguments are never scanned again, and no text is ever a printf format.
class TextFormat {
 public:
  static constexpr int MaxIndexDigits = 3;

  static std::string Apply(std::string_view pattern, const std::vector<std::string>& args);

  // The indices of the well-formed "{n}" placeholders in a text (for the content checker).
  static std::set<int> Placeholders(std::string_view text);

  static std::string ToText(std::string_view value) { return std::string(value); }
  static std::string ToText(const std::string& value) { return value; }
  static std::string ToText(const char* value) { return value ? std::string(value) : std::string(); }
  template <std::integral T>
  static std::string ToText(T value) {
    return std::to_string(value);
  }
  // Shortest decimal form with "." whatever the locale: 1.0 gives "1", 0.5 gives "0.5".
  static std::string ToText(double value);
  // A float's own shortest form: 0.1f gives "0.1", not the "0.10000000149011612" of its widened double.
  static std::string ToText(float value);

  // The number with `decimals` digits after the point ("{0:0}", "{0:0.0}"), rounded half away from zero
  // on the value's shortest decimal form, so a float 2.45 gives "2.5" as it reads. No negative zero.
  static std::string Fixed(float value, int decimals);
  static std::string Fixed(double value, int decimals);

 private:
  // The index of a placeholder starting at pattern[at] ('{'), and its length; -1 when there is none.
  static int ReadPlaceholder(std::string_view pattern, std::size_t at, std::size_t& length);
};
