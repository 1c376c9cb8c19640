/*
 * Adds tester commands that raise a battle against chosen monsters, print the battle and player
 * state as text, and set the player's HP. Register hands the functions to DebugCommands, which
 * passes them the runner and the argument text. They check their arguments first and answer with
 * an error and the usage before anything is changed.
 */
#include "game/battle/BattleDebug.h"

#include <ostream>
#include <string>
#include <vector>

#include "game/battle/BattleEvent.h"
#include "game/battle/CardManager.h"
#include "game/battle/HeatGaugeManager.h"
#include "game/battle/MonsterChoice.h"
#include "game/core/DebugCommands.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/dungeon/DungeonController.h"

namespace {

using Result = engine::HeadlessRunner::Result;

// Cuts the list at its commas: for "3,5" the first pass reads "3" and moves start to 2, the second
// finds no comma, reads "5" and stops. The list must be clean before the dungeon and battle are
// looked at.
Result RaiseBattle(engine::HeadlessRunner&, const std::string& args) {
  std::vector<int> ids;
  std::size_t start = 0;
  // The bound includes args.size(), so an empty argument or a trailing comma still yields an empty
  // piece for the number check instead of being dropped unnoticed.
  while (start <= args.size()) {
    const std::size_t comma = args.find(',', start);
    const std::string piece = args.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const auto id = Lib::TryStringToInt(piece);
    if (!id) return DebugCommands::Error("usage: debug battle ID[,ID,ID] (\"" + piece + "\" is not a monster id)");
    if (MonsterChoice::TableLookup(*id) == nullptr) return DebugCommands::Error("debug battle: no monster " + piece);
    ids.push_back(*id);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Counted after the loop, so in a list that is too long a bad or unknown id is reported before
  // the length.
  if (ids.empty() || ids.size() > 3) return DebugCommands::Error("usage: debug battle ID[,ID,ID] (one to three monsters)");
  const DungeonController* dungeon = DungeonController::GetInstance();
  BattleEvent* battle = BattleEvent::GetInstance();
  if (dungeon == nullptr || battle == nullptr || !dungeon->IsInDungeon()) {
    return DebugCommands::Error("debug battle: not in a dungeon");
  }
  if (battle->IsInBattle()) return DebugCommands::Error("debug battle: a battle is already running");
  battle->RaiseWithMonsters(ids, false);
  return DebugCommands::Ok();
}

// Joins the names with commas in a fixed order, so poison with a curse gives "poison,curse" and a
// player with no status gives "none".
std::string Statuses(const PlayerData& player) {
  std::string text;
  auto add = [&text](bool on, const char* name) {
    if (on) text += (text.empty() ? "" : ",") + std::string(name);
  };
  add(player.isPoison, "poison");
  add(player.isBleed, "bleed");
  add(player.isParalysis, "paralysis");
  add(player.isStone, "stone");
  add(player.isCurse, "curse");
  add(player.isConfuse, "confuse");
  return text.empty() ? "none" : text;
}

// Works outside a battle too: the monster lines give way to "battle: none", the player line is
// still printed, and the gauge and card lines appear when their managers exist.
Result PrintState(engine::HeadlessRunner& runner, const std::string& args) {
  if (!args.empty()) return DebugCommands::Error("usage: debug battle-state");
  const BattleEvent* battle = BattleEvent::GetInstance();
  std::ostream& out = runner.Out();
  if (battle == nullptr || !battle->IsInBattle()) {
    out << "battle: none\n";
  } else {
    for (int i = 0; i < battle->GetMonsterCount(); ++i) {
      const auto& m = battle->GetMonsterInfo(i)->data;
      out << "monster " << i << " " << m.MonsterID << " " << m.Name() << " hp " << m.MonsterHp << "/" << m.HpMax
          << " turn " << m.TurnCount << "/" << m.MaxTurn() << (m.IsDead() ? " dead" : "") << "\n";
    }
  }
  const PlayerData& player = PlayerData::GetInstance();
  out << "player hp " << player.playerHp << "/" << player.PlayerMaxHp() << " status " << Statuses(player) << "\n";
  if (const HeatGaugeManager* gauge = HeatGaugeManager::GetInstance()) {
    out << "gauge " << gauge->CountGauge() << "/" << gauge->gauge.MaxPoints() << "\n";
  }
  if (CardManager* cards = CardManager::GetInstance()) {
    for (int i = 0; i < CardManager::CardMax; ++i) {
      const CardStatus* card = cards->GetCardStatus(i);
      out << "card " << i << " " << card->CardID << " " << (card->IsEmpty() ? "-" : card->CardName())
          << (card->IsSpecial ? " special" : "") << "\n";
    }
  }
  return DebugCommands::Ok();
}

// The player's HP set as a tester needs it: 0 falls at the next turn decision of a battle, which opens
// the game-over window without waiting for a monster's lucky hit.
Result SetHp(engine::HeadlessRunner& runner, const std::string& args) {
  PlayerData& player = PlayerData::GetInstance();
  const auto hp = Lib::TryStringToInt(args);
  // Both ends are allowed: 0 brings on the defeat and the maximum heals fully. A value outside is
  // refused, not clamped.
  if (!hp || *hp < 0 || *hp > player.PlayerMaxHp()) {
    return DebugCommands::Error("usage: debug hp N (0 to " + std::to_string(player.PlayerMaxHp()) + ")");
  }
  // Written straight to the field, with no damage or healing rule in between, then shown and saved
  // so that a restart keeps it.
  player.playerHp = *hp;
  player.ShowStatus();
  player.Save(true);
  runner.Out() << "player hp " << player.playerHp << "/" << player.PlayerMaxHp() << "\n";
  return DebugCommands::Ok();
}

}  // namespace

void BattleDebug::Register() {
  DebugCommands::Register("battle", "battle ID[,ID,ID]  (a normal battle against those monsters where the player stands)",
                          RaiseBattle);
  DebugCommands::Register("battle-state",
                          "battle-state  (each monster's HP and turns, the player's HP and statuses, the gauge, the cards)",
                          PrintState);
  DebugCommands::Register("hp", "hp N  (set the player's HP, 0 to the maximum; 0 falls at the next turn decision)", SetHp);
}
