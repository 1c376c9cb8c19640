/*
 * Keeps a battle's budget of points: a new turn refills it, actions draw it down, and the checks
 * compare what is left with a cost. The level is derived from the points, but only AddGauge and
 * the conversion of old saves recompute it; refilling or setting the points leaves it as it was.
 * Load clamps what it reads, so later sums start within range.
 */
#include "game/battle/ActionGauge.h"

#include <algorithm>

#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"

int ActionGauge::GetCountHeatRate(int points, int pointsPerSection) {
  // At least 1, since a section of 0 would put 0 points at level 5. With 5 a section, 4 points
  // give level 1, 5 give 2 and 20 give 5.
  const int m = std::max(1, pointsPerSection);
  if (points < m) return 1;
  if (points < m * 2) return 2;
  if (points < m * 3) return 3;
  if (points < m * 4) return 4;
  return 5;
}

void ActionGauge::InitGauge(bool isZeroStart) {
  isHeatMode = false;
  maxCountGauge = MaxCountGaugeDefault;
  countGauge = isZeroStart ? 0 : maxCountGauge;
  countHeat = 0;
  countHeatRate = 1;
}

void ActionGauge::InitPlayerTurn() {
  countGauge = std::min(countGauge + maxCountGauge, MaxPoints());
}

// A negative count adds points. With 10 points a charge of 3 leaves 7, which is level 2, so the
// first such charge answers true; InitGauge does not clear the flag, so a later battle does not
// answer true again.
bool ActionGauge::AddGauge(int count, bool isForce) {
  if (isHeatMode && !isForce) return false;
  countGauge = std::clamp(countGauge - count, 0, MaxPoints());
  countHeatRate = GetCountHeatRate(countGauge, maxCountGauge);
  if (countHeatRate > 1 && !isShowHeatModeOnHelp) {
    isShowHeatModeOnHelp = true;
    return true;
  }
  return false;
}

void ActionGauge::SetCountGauge(int count) {
  countGauge = std::clamp(count, 0, MaxPoints());
}

bool ActionGauge::IsCanAttackCard(int level) const {
  if (isSkipCheck && isSkipCheck()) return true;
  return countGauge >= level;
}

bool ActionGauge::AtLeastThree() const {
  if (isSkipCheck && isSkipCheck()) return true;
  return countGauge > 2;
}

float ActionGauge::GetDamageRate() const {
  if (!isHeatMode) return 1.0f;
  // Half a step for each level above 1: level 3 gives 2.0.
  return static_cast<float>(countHeatRate - 1) * 0.5f + 1.0f;
}

void ActionGauge::ExchangeDataV1toV2() {
  if (isHeatMode) {
    countHeat = MAX_COUNT_HEAT;
    return;
  }
  // In 64 bits: a damaged level must not overflow the sum before the cap.
  const long long points = static_cast<long long>(countGauge) +
                           static_cast<long long>(maxCountGauge) * (static_cast<long long>(countHeatRate) - 1);
  // Level 3 with 2 points becomes 2 + 5 * 2 = 12 points, which is level 3 again.
  countGauge = static_cast<int>(std::clamp<long long>(points, 0, MaxPoints()));
  countHeatRate = GetCountHeatRate(countGauge, maxCountGauge);
  countHeat = 0;
}

void ActionGauge::Clamp() {
  countGauge = std::clamp(countGauge, 0, MaxPoints());
  countHeatRate = std::clamp(countHeatRate, 1, maxHeatRate);
  countHeat = std::clamp(countHeat, 0, MAX_COUNT_HEAT);
}

void ActionGauge::Save() const {
  PrefsStore::SetInt(SettingData::GetKey(KeyCountGauge), countGauge);
  PrefsStore::SetInt(SettingData::GetKey(KeyCountHeatRate), countHeatRate);
  PrefsStore::SetBool(SettingData::GetKey(KeyIsHeatMode), isHeatMode);
  PrefsStore::SetBool(SettingData::GetKey(KeyIsShowHeatModeOnHelp), isShowHeatModeOnHelp);
  PrefsStore::SetBool(SettingData::GetKey(KeyIsVer2), true);
  PrefsStore::SetInt(SettingData::GetKey(KeyCountHeat), countHeat);
}

void ActionGauge::Load() {
  InitGauge(false);
  countGauge = PrefsStore::GetInt(SettingData::GetKey(KeyCountGauge), 0);
  countHeatRate = PrefsStore::GetInt(SettingData::GetKey(KeyCountHeatRate), 1);
  isHeatMode = PrefsStore::GetBool(SettingData::GetKey(KeyIsHeatMode), false);
  isShowHeatModeOnHelp = PrefsStore::GetBool(SettingData::GetKey(KeyIsShowHeatModeOnHelp), false);
  const bool isVer2 = PrefsStore::GetBool(SettingData::GetKey(KeyIsVer2), false);
  countHeat = PrefsStore::GetInt(SettingData::GetKey(KeyCountHeat), 0);
  // Clamped before the conversion too: its sum must start from sane values.
  Clamp();
  // An absent version key counts as the old form. Save sets it, so the conversion is not repeated:
  // a second pass would turn 12 points at level 3 into 22, capped to 20.
  if (!isVer2) {
    ExchangeDataV1toV2();
    Clamp();
    Save();
  }
}

void ActionGauge::SetTutorialHeatGaugeState() {
  countGauge = 5;
  countHeatRate = 1;
}

void ActionGauge::SetTutorialHeatGaugeState2() {
  countGauge = 0;
  countHeatRate = 2;
  isHeatMode = false;
}
