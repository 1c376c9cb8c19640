#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RecordingAudio.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/headless/HeadlessRunner.h"
#include "game/GameSetup.h"
#include "game/battle/ActionGauge.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleSaveData.h"
#include "game/battle/CardManager.h"
#include "game/battle/CardRow.h"
#include "game/battle/GameOverWindowController.h"
#include "game/battle/HeatGaugeManager.h"
#include "game/battle/MonsterChoice.h"
#include "game/core/PlayerData.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/core/StringData.h"
#include "game/dungeon/DungeonAreaManager.h"
#include "game/dungeon/DungeonController.h"
#include "game/dungeon/DungeonLinks.h"
#include "game/presentation/SoundManager.h"
#include "support/TempDir.h"

// A game killed at random moments while it plays battles in the Mossy Cellar, and started again on the
// same data folder each time. Every start must resume the battle the file holds (the same monsters with
// the same HP and counters, the same cards and gauge), or stand in the dungeon when the battle had ended;
// the file always holds a battle the game can fight, and a won battle is paid exactly once.
namespace {

// The monsters the child fights: none of them runs away, so a battle keeps its list.
const std::vector<int> kMonsters = {2, 4, 5};
constexpr int kRounds = 100;
constexpr int kMaxFrames = 2400;   // a kill within 40 s of play
constexpr int kMaxDelay = 300000;  // or within 0.3 s of it, in microseconds
constexpr int kStartStones = 100000;  // a fallen player always rises again on the spot
constexpr int kStrength = 60;

// Monsters, cards and gauge as one line: what a resumed battle must bring back exactly.
std::string Snapshot(const BattleState& state, const CardRow& row, const ActionGauge& gauge) {
  std::ostringstream s;
  s << static_cast<int>(state.enemyType) << " |";
  for (const MonsterInfo& info : state.listMonsterInfo) {
    const auto& m = info.data;
    s << " " << m.MonsterID << ":" << m.MonsterHp << "/" << m.HpMax << ":" << m.TurnCount << "/" << m.TurnCountMax
      << "+" << m.TurnPlus << ":" << m.MonsterAtk << "," << m.MonsterDef << "," << m.MonsterMag << "," << m.MonsterAgi
      << "," << m.DownDefPercent;
  }
  // (The totals collected are left out: a resumed battle whose monsters are all down is paid at once.
  // The gold check of the test covers them.)
  s << " | last " << state.lastDeadMonsterIndex;
  s << " | " << row.SavedIds() << " " << row.SavedFlags();
  s << " | " << gauge.countGauge << " " << gauge.countHeatRate << " " << gauge.isHeatMode << " " << gauge.countHeat;
  return s.str();
}

int Gold(const std::vector<int>& ids) {
  int sum = 0;
  for (int id : ids) sum += MonsterChoice::TableLookup(id)->MonsterGold;
  return sum;
}

std::string Join(const std::vector<int>& ids) {
  std::string text;
  for (int id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
  return text;
}

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
};

// ---- the child ------------------------------------------------------------------------------------

void Report(int fd, const std::string& line) {
  const std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) < 0) _exit(3);
}

