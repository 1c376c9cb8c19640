/*
 * Works out what the monster items do to a running battle and changes the session's monsters on
 * the spot. Each use then answers with the numbers and messages the screen needs. The weakening
 * item repeats its own check when used, so a caller can ask first and use it later.
 */
#include "game/battle/BattleItems.h"

#include <algorithm>

#include "game/battle/BattleSession.h"
#include "game/battle/PlayerStatus.h"
#include "game/core/StringData.h"
#include "game/data/MonsterDataTable.h"

namespace {

Str DamageText(int itemAtt) {
  switch (itemAtt) {
    case 1: return Str::BE_FMT_SKILL_DAMAGE_ICE;
    case 2: return Str::BE_FMT_SKILL_DAMAGE_FIRE;
    case 3: return Str::BE_FMT_SKILL_DAMAGE_THUNDER;
    default: return Str::BE_FMT_ATTACK_DAMAGE;
  }
}

}  // namespace

bool BattleItems::IsValidateBinding() const {
  for (const MonsterInfo& info : session_->state.listMonsterInfo) {
    if (!info.data.IsDead() && info.data.TurnPlus == 0) return true;
  }
  return false;
}

BattleItems::Blinding BattleItems::Blind(const Item& item) {
  Blinding result;
  // A volume of 0 or less counts as none given, and the default delay applies.
  result.turns = item.EffectVolume > 0 ? item.EffectVolume : DefaultBlindTurns;
  for (MonsterInfo& info : session_->state.listMonsterInfo) info.data.AddMaxTurn(result.turns);
  result.message = StringData::Format(Str::BE_FMT_ADD_ENEMY_TURN, "", result.turns);
  return result;
}

int BattleItems::DamageOf(const Item& item, const Entity_MonsterData::Param& monster) {
  using Attr = Entity_MonsterData::Param::AttrType;
  // 32-bit floats, as every battle formula.
  const float rate = monster.IsEffectiveAttackType(static_cast<Attr>(item.ItemAtt)) ? PlayerStatus::AttackWeaponPlusRate : 1.0f;
  // The cast drops the fraction before the defence is taken off: a volume of 15 at a rate of 1.3
  // is 19.5, so 19, and a defence of 4 leaves 15. A defence of 30 would give -11, which is raised
  // to 1.
  const int power = static_cast<int>(rate * static_cast<float>(item.EffectVolume));
  return std::max(power - monster.DefCalced(), 1);
}

BattleItems::Damage BattleItems::UseDamage(const Item& item) {
  Damage result;
  std::vector<int> targets;
  if (item.Target() == Item::TargetType::EnemyRandom) {
    const int chosen = session_->GetRandomTarget();
    // A negative answer means no target: hits stays empty and targetSlot stays -1.
    if (chosen >= 0) {
      targets.push_back(chosen);
      result.targetSlot = session_->state.listMonsterInfo[static_cast<std::size_t>(chosen)].slot;
    }
  } else {
    for (int i = 0; i < session_->state.GetMonsterCount(); ++i) {
      if (session_->IsLivingMonster(i)) targets.push_back(i);
    }
  }
  // The targets are settled before the first hit, so a death on the way does not change who else
  // is hit.
  for (int index : targets) {
    MonsterInfo& info = session_->state.listMonsterInfo[static_cast<std::size_t>(index)];
    Hit hit;
    hit.monster = index;
    hit.slot = info.slot;
    hit.damage = DamageOf(item, info.data);
    info.data.AddDamage(hit.damage);
    hit.message = StringData::Format(DamageText(item.ItemAtt), info.data.Name(), hit.damage);
    if (info.data.IsDead()) {
      hit.died = true;
      session_->DestroyedMonster(index, true);
    }
    result.hits.push_back(std::move(hit));
  }
  return result;
}

bool BattleItems::IsForceEscape(const BattleSession& session) { return !session.IsBoss(); }

bool BattleItems::IsCanUseItemLastBossWeakening(bool isInLastBossRoom) const {
  const BattleState& state = session_->state;
  if (!state.IsInBattle || !isInLastBossRoom) return false;
  const MonsterInfo* first = state.GetMonsterInfo(0);
  if (first == nullptr) return false;
  const auto* record = MonsterDataTable::GetInstance().FindItemData(first->data.MonsterID);
  // Agility doubles as the used mark: halving 40 to 20 breaks the match with the table, and the
  // saved agility keeps it broken after a reload.
  return record != nullptr && first->data.MonsterAgi == record->MonsterAgi;
}

bool BattleItems::WeakenLastBoss(bool isInLastBossRoom) {
  if (!IsCanUseItemLastBossWeakening(isInLastBossRoom)) return false;
  // The check above found a first monster, so front() is valid.
  auto& boss = session_->state.listMonsterInfo.front().data;
  boss.MonsterAtk /= 2;
  boss.MonsterDef /= 2;
  boss.MonsterMag /= 2;
  boss.MonsterAgi /= 2;
  return true;
}
