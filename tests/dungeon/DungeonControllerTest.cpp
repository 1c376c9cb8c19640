/*
 * Plays the dungeon screen as a player would, pressing its buttons and letting time pass, and
 * checks where the player stands, what is shown and what is saved. Most tests enter a dungeon,
 * find an area of the kind they need, change its links or event by hand and place the player on
 * it. Battles, windows and random events are replaced through the hooks in DungeonLinks, so the
 * tests see when the dungeon calls them and with what. A press starts work that runs over time, so
 * results are read after the screen has settled, or in the middle of it where the timing itself is
 * tested.
 */
#include <gtest/gtest.h>

#include "DungeonScreenFixture.h"
#include "game/town/MessageSpeaker.h"
#include "support/LogCapture.h"

namespace {

using Kind = DungeonArea::TypeArea;
using Ev = DungeonArea::TypeEvent;
using EnemyType = DungeonLinks::EnemyType;

// A battle as the dungeon raises it, written down by the test's battle hook.
struct Raised {
  EnemyType type = EnemyType::Normal;
  bool isFirstStrike = false;
  // The row is borrowed from the dungeon and kept just to compare it with the controller's current
  // event row.
  const Entity_DungeonEvent::Param* row = nullptr;
  std::string storedArea;  // the raising area's saved record at the moment the battle starts
  std::string filedArea;   // the same record in the save file on disk
};

class DungeonControllerTest : public DungeonScreenTest {
 protected:
  // A battle hook that notes each battle; with `takesScreen` the battle then runs (isInBattle).
  void WatchBattles(bool takesScreen) {
    // Both hooks capture this fixture, so they may run only while the test lives. A test that
    // clears DungeonLinks has to call this again.
    auto& battle = DungeonLinks::Get().battle;
    battle.battleEventRaise = [this, takesScreen](const Entity_DungeonEvent::Param* row, EnemyType type,
                                                  bool isFirstStrike, int) {
      // The records are read inside the hook, before the battle goes on. That is what proves the
      // area was saved before the fight and not after it.
      raised.push_back({type, isFirstStrike, row, StoredArea(Here()->Index), FiledArea(Here()->Index)});
      inBattle = takesScreen;
      return true;
    };
    battle.isInBattle = [this] { return inBattle; };
  }
  std::vector<Raised> raised;
  bool inBattle = false;
};

// ---- buttons ------------------------------------------------------------------------------------

TEST_F(DungeonControllerTest, ButtonsOfCorridorsAndForksSendTheCommandsTheyShow) {
  EnterDungeon();
  const DungeonArea* fork = FindKind(Kind::Branch);
  const DungeonArea* corridor = FindKind(Kind::Straight);
  ASSERT_NE(fork, nullptr);
  ASSERT_NE(corridor, nullptr);
  struct Case {
    const DungeonArea* from;
    int button;
    const DungeonArea* to;
  } const cases[] = {
      {corridor, 1, corridor->ForwardArea()}, {corridor, 3, corridor->BackArea()},
      {fork, 1, fork->LeftArea()},           {fork, 2, fork->RightArea()},
      {fork, 3, fork->BackArea()},
  };
  // Each press moves the player, so every case first puts the player back on its own area.
  for (const auto& k : cases) {
    StandOn(k.from);
    ASSERT_TRUE(CanPress(k.button)) << "button " << k.button << " at area " << k.from->Index;
    Press(k.button);
    EXPECT_EQ(Here(), k.to) << "button " << k.button << " at area " << k.from->Index;
  }
  // A corridor shows two buttons; button 4 is never there, button 2 only at a fork.
  StandOn(corridor);
  EXPECT_FALSE(Button(2)->IsActiveInHierarchy());
  EXPECT_FALSE(Button(4)->IsActiveInHierarchy());
  EXPECT_EQ(Button(1)->image->sprite, "Images/System/SelectWindow");
  StandOn(fork);
  EXPECT_TRUE(Button(2)->IsActiveInHierarchy());
  EXPECT_EQ(Button(1)->image->sprite, "Images/System/ChoiceBtn_L");
  // A fork shows three buttons and a corridor two, so the layout is checked by comparing sizes:
  // Back must be more than twice as wide as the left way.
  EXPECT_GT(Button(3)->rect.size.x, 2.0f * Button(1)->rect.size.x) << "Back stays wide under a fork's two ways";
}

TEST_F(DungeonControllerTest, APressWhileACommandRunsIsIgnored) {
  EnterDungeon();
  const DungeonArea* start = Here();
  // Nothing settles between the three requests, so the second and third arrive while the first
  // walk is still running.
  Tap(Button(1));
  Tap(Button(1));  // a second tap in the same moment
  Dungeon().OnClickSelection(0);  // and one that reaches the controller past the blocker
  Settle();
  EXPECT_EQ(Here(), start->ForwardArea()) << "one walk, not two";
  EXPECT_TRUE(CanPress(1)) << "input comes back once the area is shown";
}

// ---- moves --------------------------------------------------------------------------------------

TEST_F(DungeonControllerTest, AMoveToAnAreaThatIsNotThereIsRefusedAndTheButtonsComeBack) {
  EnterDungeon();
  DungeonArea* corridor = FindKind(Kind::Straight);
  DungeonArea* stairs = FindKind(Kind::Down);
  ASSERT_NE(stairs, nullptr);
  // Cutting the links by hand makes a corridor and stairs that still offer their first button but
  // lead nowhere.
  corridor->SetForwardArea(nullptr);
  stairs->SetForwardArea(nullptr);
  struct Case {
    DungeonArea* area;
    bool asks;
  } const cases[] = {{corridor, false}, {stairs, true}};
  for (const auto& k : cases) {
    StandOn(k.area);
    LogCapture log;
    Press(1);
    // Stairs ask before they are taken, so the refusal comes after the yes; the corridor refuses
    // right after the press.
    if (k.asks) Answer(true);
    EXPECT_EQ(Here(), k.area);
    EXPECT_TRUE(log.HasError("the player stays")) << "area " << k.area->Index;
    EXPECT_TRUE(CanPress(1)) << "area " << k.area->Index;
    EXPECT_TRUE(Dungeon().IsInDungeon());
  }
}

TEST_F(DungeonControllerTest, ADungeonWithoutAreasSendsThePlayerBackToTown) {
  EnterDungeon();
  // With the list empty, index 3 is invalid and there is no first area to fall back on either.
  // Both errors are expected, in contrast to a bad index in a dungeon that has areas, which starts
  // at area 0.
  Floors().Clear();
  LogCapture log;
  Dungeon().SwitchDungeon(&Town(), DungeonData::GetInstance().GetData(kDungeonId), Town().imageBG, 3);
  Settle();
  EXPECT_TRUE(log.HasError("Invalid dungeon area index! : 3"));
  EXPECT_TRUE(log.HasError("no area to start in"));
  EXPECT_FALSE(Dungeon().IsInDungeon());
  EXPECT_FALSE(Player().IsInDungeon());
  // The fallback passed here is true, so false can only come from a value that was really stored.
  EXPECT_EQ(PrefsStore::GetBool(PlayerData::GetKey("PlayerData.IsInDungeon"), true), false);
  EXPECT_TRUE(SceneNow().Find("ButtonSelect1")->IsPressable()) << "the town is back";
}

TEST_F(DungeonControllerTest, ExitsMoveTheClockByTheirRules) {
  struct Case {
    const char* what;
    std::function<void()> leave;
    int addedSeconds;  // -1: the clock is set to the first morning
    const char* place;
  } const cases[] = {
      {"walking one area", [this] { Press(1); }, 0, nullptr},
      {"back from the first start", [this] {
         Press(3);
         Answer(true);
       }, 720 * 60, nullptr},
      {"touching the warp room",
       [this] {
         // The area is turned into a warp room by hand and entered again, so that the screen is
         // built for the new kind before the press.
         Here()->Area = Kind::WarpRoom;
         StandOn(Here());
         Press(1);
       },
       720 * 60, nullptr},
      {"restart in town", [this] { Dungeon().RestartInTown(); }, 720 * 60, "ViruzDeadReturn"},
      {"restart from the first day", [this] { Dungeon().RestartFromFirstDay(); }, -1,
       "ViruzDeadReturn"},
      {"the ending", [this] { Dungeon().ReturnToTownForEnding(); }, 0, "EndingViruz"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    EnterDungeon();
    bool reviewed = false;
    DungeonLinks::Get().windows.showReview = [&reviewed] { reviewed = true; };
    // The clock starts well away from the first morning and off a full day, so a clock that was
    // set and one that was moved on cannot be confused. Half a day adds 720 * 60 = 43200 seconds.
    Player().elapsedSecond = 5 * PlayerData::SECOND_OF_DAY + 3600;
    const int before = Player().elapsedSecond;
    k.leave();
    // The label the dungeon leaves for the town; once the town is back its script goes on from there.
    const std::string place = Player().currentTownPlace;
    Settle();
    const int expected = k.addedSeconds < 0 ? PlayerData::FirstDayMorningSecond : before + k.addedSeconds;
    EXPECT_EQ(Player().elapsedSecond, expected);
    // Just the plain walk stays in the dungeon. The ending adds no time either, but it names a
    // place in town and therefore leaves.
    const bool stays = k.addedSeconds == 0 && k.place == nullptr;
    EXPECT_EQ(Dungeon().IsInDungeon(), stays);
    EXPECT_EQ(Player().IsInDungeon(), stays);
    if (k.place != nullptr) {
      EXPECT_EQ(place, k.place);
    }
    // The case is recognised by its text, so changing the name in the table above means changing
    // it here too.
    EXPECT_EQ(reviewed, std::string(k.what) == "touching the warp room");
    if (!stays) {
      EXPECT_TRUE(SceneNow().Find("ButtonSelect1")->IsPressable()) << "the town is back";
    }
  }
}

// ---- bad statuses -------------------------------------------------------------------------------

TEST_F(DungeonControllerTest, PoisonHurtsOnEveryWalkAndItsMessageHoldsTheNextAreaBack) {
  EnterDungeon();
  Player().SetHpMax();
  Player().SetPoison(true);
  const int hp = Player().PlayerHp();
  // The expected damage is cut to a whole number, so the check after it makes sure that a small
  // maximum does not turn it into 0 and leave the test empty.
  const int damage = static_cast<int>(static_cast<float>(Player().PlayerMaxHp()) * PlayerData::PoisonDamagePercent);
  ASSERT_GT(damage, 0);
  const DungeonArea* start = Here();
  audio->calls.clear();
  Tap(Button(1));
  // At 1.2 s the message is still up, so the text and the distance meter must belong to two
  // different moments: the damage is told while the old area shows.
  Step(1.2);  // the message stands for 1.5 s before the screen changes
  EXPECT_NE(Message().find("damage from poison"), std::string::npos) << Message();
  EXPECT_EQ(Text("TextMeter"), "0 m from the stairs") << "the old area still shows";
  Settle();
  EXPECT_EQ(Here(), start->ForwardArea());
  EXPECT_EQ(Text("TextMeter"), "10 m from the stairs");
  EXPECT_EQ(Player().PlayerHp(), hp - damage);
  EXPECT_FALSE(Played("FootStepShort")) << "the message speaks instead of the footstep";
  EXPECT_TRUE(Played("Monster_Poison"));
  // Back within the floor takes the step too.
  Press(3);
  EXPECT_EQ(Player().PlayerHp(), hp - 2 * damage);
}

TEST_F(DungeonControllerTest, WalksOnAFloorTakeTheBadStatusStepStairsAndTheWayOutDoNot) {
  const auto anyFloor = [](Kind kind) {
    for (int floor = 0; floor < Floors().Dungeon()->MaxFloor; ++floor) {
      if (DungeonArea* area = FindKind(kind, floor)) return area;
    }
    // The cast gives this return the same type as the one in the loop; a bare nullptr would not
    // fit the type deduced for the lambda. The caller's assert catches the case where no floor has
    // the kind.
    return static_cast<DungeonArea*>(nullptr);
  };
  struct Case {
    const char* what;
    // The area is looked up by a function, since each round enters the dungeon anew and needs a
    // pointer from that round.
    std::function<DungeonArea*()> from;
    int button;
    bool asks;
    bool hurts;
  } const cases[] = {
      {"left at a fork", [] { return FindKind(Kind::Branch); }, 1, false, true},
      {"right at a fork", [] { return FindKind(Kind::Branch); }, 2, false, true},
      {"through a door", [&anyFloor] { return anyFloor(Kind::Entrance); }, 1, false, true},
      {"down the stairs", [] { return FindKind(Kind::Down); }, 1, true, false},
      {"up to the floor above", [] { return FindKind(Kind::Start, 1); }, 3, true, false},
      {"out from the first start", [] { return FindKind(Kind::Start); }, 3, true, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    EnterDungeon();
    DungeonArea* from = k.from();
    ASSERT_NE(from, nullptr);
    StandOn(from);
    // Full HP in each round keeps the poison from killing, so a loss of HP is the one thing that
    // tells the walks apart.
    Player().SetHpMax();
    Player().SetPoison(true);
    const int hp = Player().PlayerHp();
    Press(k.button);
    if (k.asks) Answer(true);
    // Walking out from the first start leaves the dungeon, so being outside counts as a walk done
    // as well.
    EXPECT_TRUE(Here() != from || !Dungeon().IsInDungeon()) << "the walk happened";
    EXPECT_EQ(Player().PlayerHp() < hp, k.hurts) << "hp " << hp << " -> " << Player().PlayerHp();
  }
}

TEST_F(DungeonControllerTest, DeathByPoisonWhileWalkingEndsInTheGameOverInsteadOfTheWalk) {
  for (const bool hasWindow : {true, false}) {
    SCOPED_TRACE(hasWindow ? "with a game-over window" : "before the game-over window exists");
    EnterDungeon();
    DungeonController* opened = nullptr;
    if (hasWindow) {
      DungeonLinks::Get().windows.openGameOverWindow = [&opened](DungeonController& c, std::function<void()>) {
        opened = &c;
      };
    }
    Player().SetPoison(true);
    // One HP is enough because the check below makes sure the poison costs at least 1.
    Player().playerHp = 1;
    ASSERT_GE(static_cast<int>(static_cast<float>(Player().PlayerMaxHp()) * PlayerData::PoisonDamagePercent), 1);
    const DungeonArea* start = Here();
    audio->calls.clear();
    Tap(Button(1));
    Step(0.5);
    EXPECT_EQ(Here(), start) << "the walk does not happen";
    EXPECT_TRUE(Played("SoulTransfer"));
    EXPECT_FALSE(CanPress(1));
    // Two seconds have passed by now, still short of the 2.5 s wait, so the window must not have
    // opened.
    Step(1.5);
    EXPECT_EQ(opened, nullptr) << "the window waits 2.5 s";
    Settle();
    if (hasWindow) {
      EXPECT_EQ(opened, &Dungeon());
      EXPECT_TRUE(Dungeon().IsInDungeon());
      // The fallback is -1, so reading 0 shows that the death itself was stored.
      EXPECT_EQ(PrefsStore::GetInt(PlayerData::GetCharaKey("PlayerData.playerHp", Player().CharacterId()), -1), 0) << "the death is saved";
    } else {
      EXPECT_FALSE(Dungeon().IsInDungeon()) << "without a window the player restarts in town";
      EXPECT_TRUE(Player().isHpFull());
      EXPECT_FALSE(Player().isPoison);
      // The town came back at Viruz's scene for the dead (the player is still in the opening here, so the
      // scene keeps no place of its own).
      EXPECT_EQ(SceneNow().Find("MessageWindow")->Find("TextMessage")->label->text,
                MessageSpeaker::Split(StringData::Get(Str::TOWN_VIRUZ_DEAD_RETURN)).text);
    }
    // The hook refers to a variable of this round and must go before the round ends. It also gives
    // the second round its missing window.
    DungeonLinks::Get() = {};
  }
}

TEST_F(DungeonControllerTest, AGameOverActionDoesNotRedrawTheDungeonAfterARestartInTown) {
  EnterDungeon();
  // The test keeps the action instead of running it, so that it can play a window that closes
  // late.
  std::function<void()> action;
  DungeonLinks::Get().windows.openGameOverWindow = [&action](DungeonController&, std::function<void()> a) {
    action = std::move(a);
  };
  int redraws = 0;
  Dungeon().MoveGameOver("dead", [&redraws] { ++redraws; });
  Settle();
  ASSERT_TRUE(action);
  Dungeon().RestartInTown();
  Settle();
  action();  // the window closes after the restart and runs what it was given
  Dungeon().ReturnFromGameOver();
  Settle();
  // The restart made the stored action out of date. Running it must not draw the dungeon over the
  // town.
  EXPECT_EQ(redraws, 0);
  EXPECT_FALSE(SceneNow().Find("SelectWindow1")->IsActiveSelf()) << "no dungeon buttons in town";
  EXPECT_TRUE(SceneNow().Find("ButtonSelect1")->IsPressable());
}

// ---- rest and springs ---------------------------------------------------------------------------

TEST_F(DungeonControllerTest, RestingHealsAThirdOrAMonsterAttacksFirst) {
  struct Case {
    // Rolls below 70 rest and the others bring a monster, so 69 and 70 stand on either side of the
    // border.
    int roll;
    bool hook;
  } const cases[] = {{0, true}, {69, true}, {70, true}, {99, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE("roll " + std::to_string(k.roll) + (k.hook ? "" : " without a battle"));
    EnterDungeon();
    raised.clear();
    // A battle from the round before leaves this flag set, and the dungeon would then think the
    // screen is still taken.
    inBattle = false;
    if (k.hook) WatchBattles(true);
    StandOn(FindKind(Kind::DeadEnd));
    Player().playerHp = 1;
    auto scripted = std::make_unique<engine::ScriptedRandom>();
    // The script holds a single number. It is installed after the dungeon is entered and the dead
    // end reached, so that neither step can use it up before the rest does.
    scripted->PushInt(k.roll);
    engine::Random::Install(std::move(scripted));
    audio->calls.clear();
    Press(1);
    const bool rested = k.roll < 70;
    if (rested) {
      // The third is taken from the maximum, not from the 1 HP left, and is added to that 1.
      EXPECT_EQ(Player().PlayerHp(), 1 + Player().GetMaxHpPercent(33));
      EXPECT_EQ(Message(), StringData::Get(Str::DM_REST_RECOVERY));
      EXPECT_TRUE(Played("HpRecoverry"));
      EXPECT_TRUE(raised.empty());
      EXPECT_TRUE(CanPress(1));
    } else {
      EXPECT_EQ(Player().PlayerHp(), 1);
      EXPECT_EQ(Message(), StringData::Get(Str::DM_REST_MONSTER));
      EXPECT_NE(std::find(audio->calls.begin(), audio->calls.end(), "music Sounds/BGM/Battle loop"),
                audio->calls.end());
      if (k.hook) {
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised[0].type, EnemyType::Normal);
        EXPECT_TRUE(raised[0].isFirstStrike);
        EXPECT_EQ(raised[0].row, Dungeon().GetEventRow());
        EXPECT_FALSE(CanPress(1)) << "the battle gives input back itself";
      } else {
        EXPECT_TRUE(CanPress(1)) << "a skipped battle gives the buttons back";
      }
    }
    // The scripted generator has no numbers left for building the next dungeon, so a seeded one
    // replaces it before the next round.
    engine::Random::Install(std::make_unique<engine::SeededRandom>(7));
    DungeonLinks::Get() = {};
  }
}

TEST_F(DungeonControllerTest, SpringsCureOrPoisonEveryTimeTheyAreDrunk) {
  EnterDungeon();
  DungeonArea* spring = FindKind(Kind::Spring);
  ASSERT_NE(spring, nullptr);
  // The type is set by hand, as the spring found may be of either kind.
  spring->SetSpringType(DungeonArea::TypeSpring::Recovery);
  StandOn(spring);
  // The player is made ill again before the second drink, which shows that the spring is not used
  // up by the first.
  for (int drink = 0; drink < 2; ++drink) {
    Player().SetPoison(true);
    Player().SetBleed(true);
    Press(1);
    EXPECT_FALSE(Player().isPoison || Player().isBleed) << "drink " << drink;
    EXPECT_EQ(Message(), StringData::Get(Str::DM_SPRING_RECOVERY));
    EXPECT_TRUE(CanPress(1));
  }
  spring->SetSpringType(DungeonArea::TypeSpring::Poison);
  Press(1);
  EXPECT_TRUE(Player().isPoison);
  EXPECT_EQ(Message(), StringData::Get(Str::DM_SPRING_POISON));
  EXPECT_TRUE(PrefsStore::GetBool(PlayerData::GetKey("PlayerData.IsPoison"), false)) << "saved at once";
  spring->param1 = 9;  // a damaged save's spring: nothing happens, the buttons come back
  // The poison is taken away first, so that any effect of the unknown type would show.
  Player().SetPoison(false);
  Press(1);
  EXPECT_FALSE(Player().isPoison);
  EXPECT_TRUE(CanPress(1));
}

// ---- area events --------------------------------------------------------------------------------

TEST_F(DungeonControllerTest, ARoomMonsterWaitsForTheLightFightsOnceAndIsSavedSpentBeforeTheBattle) {
  EnterDungeon();
  WatchBattles(true);
  DungeonArea* room = FindKind(Kind::DarkRoom);
  ASSERT_NE(room, nullptr);
  room->Event = Ev::Monster;
  StandOn(room);
  EXPECT_TRUE(raised.empty()) << "nothing happens in the dark";
  EXPECT_EQ(Message(), StringData::Get(Str::DM_DESC_Z_DARK));
  Press(1);  // light
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].type, EnemyType::Normal);
  EXPECT_TRUE(raised[0].isFirstStrike);
  // The first four characters of a saved area are compared with its kind and event alone, so links
  // and other fields do not matter here.
  EXPECT_EQ(raised[0].storedArea.substr(0, 4), KindEvent(Kind::BrightRoom, Ev::RoomEventEnd))
      << "a restart during the battle must not bring the monster back";
  EXPECT_EQ(raised[0].filedArea.substr(0, 4), KindEvent(Kind::BrightRoom, Ev::RoomEventEnd)) << "nor a crash";
  EXPECT_FALSE(CanPress(1)) << "the area display leaves the screen to the battle";
  EXPECT_TRUE(SceneNow().Find("PanelInputBlock")->IsActiveSelf());

  // After the battle: leaving the lit room darkens it again, at once in the save.
  inBattle = false;
  Dungeon().EnableInput();
  Press(3);
  EXPECT_EQ(room->Area, Kind::DarkRoom);
  EXPECT_EQ(StoredArea(room->Index).substr(0, 4), KindEvent(Kind::DarkRoom, Ev::RoomEventEnd));
  StandOn(room);
  // The room is dark again, so the light can be pressed a second time, but its event is spent and
  // no battle may follow.
  Press(1);
  EXPECT_EQ(raised.size(), 1u) << "a spent room fights no more";
}

TEST_F(DungeonControllerTest, ABossOnTheStairsAttacksOnArrivalAndOneInADarkRoomAfterTheLight) {
  EnterDungeon();
  WatchBattles(true);
  DungeonArea* stairs = FindKind(Kind::Down);
  DungeonArea* room = FindKind(Kind::DarkRoom);
  ASSERT_NE(room, nullptr);
  stairs->Event = Ev::Boss;
  room->Event = Ev::Boss;
  StandOn(stairs);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].type, EnemyType::Boss);
  // A boss does not come with the first-strike flag, unlike the monsters from a rest or a lit
  // room.
  EXPECT_FALSE(raised[0].isFirstStrike);
  // The battle reports the win: the boss is beaten for good.
  Dungeon().DestroyedMonster();
  EXPECT_EQ(stairs->Event, Ev::BossEnd);
  EXPECT_EQ(StoredArea(stairs->Index).substr(0, 4), KindEvent(Kind::Down, Ev::BossEnd));

  // The screen has to be free again, or the next area would still be held back by the battle on
  // the stairs.
  inBattle = false;
  StandOn(room);
  // Arriving in the dark raises nothing. The count goes to two after the light.
  EXPECT_EQ(raised.size(), 1u);
  Press(1);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[1].type, EnemyType::Boss);
  // A boss won in a lit room turns it into the warp room, saved, whose touch leads home.
  Dungeon().DestroyedMonster();
  Dungeon().DoMoveWarpRoom();
  EXPECT_EQ(StoredArea(room->Index).substr(0, 4), KindEvent(Kind::WarpRoom, Ev::BossEnd));
  EXPECT_EQ(FiledArea(room->Index).substr(0, 4), KindEvent(Kind::WarpRoom, Ev::BossEnd)) << "in the file at once";
  inBattle = false;
  Dungeon().UpdateArea(false, false, true);
  Settle();
  EXPECT_EQ(Button(1)->FindChild("Text")->label->text, StringData::Get(Str::DM_SELECT_TOUCH));
}

