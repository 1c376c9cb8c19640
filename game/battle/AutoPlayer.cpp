/*
 * Plays a battle to its end without a person and reports the outcome, the turns, the actions by
 * kind and the rewards. FightBattle is a loop over the session's next step: a monster phase, a
 * victory, a defeat or a player turn. In a player turn it calls PlayOneAction until that answers
 * EndTurn, and each call picks one action by a fixed priority from the row as it then stands. The
 * session holds the battle's state; the player's HP is read from the PlayerData singleton.
 */
#include "game/battle/AutoPlayer.h"

#include <algorithm>
#include <limits>

#include "game/battle/CardUse.h"
#include "game/battle/EnemyPhase.h"
#include "game/core/PlayerData.h"

namespace {

using Next = BattleSession::Next;

}  // namespace

AutoPlayer::Report AutoPlayer::Fight(const Entity_DungeonEvent::Param* row, const std::vector<int>& monsterIds) {
  return FightBattle(row, EnemyType::Normal, monsterIds);
}

AutoPlayer::Report AutoPlayer::FightBattle(const Entity_DungeonEvent::Param* row, EnemyType type,
                                           const std::vector<int>& monsterIds) {
  Report report;
  BattleSession& session = *session_;
  PlayerData& player = PlayerData::GetInstance();
  if (type == EnemyType::Tournament) {
    session.state.indexTournamentEnemy = 0;
    session.state.isTournamentRewardGet = false;
  }
  const auto start = monsterIds.empty() ? session.Start(row, type, false, -1)
                                        : session.StartWith(row, type, false, monsterIds);
  // A battle that did not start returns the report untouched, with no turns counted.
  if (!start.started) return report;
  EnemyPhase enemies(session);
  Next next = session.DecideFirstMove(false).monstersFirst ? Next::MonsterPhase : Next::PlayerTurn;
  // Only player turns count towards the limit, and a tournament's bouts share it. Reaching it
  // leaves the outcome at its initial value.
  while (report.turns < maxTurns) {
    if (next == Next::MonsterPhase) {
      while (auto acted = enemies.Act()) {
        ++report.actions[EnemyAction];
        // Stops the remaining monsters from acting on a dead player; the check after the loop then
        // records the loss.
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
      report.exp += victory.exp;
      report.gold += victory.gold;
      if (victory.tournamentNext) {
        ++report.bouts;
        // The next opponent is fought in this same loop, so turns, exp and gold add up over the
        // bouts. If it does not start, the outcome is not set to Won and the check after the loop
        // closes the battle.
        if (!session.StartNextOpponent().started) break;
        next = session.DecideFirstMove(false).monstersFirst ? Next::MonsterPhase : Next::PlayerTurn;
        continue;
      }
      if (victory.tournamentDone) ++report.bouts;
      session.EndBattleWork();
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
    // Tried on the first turn only. A failed attempt costs the whole turn: the monsters act next,
    // without EndPlayerTurn and without a TurnEnd in the report.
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
    // The cap of 20 actions ends the turn even if PlayOneAction keeps finding something to do.
    for (int guard = 0; guard < 20 && !session.state.IsDeadAllMonsters(); ++guard) {
      if (PlayOneAction(report) == Step::EndTurn) break;
    }
    ++report.actions[TurnEnd];
    session.EndPlayerTurn();
    next = session.Decide(false);
  }
  // Closes the battle for the exits that did not do so themselves: a loss, the turn limit, or a
  // next opponent that did not start.
  if (session.state.IsInBattle && report.outcome != Outcome::Won) session.EndBattleWork();
  return report;
}

int AutoPlayer::WeakestMonster() const {
  const BattleSession& session = *session_;
  int weakest = -1;
  for (int i = 0; i < session.state.GetMonsterCount(); ++i) {
    if (!session.IsLivingMonster(i)) continue;
    const int hp = session.state.listMonsterInfo[static_cast<std::size_t>(i)].data.MonsterHp;
    // Strictly less, so the first of several monsters with equal HP is kept.
    if (weakest < 0 || hp < session.state.listMonsterInfo[static_cast<std::size_t>(weakest)].data.MonsterHp) {
      weakest = i;
    }
  }
  return weakest;
}

bool AutoPlayer::AnyMonsterDueNext() const {
  for (const MonsterInfo& info : session_->state.listMonsterInfo) {
    // A monster with a MaxTurn of 3 is due once its TurnCount is 2.
    if (!info.data.IsDead() && info.data.TurnCount + 1 >= info.data.MaxTurn()) return true;
  }
  return false;
}

// Tries in order: heal, special or skill card, merge, guard, best attack, shuffle. The first that
// succeeds ends the call, because it may change the row, the gauge or the target that the other
// choices rest on. EndTurn means nothing more is to be played this turn.
AutoPlayer::Step AutoPlayer::PlayOneAction(Report& report) {
  BattleSession& session = *session_;
  CardUse use(session);
  PlayerData& player = PlayerData::GetInstance();
  CardRow& row = session.Row();
  const int target = WeakestMonster();
  if (target < 0) return Step::EndTurn;
  const MonsterInfo& monster = session.state.listMonsterInfo[static_cast<std::size_t>(target)];
  auto card = [&row](int slot) -> const CardStatus& { return row.cards[static_cast<std::size_t>(slot)]; };
  auto playable = [&](int slot) { return !card(slot).IsEmpty() && use.IsCanAttackCard(card(slot)); };
  // Multiplied out in 64 bits, so nothing is lost to division or overflow. At a lowHpPercent of
  // 30, 29 of 100 HP is low and 30 is not.
  const bool low = static_cast<long long>(player.playerHp) * 100 <
                   static_cast<long long>(player.PlayerMaxHp()) * lowHpPercent;

  // Hurt: the strongest magical card heals (and cures more the higher its level).
  int heal = -1;
  for (int slot = 0; slot < CardRow::CardMax; ++slot) {
    // Searched even when HP is not low; of equal levels the first slot wins.
    if (playable(slot) && card(slot).IsMagical() && (heal < 0 || card(slot).CardLevel > card(heal).CardLevel)) {
      heal = slot;
    }
  }
  if (low && heal >= 0 && use.UseOnPlayer(heal).kind == CardUse::Kind::Heal) {
    ++report.actions[Heal];
    return Step::Acted;
  }

  // Special cards cost nothing; skill cards are the row's strongest.
  for (int slot = 0; slot < CardRow::CardMax; ++slot) {
    if (!playable(slot) || (!card(slot).IsSpecial && !card(slot).IsSkill())) continue;
    const CardUse::Kind kind = use.UseOnMonster(slot, target).kind;
    // A refused card is passed over, and the next slot gets its chance.
    if (kind == CardUse::Kind::Refused) continue;
    ++report.actions[kind == CardUse::Kind::Attack ? Attack : kind == CardUse::Kind::Magic ? Cast : Skill];
    return Step::Acted;
  }

  // What a level 1 physical card would deal: the yardstick of a magical card's worth.
  CardStatus yardstick;
  for (int slot = 0; slot < CardRow::CardMax; ++slot) {
    if (card(slot).IsPhysical()) {
      yardstick = card(slot);
      break;
    }
  }
  // The damage of the row's first physical card divided by its level: 90 at level 3 gives 30 per
  // point. Without a physical card it is 0, and any magic damage of 0 or more is then worth
  // casting.
  const int physicalPerPoint =
      yardstick.IsEmpty() ? 0 : use.GetDirectDamage(yardstick, monster, 0) / std::max(1, yardstick.CardLevel);
  auto castWorth = [&](const CardStatus& c) {
    // With 30 per point, a level 2 card and a castWorthPercent of 50, the bar is 30 * 2 * 50 =
    // 3000, so 30 magic damage is just enough.
    return use.GetMagicDamage(c, monster) * 100 >= physicalPerPoint * std::max(1, c.CardLevel) * castWorthPercent;
  };

  // A magical card not worth casting goes into a skill card with a physical card of its level, when the
  // gauge pays for the merge and the skill card after it.
  for (int a = 0; a < CardRow::CardMax; ++a) {
    if (!card(a).IsMagical() || castWorth(card(a))) continue;
    for (int b = 0; b < CardRow::CardMax; ++b) {
      if (b == a || !card(b).IsPhysical() || card(b).CardLevel != card(a).CardLevel) continue;
      // A pair of level 2 needs 1 + 2 = 3 points. With fewer, the merge could leave a skill card
      // that cannot be played this turn.
      if (session.Gauge().countGauge < ActionGauge::CostMerge + card(b).CardLevel) continue;
      if (CardUse::WeaponSkill() == nullptr) continue;
      if (session.Merge(a, b).done) {
        ++report.actions[Merge];
        return Step::Acted;
      }
    }
  }

  // Hurt, nothing to heal with, a monster about to act: a physical card guards, the last thing this turn.
  if (low && heal < 0 && AnyMonsterDueNext() && player.skillUpPercentDef == 0.0f) {
    int guard = -1;
    for (int slot = 0; slot < CardRow::CardMax; ++slot) {
      if (playable(slot) && card(slot).IsPhysical() && (guard < 0 || card(slot).CardLevel > card(guard).CardLevel)) {
        guard = slot;
      }
    }
    // A refused guard falls through to the attack below.
    if (guard >= 0 && use.UseOnPlayer(guard).kind == CardUse::Kind::Guard) {
      ++report.actions[Guard];
      return Step::EndTurn;
    }
  }

  // The card that deals the most per gauge point on the weakest monster.
  int best = -1;
  // The lowest possible start lets even a card with a score of 0 be chosen.
  long long bestScore = std::numeric_limits<long long>::min();
  for (int slot = 0; slot < CardRow::CardMax; ++slot) {
    if (!playable(slot)) continue;
    const CardStatus& c = card(slot);
    int damage = 0;
    if (c.IsPhysical()) {
      damage = use.GetDirectDamage(c, monster, 0);
    } else if (c.IsMagical() && castWorth(c)) {
      damage = use.GetMagicDamage(c, monster);
    } else {
      continue;
    }
    // Per point, in hundredths; a card that finishes the target is as good as its damage allows.
    const int needed = std::min(damage, monster.data.MonsterHp);
    // Damage beyond the target's HP earns nothing. Against 30 HP, a level 3 card dealing 90 scores
    // 30 * 100 / 3 = 1000 and a level 1 card dealing 30 scores 3000, so the cheaper one is played.
    const long long score = static_cast<long long>(needed) * 100 / std::max(1, c.CardLevel);
    if (score > bestScore) {
      bestScore = score;
      best = slot;
    }
  }
  if (best >= 0) {
    const CardUse::Kind kind = use.UseOnMonster(best, target).kind;
    if (kind == CardUse::Kind::Attack) {
      ++report.actions[Attack];
      return Step::Acted;
    }
    if (kind == CardUse::Kind::Magic) {
      ++report.actions[Cast];
      return Step::Acted;
    }
  }

  // Nothing worth playing in the row: a fresh hand when the gauge allows it and the row holds no card the
  // next turn's points would pay for.
  bool anyUseful = false;
  for (int slot = 0; slot < CardRow::CardMax; ++slot) {
    const CardStatus& c = card(slot);
    // Does not ask whether the gauge can pay now, so a card too dear for this turn still keeps the
    // row from being shuffled away.
    if (c.IsPhysical() || c.IsSkill() || (c.IsMagical() && castWorth(c))) anyUseful = true;
  }
  // Shuffle answers false when it did not happen, and the turn then ends.
  if (!anyUseful && session.Shuffle()) {
    ++report.actions[Shuffle];
    return Step::Acted;
  }
  return Step::EndTurn;
}
