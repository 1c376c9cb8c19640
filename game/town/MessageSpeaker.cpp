/*
 * Splits a message into speaker and text at the first Japanese separator, else at the first
 * English one.
 */
#include "game/town/MessageSpeaker.h"

MessageSpeaker::Parts MessageSpeaker::Split(std::string_view message) {
  for (std::string_view separator : {SEPARATOR_CHAR_NAME_JP, SEPARATOR_CHAR_NAME_EN}) {
    const std::size_t at = message.find(separator);
    // A separator at the very start names nobody.
    if (at != std::string_view::npos && at > 0) {
      // Skipping one character drops only the newline, so the opening bracket or quote stays in
      // the text.
      return {std::string(message.substr(0, at)), std::string(message.substr(at + 1))};
    }
  }
  return {"", std::string(message)};
}