TEST_F(DungeonControllerTest, AreaTextsComeFromTheStringTableInEitherLanguage) {
  EnterDungeon();
  DungeonArea* corridor = FindKind(Kind::Straight);
  DungeonArea* dead = FindKind(Kind::DeadEnd);
  // The secret route is placed by hand so that a text from the string table can be compared as
  // well as one from the dungeon's own row.
  dead->Event = Ev::SecretRoute;
  for (const auto lang : {StringData::Lang::English, StringData::Lang::Japanese}) {
    StringData::SetLanguage(lang);
    const auto* dungeon = DungeonData::GetInstance().GetData(kDungeonId);
    // The area is shown again after each change of language, since the test expects the texts to
    // be fetched when an area is displayed.
    StandOn(corridor);
    EXPECT_EQ(Message(), dungeon->DescNoEvent());
    StandOn(dead);
    EXPECT_EQ(Message(), StringData::Get(Str::DM_DESC_SECRET_ROUTE));
    EXPECT_EQ(Text("TextDungeonName"), StringData::Format(Str::DUNGEON_NAME_FLOOR_FMT, dungeon->Name(), 1,
                                                           StringData::Get(Str::DUNGEON_NAME_BASEMENT)));
  }
}

TEST_F(DungeonControllerTest, ARoomChestAndARopeGoToTheRandomEvents) {
  EnterDungeon();
  std::vector<DungeonLinks::EventType> started;
  DungeonLinks::Get().events.initEvent = [&started](DungeonLinks::EventType type, DungeonController&) {
    started.push_back(type);
  };
  DungeonArea* room = FindKind(Kind::DarkRoom);
  DungeonArea* dead = FindKind(Kind::DeadEnd);
  room->Event = Ev::Treasure;
  dead->Event = Ev::Rope;
  StandOn(room);
  Press(1);
  StandOn(dead);
  // The order tells the rule: the chest starts after the light is pressed, the rope on arrival
  // without any press.
  EXPECT_EQ(started, (std::vector{DungeonLinks::EventType::TreasureRare, DungeonLinks::EventType::Rope}));
  EXPECT_TRUE(CanPress(1)) << "an event's own choices can be pressed";
  // The rope's flow ends it through the controller, which saves it there and then.
  Dungeon().SetAreaEvent(Ev::RopeEnd);
  EXPECT_EQ(StoredArea(dead->Index).substr(0, 4), KindEvent(Kind::DeadEnd, Ev::RopeEnd));
  EXPECT_EQ(FiledArea(dead->Index).substr(0, 4), KindEvent(Kind::DeadEnd, Ev::RopeEnd)) << "in the file at once";
}

