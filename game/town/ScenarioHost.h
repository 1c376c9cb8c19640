#pragma once
#include <functional>
#include <string>

#include "game/town/TownData.h"

// What the scenario interpreter asks of the screen it drives. The town screen implements it; tests use a
// recorder. Every callback runs later, on the main loop, or at once when the screen has nothing to wait
// for: the interpreter accepts both.
class ScenarioHost {
 public:
  virtual ~ScenarioHost() = default;

  // A text for the message window (speaker name first when it has one), typed.
  virtual void SetMessage(const std::string& text) = 0;
  // Choice button `index` (0..3) shows `text`; a grey one cannot be pressed.
  virtual void SetSelectionText(const std::string& text, int index, bool isGray) = 0;
  // The four choice buttons empty and disabled.
  virtual void ClearSelection() = 0;
  // Every choice button with a text that is not grey becomes pressable.
  virtual void EnableSelection() = 0;
  // A picture by resource path; an empty path hides the character.
  virtual void SetCharaImage(const std::string& path) = 0;
  virtual void SetBGImage(const std::string& path) = 0;
  // The current place's picture for the time of day.
  virtual void UpdateBGImage() = 0;
  // Covers (true) or uncovers the screen, then runs `action`.
  virtual void FadeScreen(bool cover, std::function<void()> action) = 0;
  // Moves to a place; `arrived` runs once the place is shown (mid-fade when it fades).
  virtual void MovePlace(TownData::Place place, bool isElapseTime, bool isFade, std::function<void()> arrived) = 0;
  // Refreshes the clock, gold and the other figures on screen.
  virtual void UpdateStatus() = 0;
  virtual void EnableBottomButtons(bool isEnable) = 0;
  virtual void PlayBGM(const std::string& name) = 0;
  virtual void PlaySE(const std::string& name) = 0;

  // Runs `action` after `seconds`.
  virtual void Delay(float seconds, std::function<void()> action) = 0;
  // A yes/no question; `answer` gets true only for the yes button.
  virtual void AskYesNo(const std::string& message, std::function<void(bool yes)> answer) = 0;
  // The inn's rest or night: the town sequence, which then resumes the script.
  virtual void InnRest(int price, int stayMinutes, bool isSleep) = 0;
  // The warp back to the first day: input off, the warp sound, a slow cover, and the town restored at
  // the stored label.
  virtual void WarpToTown() = 0;
};
