/*
 * Chooses the event for a corridor by walking the kinds in value order and adding up their
 * percentages until the sum passes the drawn number. GetPercent applies the player's gold and
 * level, so a barred kind adds nothing, and Draw supplies the random number.
 */
#include "game/dungeon/EventDraw.h"

#include "engine/Random.h"

EventDraw::Weights EventDraw::FromRow(const Entity_DungeonEvent::Param& row) {
  Weights w;
  w.monster = row.Monster;
  w.merchant = row.Merchant;
  w.heal = row.Heal;
  w.powerUp = row.PowerUp;
  w.shining = row.Shining;
  w.devil = row.Devil;
  w.god = row.God;
  w.chase = row.Chase;
  w.ganesha = row.Ganecha;
  w.treasure = row.Treasure;
  return w;
}

// At level 20 the limit is 100 gold: 100 passes and 99 does not.
bool EventDraw::IsInnValidate(int gold, int playerLv) { return gold >= playerLv * 5; }

int EventDraw::GetPercent(Type type, const Weights& w, int gold, int playerLv) {
  switch (type) {
    case Type::Monster:
      return w.monster;
    case Type::Merchant:
      return w.merchant;
    case Type::Heal:
      return IsInnValidate(gold, playerLv) ? w.heal : 0;
    case Type::PowerUp:
      return playerLv >= 99 ? 0 : w.powerUp;
    case Type::Shining:
      return w.shining;
    case Type::DevilStatue:
      return w.devil;
    case Type::GodStatue:
      return w.god;
    case Type::Chase:
      return w.chase;
    case Type::Ganeshaya:
      return w.ganesha;
    case Type::Treasure:
      return w.treasure;
    case Type::RockFall:
    case Type::Damage:
    case Type::Switch:
      return 0;
    default:
      return 100;
  }
}

// With the default weights, r = 10 is below Monster's 25 and gives Monster. Those weights total
// 60, so 60 to 99 bring no event. A barred kind's share goes to no event, because the kinds after
// it move down. Weights totalling more than 100 cut off the last kinds.
EventDraw::Type EventDraw::Pick(int r, const Weights& weights, int gold, int playerLv) {
  int sum = 0;
  for (int kind = static_cast<int>(Type::Monster); kind <= static_cast<int>(Type::Max); ++kind) {
    const auto type = static_cast<Type>(kind);
    sum += GetPercent(type, weights, gold, playerLv);
    if (r < sum) return type == Type::Max ? Type::None : type;
  }
  return Type::None;
}

EventDraw::Type EventDraw::Draw(const Weights& weights, int gold, int playerLv) {
  return Pick(engine::Random::Get().Range(0, 100), weights, gold, playerLv);
}
