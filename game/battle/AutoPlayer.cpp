#include "game/battle/AutoPlayer.h"

#include "game/battle/CardUse.h"
#include "game/battle/EnemyPhase.h"
#include "game/core/PlayerData.h"

namespace {

using Next = BattleSession::Next;

}  // namespace

AutoPlayer::Report AutoPlayer::Fight(const Entity_DungeonEvent::Param* row, const std::vector<int>& monsterIds) {
  Report report;
  BattleSession& session = *session_;
  PlayerData& player = PlayerData::GetInstance();
  const auto start = session.StartWith(row, DungeonLinks::EnemyType::Normal, false, monsterIds);
  if (!start.started) return report;
  EnemyPhase enemies(session);
  Next next = session.DecideFirstMove(false).monstersFirst ? Next::MonsterPhase : Next::PlayerTurn;
  while (report.turns < maxTurns) {
    if (next == Next::MonsterPhase) {
      while (auto acted = enemies.Act()) {
        ++report.actions[EnemyAction];
        if (acted->playerDead) break;
      }
      if (player.IsDead()) {
        report.outcome = Outcome::Lost;
        break;
      }
      if (enemies.AllRanAway()) {
        session.EndBattleWork();
        report.outcome = Outcome::RanAway;
        break;
      }
      next = session.Decide(false);
      continue;
    }
    if (next == Next::Victory) {
      const BattleSession::Victory victory = session.Win();
      session.EndBattleWork();
      report.exp = victory.exp;
      report.gold = victory.gold;
      report.outcome = Outcome::Won;
      break;
    }
    if (next == Next::GameOver) {
      report.outcome = Outcome::Lost;
      break;
    }
    // A player turn.
    ++report.turns;
    if (session.StartPlayerTurn().isDead) {
      report.outcome = Outcome::Lost;
      break;
    }
    if (tryEscape && report.turns == 1 && session.StartEscape() == BattleSession::EscapeStart::Attempt) {
      ++report.actions[Escape];
      if (session.BattleEscape(false, false)) {
        session.EndBattleWork();
        report.outcome = Outcome::Escaped;
        break;
      }
      next = Next::MonsterPhase;
      continue;
    }
    if (shuffleFirst && report.turns == 1 && session.Shuffle()) ++report.actions[Shuffle];
    for (int guard = 0; guard < 20 && !session.state.IsDeadAllMonsters() && PlayOneAction(report); ++guard) {
    }
    ++report.actions[TurnEnd];
    session.EndPlayerTurn();
    next = session.Decide(false);
  }
  if (session.state.IsInBattle && report.outcome != Outcome::Won) session.EndBattleWork();
  return report;
}

bool AutoPlayer::PlayOneAction(Report& report) {
  BattleSession& session = *session_;
  CardUse use(session);
  PlayerData& player = PlayerData::GetInstance();
  CardRow& row = session.Row();
  const int maxHp = player.PlayerMaxHp();
  int target = -1;
  for (int i = 0; i < session.state.GetMonsterCount(); ++i) {
    if (session.IsLivingMonster(i)) {
      target = i;
      break;
    }
  }
  if (target < 0) return false;
  auto playable = [&](int slot) {
    const CardStatus* card = row.Get(slot);
    return card != nullptr && !card->IsEmpty() && use.IsCanAttackCard(*card);
  };
  // Hurt: a magical card heals; low: a physical card guards.
  for (int slot = 0; slot < CardRow::CardMax; ++slot) {
    const CardStatus& card = row.cards[static_cast<std::size_t>(slot)];
    if (!playable(slot)) continue;
    if (card.IsMagical() && player.playerHp * 2 < maxHp) {
      if (use.UseOnPlayer(slot).kind == CardUse::Kind::Heal) {
        ++report.actions[Heal];
        return true;
      }
    }
    if (card.IsPhysical() && player.playerHp * 3 < maxHp * 2 && player.skillUpPercentDef == 0.0f) {
      if (use.UseOnPlayer(slot).kind == CardUse::Kind::Guard) {
        ++report.actions[Guard];
        return true;
      }
    }
  }
  // Merge two cards.
  if (session.Gauge().IsCanMatchCard()) {
    for (int a = 0; a < CardRow::CardMax; ++a) {
      for (int b = 0; b < CardRow::CardMax; ++b) {
        if (a != b && session.Merge(a, b).done) {
          ++report.actions[Merge];
          return true;
        }
      }
    }
  }
  // Skill cards first, then the strongest card the gauge pays for.
  int best = -1;
  for (int slot = 0; slot < CardRow::CardMax; ++slot) {
    if (!playable(slot)) continue;
    const CardStatus& card = row.cards[static_cast<std::size_t>(slot)];
    if (card.IsSkill()) {
      best = slot;
      break;
    }
    if (best < 0 || card.CardLevel > row.cards[static_cast<std::size_t>(best)].CardLevel) best = slot;
  }
  if (best >= 0) {
    const CardUse::Result result = use.UseOnMonster(best, target);
    switch (result.kind) {
      case CardUse::Kind::Attack:
        ++report.actions[Attack];
        return true;
      case CardUse::Kind::Magic:
        ++report.actions[Cast];
        return true;
      case CardUse::Kind::Skill:
      case CardUse::Kind::MagicBoost:
      case CardUse::Kind::SelfSkill:
        ++report.actions[Skill];
        return true;
      default:
        break;
    }
  }
  // Nothing to play: a fresh hand when the gauge allows it.
  if (session.Shuffle()) {
    ++report.actions[Shuffle];
    return true;
  }
  return false;
}
