#pragma once
#include "engine/Behaviour.h"
#include "game/battle/ActionGauge.h"

namespace engine {
class Node;
}

// The action gauge on the battle screen (on the object "BattleEvent"): its bar and points, the weapon's
// skill line, and the turn-end button with its red overlay that pulses while no point is left. The rules
// are ActionGauge's.
class HeatGaugeManager : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "BattleEvent";
  static HeatGaugeManager* GetInstance();

  void Start() override;
  void Update(float deltaSeconds) override;

  ActionGauge gauge;
  float addRadius = 0.1f;

  // A new battle (0 points when the monsters strike first); the battle saves right after.
  void InitGauge(bool isSave, bool isZeroStart);
  void ResetGauge() { InitGauge(false, false); }
  void InitPlayerTurn();
  void AddGauge(int count, bool isForce);
  void SetCountGauge(int count);
  int CountGauge() const { return gauge.countGauge; }
  bool IsHeatMode() const { return gauge.isHeatMode; }
  float GetDamageRate() const { return gauge.GetDamageRate(); }
  void Save() const { gauge.Save(); }
  void Load();
  void UpdateGaugeData();
  // The weapon's skill line over the gauge.
  void UpdateWeaponSkill();
  // The turn-end button: works only in the player's turn of a running battle with battle input on.
  void OnClickHeatButton();

 private:
  void Bind();
  engine::Node* bar_ = nullptr;
  engine::Node* text_ = nullptr;
  engine::Node* caption_ = nullptr;
  engine::Node* button_ = nullptr;
  engine::Node* overlay_ = nullptr;
  float radius_ = 0.0f;
  bool bound_ = false;
};
