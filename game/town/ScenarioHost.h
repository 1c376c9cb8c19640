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

  // ---- the town's services ----------------------------------------------------------------------
  // The windows of the services. Each one, when the player leaves it, resumes the script at the back
  // place (the storage windows at the dialog's back place) through BackPlace / BackPlaceForDialog.
  enum class ServiceWindow { WeaponShop, WeaponSell, WeaponPowerUp, WeaponStore, WeaponStorage, ItemShop, ItemSell };
  // ids: the shops' list text ("a,b;c,d"); isHalfPrice: the equipment shop at half price.
  virtual void OpenServiceWindow(ServiceWindow window, const std::string& ids, bool isHalfPrice) = 0;
  // Only the bottom bar's equipment button stays pressable (the random shop).
  virtual void SetEnableBottomEquipOnly() = 0;
  // A notice with one button; `closed` runs when it is answered.
  virtual void ShowOk(const std::string& message, std::function<void()> closed) = 0;
  // Covers or uncovers the screen over `seconds`, then runs `action`.
  virtual void FadeScreenOver(bool cover, float seconds, std::function<void()> action) = 0;
  // The screen's input blocker (the script holds it during a timed service).
  virtual void SetInputDisable(bool isDisable) = 0;
  virtual void ClearMessage() = 0;
  // The music playing now, from its start.
  virtual void RestartBGM() = 0;
  // Leaves the town for the ending scene.
  virtual void StartEnding() = 0;
  // A scripted battle against one monster in a dungeon's setting; the town comes back at the stored
  // place when it ends. False (logged) when it cannot start: the script is still the caller's.
  virtual bool StartScenarioBattle(int dungeonId, int monsterId) = 0;
};
