#include "game/town/TownScenarioHost.h"

#include "game/presentation/DialogYesNo.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/UIManager.h"
#include "game/town/TownManager.h"

void TownScenarioHost::SetMessage(const std::string& text) { town_.SetMessage(text, true); }

void TownScenarioHost::SetSelectionText(const std::string& text, int index, bool isGray) {
  town_.SetSelectionText(text, index, isGray);
}

void TownScenarioHost::ClearSelection() { town_.ClearSelection(); }

void TownScenarioHost::EnableSelection() { town_.EnableSelection(); }

void TownScenarioHost::SetCharaImage(const std::string& path) { town_.SetCharaImage(path); }

void TownScenarioHost::SetBGImage(const std::string& path) { town_.SetBGImage(path); }

void TownScenarioHost::UpdateBGImage() { town_.UpdateBGImage(); }

void TownScenarioHost::FadeScreen(bool cover, std::function<void()> action) {
  town_.FadeScreen(cover, std::move(action));
}

void TownScenarioHost::MovePlace(TownData::Place place, bool isElapseTime, bool isFade,
                                 std::function<void()> arrived) {
  town_.MovePlaceForScenario(place, isElapseTime, isFade, std::move(arrived));
}

void TownScenarioHost::UpdateStatus() { town_.UpdateStatus(); }

void TownScenarioHost::EnableBottomButtons(bool isEnable) {
  if (UIManager* ui = UIManager::GetInstance()) ui->EnableBottomButton(isEnable);
}

void TownScenarioHost::PlayBGM(const std::string& name) { SoundManager::GetInstance().PlayBGM(name, false); }

void TownScenarioHost::PlaySE(const std::string& name) { SoundManager::GetInstance().PlaySE(name, false); }

void TownScenarioHost::Delay(float seconds, std::function<void()> action) { town_.Delay(seconds, std::move(action)); }

void TownScenarioHost::AskYesNo(const std::string& message, std::function<void(bool yes)> answer) {
  DialogYesNo::Show(0, nullptr, message, [answer = std::move(answer)](int, DialogYesNo::Result result) {
    answer(result == DialogYesNo::Result::ButtonYes);
  });
}

void TownScenarioHost::InnRest(int price, int stayMinutes, bool isSleep) { town_.InnRest(price, stayMinutes, isSleep); }

void TownScenarioHost::WarpToTown() { town_.WarpToTown(); }
