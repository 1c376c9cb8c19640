/*
 * Keeps the gauge on the battle screen in step with ActionGauge. Changes made through these
 * methods go to the gauge first, then UpdateGaugeData redraws the bar, the points and the overlay
 * from it. Methods that can run before Start call Bind themselves, which finds the nodes once and
 * hooks up the button and the tutorial's skip check. The turn-end button only passes a permitted
 * press on to BattleEvent.
 */
#include "game/battle/HeatGaugeManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/CardUse.h"
#include "game/core/StringData.h"
#include "game/presentation/SoundManager.h"

HeatGaugeManager* HeatGaugeManager::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<HeatGaugeManager>(kObjectName) : nullptr;
}

void HeatGaugeManager::Start() {
  Bind();
  Load();
}

void HeatGaugeManager::Bind() {
  if (bound_) return;
  bound_ = true;
  engine::Node& root = GetNode();
  bar_ = root.Find("GaugeBar");
  text_ = root.Find("TextGauge");
  caption_ = root.Find("TextGaugeCaption");
  button_ = root.Find("ButtonTurnEnd");
  overlay_ = root.Find("TurnEndOverlay");
  if (button_ != nullptr && button_->button) button_->button->onClick = [this] { OnClickHeatButton(); };
  if (engine::Node* label = root.Find("TextTurnEnd"); label != nullptr && label->label) {
    label->label->text = StringData::Get(Str::AG_BUTTON_TURN_END);
  }
  // The link is read at each check, so a tutorial hook set after Bind still counts; an unset hook
  // means no skip.
  gauge.isSkipCheck = [] {
    const auto& skip = BattleLinks::Get().tutorial.isSkipCheckActionGauge;
    return skip && skip();
  };
}

void HeatGaugeManager::Update(float /*deltaSeconds*/) {
  if (overlay_ == nullptr || !overlay_->IsActiveSelf() || !overlay_->image) return;
  // The sine is shifted from -1..1 to 0..1 for the alpha. radius_ grows by addRadius per update,
  // so at 0.1 one pulse takes about 63 updates.
  overlay_->image->color.a = gauge.countGauge == 0 ? (std::sin(radius_) + 1.0f) / 2.0f : 1.0f;
  radius_ += addRadius;
}

void HeatGaugeManager::InitGauge(bool isSave, bool isZeroStart) {
  Bind();
  gauge.InitGauge(isZeroStart);
  UpdateWeaponSkill();
  UpdateGaugeData();
  if (isSave) Save();
}

void HeatGaugeManager::InitPlayerTurn() {
  gauge.InitPlayerTurn();
  UpdateGaugeData();
  Save();
}

void HeatGaugeManager::AddGauge(int count, bool isForce) {
  // Saves only when the gauge answers true, but the display is refreshed either way.
  if (gauge.AddGauge(count, isForce)) Save();
  UpdateGaugeData();
}

// Unlike AddGauge and InitPlayerTurn this does not save; a caller that needs the value kept must
// call Save.
void HeatGaugeManager::SetCountGauge(int count) {
  gauge.SetCountGauge(count);
  UpdateGaugeData();
}

void HeatGaugeManager::Load() {
  Bind();
  gauge.Load();
  UpdateWeaponSkill();
  UpdateGaugeData();
}

void HeatGaugeManager::UpdateGaugeData() {
  Bind();
  const int points = gauge.countGauge;
  if (bar_ != nullptr && bar_->image) {
    // The divisor is at least 1, so a maximum of 0 gives no division by zero; 3 points of 12 fill
    // 0.25 of the bar.
    bar_->image->fillAmount = static_cast<float>(points) / static_cast<float>(std::max(1, gauge.MaxPoints()));
  }
  if (text_ != nullptr && text_->label) {
    text_->label->text = std::to_string(points) + " / " + std::to_string(gauge.MaxPoints());
  }
  if (overlay_ != nullptr) overlay_->SetActive(points == 0);
}

void HeatGaugeManager::UpdateWeaponSkill() {
  if (caption_ == nullptr || !caption_->label) return;
  const Entity_SkillData::Param* skill = CardUse::WeaponSkill();
  // Without a weapon skill the caption is emptied, so the previous weapon's line does not linger.
  caption_->label->text = skill != nullptr ? skill->Name() : std::string();
}

void HeatGaugeManager::OnClickHeatButton() {
  const auto& ignore = BattleLinks::Get().tutorial.isIgnoreButtonNext;
  // The tutorial is asked first and can block the press even when the battle would allow the turn
  // to end.
  if (ignore && ignore()) {
    engine::Log::Info("Ignore Button Click.");
    return;
  }
  BattleEvent* battle = BattleEvent::GetInstance();
  if (battle == nullptr || !battle->CanEndTurn()) {
    engine::Log::Info("Ignore Button Click.");
    return;
  }
  SoundManager::GetInstance().PlaySE(SoundManager::SE::CardMatch);
  battle->AddTurn(0);
}
