/*
 * Maps place names to places and places to their background pictures. Scripts name a place by
 * text, GetPlace turns it into the enum, and GetTownData finds the entry whose picture
 * GetImageName picks by time of day. Unknown input falls back to the street.
 */
#include "game/town/TownData.h"

#include "engine/Log.h"

namespace {

using P = TownData::Place;

// Position equals enum value, since GetPlace and PlaceName cast between the two; a new place must
// stand at its own number.
constexpr std::array<std::string_view, 11> kPlaceNames{
    "Street", "BackStreet", "WeaponShop", "Inn", "MayorsHouse", "Bar", "TrainingGround", "GeneralMerchant",
    "RentHouse", "Dungeon", "Viruz"};

}  // namespace

const std::array<TownData, 10>& TownData::table() {
  static const std::array<TownData, 10> entries{{
      {P::Street, "Town_Noon", "Town_Night", "Town_MidNight"},
      {P::BackStreet, "BackStreet_Noon", "BackStreet_Night", "BackStreet_Night"},
      {P::WeaponShop, "WeaponShop", "WeaponShop", "WeaponShop"},
      {P::Inn, "Inn", "Inn", "Inn"},
      {P::MayorsHouse, "Town_Noon", "Town_Night", "Town_MidNight"},
      {P::Bar, "Bar", "Bar", "Bar"},
      {P::TrainingGround, "TrainingGround_Noon", "TrainingGround_Night", "TrainingGround_Night"},
      {P::GeneralMerchant, "AlchemyShop_Noon", "AlchemyShop_Night", "AlchemyShop_Night"},
      {P::RentHouse, "RentHouse", "RentHouse", "RentHouse"},
      {P::Viruz, "Mist_Noon", "Mist_Night", "Mist_MidNight"},
  }};
  return entries;
}

const TownData& TownData::GetTownData(Place place) {
  for (const auto& entry : table()) {
    if (entry.place == place) return entry;
  }
  // Dungeon has no entry and ends here, so callers never get a null.
  return table().front();
}

TownData::Place TownData::GetPlace(std::string_view name) {
  for (std::size_t i = 0; i < kPlaceNames.size(); ++i) {
    if (kPlaceNames[i] == name) return static_cast<Place>(i);
  }
  engine::Log::Error("GetPlace: unknown place name = " + std::string(name));
  return Place::Street;
}

std::string_view TownData::PlaceName(Place place) {
  const auto i = static_cast<std::size_t>(place);
  // A value outside the names gives an empty view.
  return i < kPlaceNames.size() ? kPlaceNames[i] : std::string_view{};
}

const char* TownData::GetImageName(bool isNight, bool isMidNight) const {
  // Midnight is asked first, so it wins when both flags are set.
  if (isMidNight) return bgNameMidnight;
  if (isNight) return bgNameNight;
  return bgName;
}
