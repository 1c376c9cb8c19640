#pragma once
#include <string>
#include <string_view>

// A message may start with its speaker: "Name\n「...」" in Japanese, "Name\n\"...\"" in English. The name
// goes on the name plate and the text from the opening bracket or quote into the message window.
class MessageSpeaker {
 public:
  static constexpr std::string_view SEPARATOR_CHAR_NAME_JP = "\n「";
  static constexpr std::string_view SEPARATOR_CHAR_NAME_EN = "\n\"";

  struct Parts {
    std::string name;  // empty: no speaker, the plate is hidden
    std::string text;
  };
  static Parts Split(std::string_view message);
};