// Starts the game as a player does (the title, the story mode button) on the files of the data folder and
// plays battles for ever: cards dragged onto monsters, turns ended, new battles raised between them, and a
// resurrection whenever the player falls. Reports: "R <snapshot>" right after a battle was restored,
// "P" once it plays, "M <ids> <gold>" before raising a battle, "O" before a resurrection.
// With killAtFrame > 0 the child kills itself when that many frames of play have run (a moment of the
// game, whatever the machine's load); otherwise the parent kills it after a while.
[[noreturn]] void RunChild(int fd, std::uint32_t seed, int killAtFrame) {
  alarm(30);  // never outlive a broken parent
  engine::Random::Install(std::make_unique<engine::SeededRandom>(seed));
  PrefsStore::Reopen();
  PlayerData::ResetInstance();
  DungeonAreaManager::ResetInstance();
  auto& load = DungeonLinks::Get().battle.load;
  load = [fd, restore = load] {
    restore();
    const BattleEvent* battle = BattleEvent::GetInstance();
    CardManager* cards = CardManager::GetInstance();
    HeatGaugeManager* gauge = HeatGaugeManager::GetInstance();
    if (battle == nullptr || cards == nullptr || gauge == nullptr) _exit(5);
    // Without a battle the row and the gauge are read at their screen's start, a moment later.
    if (!battle->IsInBattle()) gauge->Load();
    Report(fd, "R " + Snapshot(*battle->State(), cards->row, gauge->gauge));
  };

  NullBuffer nothing;
  std::ostream quiet(&nothing);
  engine::HeadlessRunner runner(quiet);
  GameSetup::AddRunnerCommands(runner);
  engine::SceneManager::Get().LoadNow(GameSetup::FirstScene());
  for (const char* line : {"idle", "debug first-play", "tap ButtonStory", "idle"}) runner.Execute(line);
  Report(fd, "P");

  std::mt19937 random(seed);
  auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  int frames = 0;
  auto step = [&runner, &frames, killAtFrame](int n) {
    for (int i = 0; i < n; ++i) {
      if (killAtFrame > 0 && ++frames >= killAtFrame) raise(SIGKILL);
      runner.Advance(1);
    }
  };
  auto idle = [&runner, &step] {
    step(1);
    for (int i = 0; i < 30 * 60 && !runner.IsIdle(); ++i) step(1);
  };
  for (;;) {
    idle();
    BattleEvent* battle = BattleEvent::GetInstance();
    const DungeonController* dungeon = DungeonController::GetInstance();
    const GameOverWindowController* window = GameOverWindowController::GetInstance();
    if (battle == nullptr || dungeon == nullptr || window == nullptr) _exit(6);
    if (window->IsOpen()) {
      if (window->IsLocked()) {
        step(1);
        continue;
      }
      Report(fd, "O");
      runner.Execute("tap ButtonResurrection");
      continue;
    }
    if (runner.Execute("tap ButtonOk").code == engine::HeadlessRunner::kOk) continue;  // a notice
    if (battle->IsInBattle()) {
      if (!battle->CanEndTurn()) {
        step(1);
        continue;
      }
      std::vector<int> living;
      for (const MonsterInfo& info : battle->State()->listMonsterInfo) {
        if (!info.data.IsDead()) living.push_back(info.slot);
      }
      if (living.empty() || pick(4) == 0) {
        runner.Execute("tap ButtonTurnEnd");
      } else {
        runner.Execute("drag card" + std::to_string(pick(5)) + " to ImageMonster" +
                       std::to_string(living[static_cast<std::size_t>(pick(static_cast<int>(living.size())))]));
      }
      continue;
    }
    if (dungeon->IsInDungeon()) {
      std::vector<int> ids;
      for (int n = pick(3) + 1; n > 0; --n) ids.push_back(kMonsters[static_cast<std::size_t>(pick(3))]);
      Report(fd, "M " + Join(ids) + " " + std::to_string(PlayerData::GetInstance().CoinCount()));
      runner.Execute("debug battle " + Join(ids));
      continue;
    }
    _exit(7);  // out of the dungeon: the parent finds it in the file
  }
}

// ---- the parent -----------------------------------------------------------------------------------

class BattleKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.UseAsDataDir();
    engine::Log::SetQuiet(true);
    engine::Resources::SetRoots({MORVANTIS_ASSETS, MORVANTIS_GENERATED_ASSETS});
    PrefsStore::Reopen();
    StringData::SetLanguage(StringData::Lang::English);
    auto fake = std::make_unique<engine::RecordingAudio>();
    fake->assumeAllClips = true;
    fake->assumedClipLength = 1.0f;
    engine::Audio::Install(std::move(fake));
    SoundManager::DeleteInstance();
    DungeonLinks::Get() = {};
    GameSetup::Install();
    // The title once here, so that its one-time start-up and the tables are loaded before any child.
    engine::SceneManager::Get().LoadNow(GameSetup::FirstScene());
    engine::SceneManager::Get().Unload();
    SettingData::SetPlayMode(SettingData::Mode::Story);
    // A player standing at the start of the Mossy Cellar, saved as a game closed there.
    PlayerData::ResetInstance();
    PlayerData& player = PlayerData::GetInstance();
    player.isInDungeon = true;
    player.dungeonId = 1;
    player.dungeonAreaIndex = 0;
    player.stoneCount = kStartStones;
    // Strong enough to end a battle within a few kills, so that rounds see battles won as well as resumed.
    player.UpdateCharacterInfo(true);
    player.playerStr = kStrength;
    player.playerInt = kStrength;
    player.SetIsShownFirstDungeonPopup(true);
    // With its card row and gauge, as a game that has been in the dungeon before has them.
    PrefsStore::SetString(SettingData::GetKey(CardManager::KeyListCardId), "11,11,16,12,11");
    PrefsStore::SetString(SettingData::GetKey(CardManager::KeyListCardSpecialFlag), "0,0,0,0,0");
    ActionGauge gauge;
    gauge.InitGauge(false);
    gauge.Save();
    player.Save(true);
    PlayerData::ResetInstance();
  }
  void TearDown() override {
    engine::SceneManager::Get().Unload();
    DungeonLinks::Get() = {};
    SoundManager::DeleteInstance();
    engine::Audio::Install(nullptr);
    PlayerData::ResetInstance();
    DungeonAreaManager::ResetInstance();
    engine::Log::SetQuiet(false);
    PrefsStore::Reopen();
  }

  // The file as a new start reads it.
  struct Filed {
    bool inBattle = false;
    std::vector<int> ids;
    int coin = 0;
    std::string snapshot;
  };
  Filed ReadFile() {
    PrefsStore::Reopen();
    Filed f;
    const BattleSaveData::Loaded loaded = BattleSaveData::Read(
        [](std::string_view key) { return PrefsStore::GetString(SettingData::GetKey(key)); },
        MonsterChoice::TableLookup, 0.0f);
    EXPECT_TRUE(loaded.problems.empty()) << "the game wrote a battle that needs repairs: " << loaded.problems.front();
    f.inBattle = loaded.isInBattle;
    for (const MonsterInfo& info : loaded.state.listMonsterInfo) {
      f.ids.push_back(info.data.MonsterID);
      EXPECT_EQ(info.data.HpMax, MonsterChoice::TableLookup(info.data.MonsterID)->MonsterHp);
      EXPECT_LE(info.data.MonsterHp, info.data.HpMax);
    }
    CardRow row;
    const auto deal = row.Restore(PrefsStore::GetString(SettingData::GetKey(CardManager::KeyListCardId), ""),
                                  PrefsStore::GetString(SettingData::GetKey(CardManager::KeyListCardSpecialFlag), ""));
    EXPECT_EQ(deal, (std::array<bool, CardRow::CardMax>{})) << "a saved card the game does not know";
    ActionGauge gauge;
    gauge.Load();
    f.snapshot = Snapshot(loaded.state, row, gauge);
    f.coin = PrefsStore::GetInt(PlayerData::GetKey("PlayerData.coinCount"));
    // The player is never lost: still in the Mossy Cellar, with HP between 0 and the most a player has.
    EXPECT_TRUE(PrefsStore::GetBool(PlayerData::GetKey("PlayerData.IsInDungeon")));
    EXPECT_EQ(PrefsStore::GetInt(PlayerData::GetKey("PlayerData.dungeonId")), 1);
    const int hp = PrefsStore::GetInt(PlayerData::GetCharaKey("PlayerData.playerHp",
                                                              PrefsStore::GetInt(PlayerData::GetKey("PlayerData.characterId"))));
    EXPECT_GE(hp, 0);
    EXPECT_LE(hp, PlayerData::MaxHpMax);
    return f;
  }

  // A kill keeps what the game wrote (the kernel holds it), so the folder may sit in memory: the file's
  // flushes to the disk would make up half the test's time.
  static std::filesystem::path MemoryFolder() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
  }
  TempDir dir{MemoryFolder()};
};

