/*
 * Checks what one bad status step does to the player's HP and to the message that was about to be
 * shown. The tests put statuses and counters on the PlayerData singleton, call
 * CheckBadStatusAndGetMessage once and compare the returned text and the HP left. Player, strings,
 * preferences and DungeonLinks are global state, so the fixture resets them before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/Resources.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/PrefsStore.h"
#include "game/core/StringData.h"
#include "game/dungeon/BadStatusStep.h"
#include "game/dungeon/DungeonLinks.h"
#include "support/TempDir.h"

namespace {

class BadStatusStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The temporary folder has to be in place before the store is reopened, so that saving does
    // not touch a real save folder.
    dir.UseAsDataDir();
    engine::Resources::SetRoots({MORVANTIS_ASSETS});
    PrefsStore::Reopen();
    StringData::ResetInstance();
    // The expected messages contain the English words "poison" and "bleeding", so the language is
    // fixed.
    StringData::SetLanguage(StringData::Lang::English);
    PlayerData::ResetInstance();
    DungeonLinks::Get() = {};
    PlayerData& p = PlayerData::GetInstance();
    p.SetPlayerName("Ren");
    p.SetHpMax();
  }
  void TearDown() override {
    // A test's hook may hold a reference to one of its local variables, so it must be gone before
    // anything else can call it.
    DungeonLinks::Get() = {};
    PlayerData::ResetInstance();
    StringData::ResetInstance();
    PrefsStore::Reopen();
  }
  static PlayerData& Player() { return PlayerData::GetInstance(); }
  // Damage lines are coloured as one block: two lines joined by a line break share a single tag.
  static std::string Red(const std::string& lines) {
    return Lib::GetStringWithColorTag(lines, BadStatusStep::colorDamageBadStatus);
  }
  TempDir dir;
};

TEST_F(BadStatusStepTest, EachStatusHurtsOrKillsByItsRule) {
  const int max = PlayerData::GetInstance().PlayerMaxHp();
  ASSERT_GE(max, 40) << "the cases need some HP to spend";
  // The fraction is cut off, not rounded: a maximum of 50 gives 2.5 and costs 2 HP.
  const int poison = static_cast<int>(static_cast<float>(max) * 0.05f);
  struct Case {
    const char* what;
    std::function<void(PlayerData&)> set;
    bool isTurn;
    std::function<std::string()> message;  // what the step answers for the message "waiting"
    std::function<int()> hp;               // the HP afterwards
  };
  const Case cases[] = {
      {"no status: the message stands", [](PlayerData&) {}, true, [] { return std::string("waiting"); },
       [max] { return max; }},
      {"confusion alone is no turn status", [](PlayerData& p) { p.SetConfuse(); }, true,
       [] { return std::string("waiting"); }, [max] { return max; }},
      {"poison: 5 % of the maximum", [](PlayerData& p) { p.SetPoison(true); }, true,
       [poison] { return Red(StringData::Format(Str::BE_FMT_BAD_STATUS_DAMAGE, "Ren", "poison", poison)); },
       [max, poison] { return max - poison; }},
      {"bleeding: 10 % of what is left, at least 1",
       [](PlayerData& p) {
         // A tenth of 5 HP is 0 in whole numbers, so the minimum of 1 applies and 4 HP are left.
         p.SetBleed(true);
         p.playerHp = 5;
       },
       true, [] { return Red(StringData::Format(Str::BE_FMT_BAD_STATUS_DAMAGE, "Ren", "bleeding", 1)); },
       [] { return 4; }},
      {"poison then bleeding on what poison left",
       [](PlayerData& p) {
         // Order matters, as bleeding takes its tenth from what poison left. With a maximum of
         // 100, poison takes 5, bleeding takes 95 / 10 = 9, and 86 remain.
         p.SetPoison(true);
         p.SetBleed(true);
       },
       true,
       [max, poison] {
         return Red(StringData::Format(Str::BE_FMT_BAD_STATUS_DAMAGE, "Ren", "poison", poison) + "\n" +
                    StringData::Format(Str::BE_FMT_BAD_STASUS_DAMAGE_PLUS, "Ren", "bleeding",
                                       std::max(1, (max - poison) / 10)));
       },
       [max, poison] { return max - poison - std::max(1, (max - poison) / 10); }},
      {"bleeding that has run out hurts no more",
       [](PlayerData& p) {
         p.SetBleed(true);
         // The counter is set after SetBleed so that the step finds 1 in it. This step uses up
         // that last count and does no damage.
         p.countBleed = 1;
       },
       true, [] { return std::string("waiting"); }, [max] { return max; }},
      {"without a turn nothing hurts", [](PlayerData& p) { p.SetPoison(true); }, false,
       [] { return std::string("waiting"); }, [max] { return max; }},
      {"stone in its last phase kills",
       [](PlayerData& p) {
         // Stone kills even without a turn, and its line is added below the waiting message
         // without the damage colour.
         p.SetStone(true);
         p.countStonePhase = 5;
       },
       false, [] { return "waiting\n" + StringData::Get(Str::BE_DEAD_BY_STONE); }, [] { return 0; }},
      {"a curse that has counted down kills",
       [](PlayerData& p) {
         p.SetCurse(true);
         p.countCurse = 1;
       },
       true, [] { return "waiting\n" + StringData::Get(Str::BE_DEAD_BY_CURSE); }, [] { return 0; }},
      {"poison that kills adds no other death",
       [](PlayerData& p) {
         // Poison takes the last HP before stone is looked at. The text must name one death, and
         // the HP must stop at 0.
         p.SetPoison(true);
         p.SetStone(true);
         p.countStonePhase = 5;
         p.playerHp = 1;
       },
       true, [poison] { return Red(StringData::Format(Str::BE_FMT_BAD_STATUS_DAMAGE, "Ren", "poison", poison)); },
       [] { return 0; }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case starts from a new player at full HP, since a status or a death from the case
    // before would change the result.
    PlayerData::ResetInstance();
    Player().SetPlayerName("Ren");
    Player().SetHpMax();
    k.set(Player());
    const std::string got = BadStatusStep::CheckBadStatusAndGetMessage("waiting", k.isTurn);
    EXPECT_EQ(got, k.message());
    EXPECT_EQ(Player().PlayerHp(), k.hp());
  }
}

TEST_F(BadStatusStepTest, AWardingItemIsUsedUpInsteadOfTheCursesDeath) {
  int used = 0;
  // The hook stands in for the inventory: returning a name says that an item was given up, and the
  // counter shows how often one was asked for.
  DungeonLinks::Get().items.dropItemProtectCurseDead = [&used]() -> std::optional<std::string> {
    ++used;
    return std::string("Ward Charm");
  };
  Player().SetCurse(true);
  Player().countCurse = 1;
  const std::string got = BadStatusStep::CheckBadStatusAndGetMessage("waiting", true);
  EXPECT_EQ(got, "waiting\n" + StringData::Format(Str::BE_FMT_PROTECT_CURSE_DEAD, "Ward Charm"));
  EXPECT_EQ(used, 1);
  // The ward lifts the curse itself, so the next step does not find it again.
  EXPECT_FALSE(Player().isCurse);
  EXPECT_FALSE(Player().IsDead());

  // A player already dead of stone uses up no charm.
  Player().SetCurse(true);
  Player().countCurse = 0;
  Player().SetStone(true);
  Player().countStonePhase = 5;
  BadStatusStep::CheckBadStatusAndGetMessage("", false);
  EXPECT_EQ(used, 1);
  EXPECT_TRUE(Player().IsDead());
}

}  // namespace
