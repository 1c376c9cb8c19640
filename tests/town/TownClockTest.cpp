/*
 * Pins the rules tying the town's clock to what the player sees and pays: the picture a place
 * shows at an hour, the way names map back to places, the length of a night at the inn, and what a
 * stay does to the player. The lookups and the length of a night are static calls that need no
 * fixture, while the stay runs on the player singleton set up by TownFixture. Its steps build on
 * one another, as the second stay starts from the clock and gold the first one left.
 */
#include "game/town/TownClock.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TownFixture.h"
#include "game/town/TownData.h"

namespace {

TEST(TownDataTest, EachPlaceShowsItsPictureForTheTimeOfDay) {
  struct Case {
    TownData::Place place;
    int hour;
    const char* picture;
  };
  using P = TownData::Place;
  for (const Case c : {Case{P::Street, 5, "Town_MidNight"}, Case{P::Street, 19, "Town_Night"},
                       Case{P::Street, 6, "Town_Noon"}, Case{P::Street, 17, "Town_Noon"},
                       Case{P::Street, 18, "Town_Night"}, Case{P::Street, 0, "Town_MidNight"},
                       Case{P::BackStreet, 3, "BackStreet_Night"}, Case{P::BackStreet, 12, "BackStreet_Noon"},
                       Case{P::MayorsHouse, 23, "Town_Night"}, Case{P::Viruz, 2, "Mist_MidNight"},
                       Case{P::Viruz, 20, "Mist_Night"}, Case{P::Viruz, 12, "Mist_Noon"},
                       Case{P::TrainingGround, 20, "TrainingGround_Night"}, Case{P::GeneralMerchant, 9, "AlchemyShop_Noon"},
                       Case{P::Inn, 1, "Inn"}, Case{P::Bar, 21, "Bar"}, Case{P::RentHouse, 12, "RentHouse"},
                       Case{P::WeaponShop, 22, "WeaponShop"},
                       Case{P::Dungeon, 12, "Town_Noon"}}) {  // no entry: the street's
    const int second = c.hour * 3600;
    // Midnight is a part of night: 05:00 (18000) sets both flags, 19:00 (68400) only the first.
    // The edges belong to the later period, so 06:00 (21600) is already day and 18:00 (64800)
    // already night.
    const bool night = second < 21600 || second >= 64800;
    const bool midnight = second < 21600;
    EXPECT_STREQ(TownData::GetTownData(c.place).GetImageName(night, midnight), c.picture)
        << TownData::PlaceName(c.place) << " " << c.hour;
  }
}

TEST(TownDataTest, PlaceNamesAreTheLabels) {
  for (int i = 0; i <= 10; ++i) {
    const auto place = static_cast<TownData::Place>(i);
    EXPECT_EQ(TownData::GetPlace(TownData::PlaceName(place)), place);
  }
  LogCapture log;
  // Matching is case-sensitive, and an unmatched name falls back to the street with a logged
  // error.
  EXPECT_EQ(TownData::GetPlace("street"), TownData::Place::Street);
  EXPECT_TRUE(log.HasError("GetPlace: unknown place name = street"));
}

TEST(TownClockTest, ANightAtTheInnLastsUntilSixInTheMorning) {
  struct Case {
    int hour, minute, minutes;
  };
  // The count runs to the next 06:00: 23:30 gives 30 minutes to midnight plus 360. At 06:00 sharp
  // it is a whole day, not zero.
  for (const Case c : {Case{23, 30, 390}, Case{4, 10, 110}, Case{6, 0, 1440}, Case{5, 59, 1}, Case{0, 0, 360},
                       Case{18, 0, 720}}) {
    EXPECT_EQ(TownClock::InnSleepMinutes(c.hour, c.minute), c.minutes) << c.hour << ":" << c.minute;
  }
}

class InnStayTest : public TownFixture {};

TEST_F(InnStayTest, AStayPaysHealsClearsFatigueAndStopsAtTheEndOfTheThirtyDays) {
  PlayerData& p = PlayerData::GetInstance();
  p.elapsedSecond = 2 * PlayerData::SECOND_OF_DAY + 14 * PlayerData::SECOND_OF_HOUR;
  p.playerHp = 10;
  p.tired = 4;
  EXPECT_FALSE(TownClock::ApplyInnStay(p, 10, 480, false));
  EXPECT_EQ(p.elapsedSecond, 2 * PlayerData::SECOND_OF_DAY + 22 * PlayerData::SECOND_OF_HOUR);
  EXPECT_EQ(p.coinCount, 290);
  EXPECT_EQ(p.playerHp, 10 + p.PlayerMaxHp() / 2);
  EXPECT_EQ(p.tired, 0);
  EXPECT_FALSE(TownClock::ApplyInnStay(p, 20, TownClock::InnSleepMinutes(p.GetHour(), p.GetMinute()), true));
  EXPECT_EQ(p.GetDay(), 4);
  EXPECT_EQ(p.GetHour(), 6);
  EXPECT_EQ(p.playerHp, p.PlayerMaxHp());
  EXPECT_EQ(p.coinCount, 270);

  // Day 30 at 20:00: the night would end on day 31.
  p.elapsedSecond = 29 * PlayerData::SECOND_OF_DAY + 20 * PlayerData::SECOND_OF_HOUR;
  EXPECT_FALSE(TownClock::IsTimeOver(p, false));
  // 20:00 plus 600 minutes would be 06:00 on day 31, so the stay returns true and the clock is
  // held at the last minute of day 30.
  EXPECT_TRUE(TownClock::ApplyInnStay(p, 20, 600, true));
  EXPECT_EQ(p.elapsedSecond, PlayerData::LastMinuteSecond);
  p.AddTimeMinutes(1);
  EXPECT_TRUE(TownClock::IsTimeOver(p, false));
  EXPECT_FALSE(TownClock::IsTimeOver(p, true));  // the ending runs past the thirty days
}

}  // namespace
