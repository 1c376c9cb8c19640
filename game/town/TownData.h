#pragma once
#include <array>
#include <string>
#include <string_view>

// The town's places and the pictures each shows by time of day (names under "Images/Stage/"). A place
// name doubles as the scenario label of that place.
class TownData {
 public:
  enum class Place : int {
    Street = 0,
    BackStreet = 1,
    WeaponShop = 2,
    Inn = 3,
    MayorsHouse = 4,
    Bar = 5,
    TrainingGround = 6,
    GeneralMerchant = 7,
    RentHouse = 8,
    Dungeon = 9,
    Viruz = 10,
  };

  Place place = Place::Street;
  const char* bgName = "";
  const char* bgNameNight = "";
  const char* bgNameMidnight = "";

  // The entry of that place; a place without one (Dungeon) gives the first entry (Street).
  static const TownData& GetTownData(Place place);
  // The place whose name is `name`; otherwise logs "GetPlace: unknown place name = <name>" and gives Street.
  static Place GetPlace(std::string_view name);
  static std::string_view PlaceName(Place place);
  const char* GetImageName(bool isNight, bool isMidNight) const;

  static const std::array<TownData, 10>& table();
};
