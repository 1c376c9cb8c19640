/*
 * Declares the adapter between the script interpreter's ScenarioHost interface and the town. It
 * keeps no script state of its own, only a reference to the town, so what a request changes lives
 * in the town or in the other controllers it reaches.
 */
#pragma once
#include "game/town/ScenarioHost.h"

class TownManager;

// The town screen as the scenario interpreter sees it: each request goes to the town's controller.
class TownScenarioHost : public ScenarioHost {
 public:
  explicit TownScenarioHost(TownManager& town) : town_(town) {}

  void SetMessage(const std::string& text) override;
  void SetSelectionText(const std::string& text, int index, bool isGray) override;
  void ClearSelection() override;
  void EnableSelection() override;
  void SetCharaImage(const std::string& path) override;
  void SetBGImage(const std::string& path) override;

  void FadeScreen(bool cover, std::function<void()> action) override;
  void MovePlace(TownData::Place place, bool isElapseTime, bool isFade, std::function<void()> arrived) override;
  void UpdateStatus() override;
  void EnableBottomButtons(bool isEnable) override;
  void PlayBGM(const std::string& name) override;
  void PlaySE(const std::string& name) override;
  void Delay(float seconds, std::function<void()> action) override;
  // The answer must be callable, since it is invoked without a check; ShowOk, by contrast, accepts
  // an empty callback.
  void AskYesNo(const std::string& message, std::function<void(bool yes)> answer) override;
  void InnRest(int price, int stayMinutes, bool isSleep) override;
  void WarpToTown() override;
  // The weapon shop uses both ids and isHalfPrice, the item shop only ids, and the other services
  // neither.
  void OpenServiceWindow(ServiceWindow window, const std::string& ids, bool isHalfPrice) override;
  void SetEnableBottomEquipOnly() override;
  void ShowOk(const std::string& message, std::function<void()> closed) override;
  void FadeScreenOver(bool cover, float seconds, std::function<void()> action) override;
  void SetInputDisable(bool isDisable) override;
  void UpdateBGImage() override;
  void ClearMessage() override;
  void RestartBGM() override;
  void StartEnding() override;
  bool StartScenarioBattle(int dungeonId, int monsterId) override;

 private:
  // Not owned: the town must outlive this host.
  TownManager& town_;
};