// ---- resuming -----------------------------------------------------------------------------------

TEST_F(DungeonControllerTest, AResumedGameStandsWhereItWasAndOneThatDiedThereGoesToTheGameOver) {
  EnterDungeon();
  Press(1);
  const int index = Here()->Index;
  // The scene goes first and the singletons after it, so that no live screen is left working on a
  // player that has been replaced.
  engine::SceneManager::Get().Unload();

  // A new start of the game: only the store is left.
  PlayerData::ResetInstance();
  DungeonAreaManager::ResetInstance();
  PrefsStore::Reopen();
  LoadTown();
  ASSERT_TRUE(Dungeon().IsInDungeon());
  EXPECT_EQ(Here()->Index, index);
  // The area after the first one may be of several kinds; the plain description is expected just
  // in a corridor.
  if (Here()->Area == Kind::Straight) {
    EXPECT_EQ(Message(), DungeonData::GetInstance().GetData(kDungeonId)->DescNoEvent()) << "no event on resuming";
  }
  EXPECT_TRUE(CanPress(1));

  int opened = 0;
  DungeonLinks::Get().windows.openGameOverWindow = [&opened](DungeonController&, std::function<void()>) { ++opened; };
  // The player is saved with 0 HP and the scene is unloaded before any game over runs, as if the
  // game had been closed at the moment of death.
  Player().playerHp = 0;
  Player().Save(true);
  engine::SceneManager::Get().Unload();
  PlayerData::ResetInstance();
  PrefsStore::Reopen();
  // The scene is loaded step by step here so that the test controls the clock from the start. The
  // window is due after 1 + 2.5 = 3.5 s, so at 3 s it must still be closed.
  engine::SceneManager::Get().LoadScene("Town");
  engine::SceneManager::Get().ApplyPendingLoad();
  Step(3.0);
  EXPECT_EQ(opened, 0) << "one second, then the 2.5 s of the death message";
  Settle();
  EXPECT_EQ(opened, 1);
}

TEST_F(DungeonControllerTest, ASavedAreaThatNoLongerExistsStartsAtTheDungeonsStart) {
  EnterDungeon();
  // This index lies far beyond the areas of the dungeon, as in a save that no longer fits it.
  Player().dungeonAreaIndex = 100000;
  Player().Save(true);
  engine::SceneManager::Get().Unload();
  PlayerData::ResetInstance();
  DungeonAreaManager::ResetInstance();
  PrefsStore::Reopen();
  // The capture has to start before the town loads, because the error is logged while the saved
  // place is being restored.
  LogCapture log;
  LoadTown();
  EXPECT_TRUE(log.HasError("Invalid dungeon area index! : 100000"));
  ASSERT_NE(Here(), nullptr);
  // The dungeon itself was restored, so there is an area 0 to start from and the player stays
  // inside instead of going back to town.
  EXPECT_EQ(Here()->Index, 0);
  EXPECT_TRUE(CanPress(1));
}

}  // namespace
