// The battle's saved values: the card row's id and flag lists (a line each), then the gauge's points,
// level, heat mode, version mark and heat counter (a line each). Restored as a resumed game does: every
// slot ends with a known card or is dealt anew, and the gauge ends inside its ranges.
#include <charconv>
#include <memory>
#include <string>

#include "engine/Random.h"
#include "fuzz/FuzzSupport.h"
#include "game/battle/ActionGauge.h"
#include "game/battle/CardRow.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/data/CardData.h"

namespace {
int IntOr(std::string_view text, int fallback) {
  int value = fallback;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallGame();
  engine::Random::Install(std::make_unique<engine::SeededRandom>(1));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest = fuzz::AsText(data, size);
  const std::string_view ids = fuzz::FirstLine(rest, rest);
  const std::string_view flags = fuzz::FirstLine(rest, rest);
  CardRow row;
  const auto deal = row.Restore(ids, flags);
  CardRow::Ratios ratios;
  ratios.physical = {50, 10, 0};
  ratios.magical = {30, 10, 0};
  for (int i = 0; i < CardRow::CardMax; ++i) {
    if (deal[static_cast<std::size_t>(i)]) row.Deal(i, ratios, CardStatus::Effect::Dummy, engine::Random::Get());
    const CardStatus& card = row.cards[static_cast<std::size_t>(i)];
    FUZZ_CHECK(CardData::GetInstance().GetCardData(card.CardID) != nullptr, "a restored slot holds no known card");
  }
  CardRow back;
  FUZZ_CHECK(back.Restore(row.SavedIds(), row.SavedFlags()) == (std::array<bool, CardRow::CardMax>{}),
             "a restored row does not read back whole");

  PrefsStore::SetInt(SettingData::GetKey(ActionGauge::KeyCountGauge), IntOr(fuzz::FirstLine(rest, rest), 0));
  PrefsStore::SetInt(SettingData::GetKey(ActionGauge::KeyCountHeatRate), IntOr(fuzz::FirstLine(rest, rest), 1));
  PrefsStore::SetBool(SettingData::GetKey(ActionGauge::KeyIsHeatMode), IntOr(fuzz::FirstLine(rest, rest), 0) != 0);
  PrefsStore::SetBool(SettingData::GetKey(ActionGauge::KeyIsVer2), IntOr(fuzz::FirstLine(rest, rest), 0) != 0);
  PrefsStore::SetInt(SettingData::GetKey(ActionGauge::KeyCountHeat), IntOr(fuzz::FirstLine(rest, rest), 0));
  ActionGauge gauge;
  gauge.Load();
  FUZZ_CHECK(gauge.countGauge >= 0 && gauge.countGauge <= gauge.MaxPoints(), "gauge points out of range");
  FUZZ_CHECK(gauge.countHeatRate >= 1 && gauge.countHeatRate <= ActionGauge::maxHeatRate, "gauge level out of range");
  FUZZ_CHECK(gauge.countHeat >= 0 && gauge.countHeat <= ActionGauge::MAX_COUNT_HEAT, "heat counter out of range");
  const float rate = gauge.GetDamageRate();
  FUZZ_CHECK(rate >= 1.0f && rate <= 3.0f, "damage rate out of range");
  return 0;
}