TEST_F(BattleKillTest, KilledAtAnyMomentAlwaysResumesTheBattleItSaved) {
  std::mt19937 random(20261224);
  Filed file = ReadFile();
  std::vector<int> battle;                // the monsters of the battle raised last
  int coinAtStart = file.coin;            // the gold before it
  int resumedBattles = 0, wins = 0;
  for (int round = 0; round < kRounds; ++round) {
    // Most kills come at a random frame of play, so the children get as far on a loaded machine as on an
    // idle one; every fourth comes at a random instant once the game plays, which may fall inside a
    // flush or between two writes of one frame.
    const bool atInstant = round % 4 == 3;
    const int killAtFrame = atInstant ? 0 : std::uniform_int_distribution<int>(1, kMaxFrames)(random);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunChild(fds[1], static_cast<std::uint32_t>(round + 1), killAtFrame);
    }
    close(fds[1]);
    std::string reports;
    char buffer[4096];
    auto readSome = [&reports, &buffer, fd = fds[0]] {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) reports.append(buffer, static_cast<std::size_t>(n));
      return n > 0;
    };
    if (atInstant) {
      while (reports.find("P\n") == std::string::npos && readSome()) {
      }
      std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, kMaxDelay)(random)));
      kill(child, SIGKILL);
    }
    while (readSome()) {
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended by itself with " << WEXITSTATUS(status);

    SCOPED_TRACE("round " + std::to_string(round) + ", the file before it: " + file.snapshot);
    bool resumed = false;
    std::istringstream lines(reports);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("R ", 0) == 0) {
        resumed = true;
        // The restart brought back exactly what the file held.
        ASSERT_EQ(line.substr(2), file.snapshot);
        if (file.inBattle) ++resumedBattles;
      } else if (line == "P") {
        ASSERT_TRUE(resumed) << "the game started without resuming the dungeon";
      } else if (line.rfind("M ", 0) == 0) {
        std::istringstream m(line.substr(2));
        std::string ids;
        m >> ids >> coinAtStart;
        battle.clear();
        for (std::size_t at = 0; at < ids.size();) {
          const std::size_t comma = std::min(ids.find(',', at), ids.size());
          battle.push_back(std::stoi(ids.substr(at, comma - at)));
          at = comma + 1;
        }
      }
    }

    const Filed next = ReadFile();
    if (next.inBattle) {
      // The battle in the file is the one being fought, not yet paid.
      EXPECT_EQ(next.ids, battle);
      EXPECT_EQ(next.coin, coinAtStart);
    } else if (!battle.empty()) {
      // Not started yet, or won and paid once.
      EXPECT_TRUE(next.coin == coinAtStart || next.coin == coinAtStart + 2 * Gold(battle))
          << "gold " << next.coin << " after a battle that started with " << coinAtStart << " and pays "
          << 2 * Gold(battle);
      if (next.coin > file.coin) ++wins;
    }
    if (HasFailure()) return;
    file = next;
  }
  // The children really played between kills: battles resumed, battles won.
  EXPECT_GT(resumedBattles, kRounds / 4);
  EXPECT_GT(wins, 0);
}

}  // namespace
