#pragma once
#include <string>

// What a dungeon scene asks of the screen it plays on: its own panel over the dungeon (or the battle),
// with a message, a character picture and two choice buttons. The dungeon screen's scene panel implements
// it; tests use a recorder.
class DungeonSceneHost {
 public:
  virtual ~DungeonSceneHost() = default;

  // Shows or hides the scene panel; hiding also empties the dungeon's own message line.
  virtual void SetVisible(bool isVisible) = 0;
  // A text (speaker name first when it has one), typed.
  virtual void SetMessage(const std::string& text) = 0;
  // A picture by resource path; an empty path hides the character.
  virtual void SetCharaImage(const std::string& path) = 0;
  // Choice button `index` (0 or 1) shows `text`; a grey one cannot be pressed.
  virtual void SetChoice(int index, const std::string& text, bool isGray) = 0;
  // Both buttons empty and disabled.
  virtual void ClearChoices() = 0;
  // Each button with a text that is not grey becomes pressable.
  virtual void EnableChoices() = 0;
  // The purse changed: the figures on screen follow.
  virtual void UpdateStatus() = 0;
  virtual void PlayBGM(const std::string& name) = 0;
};
