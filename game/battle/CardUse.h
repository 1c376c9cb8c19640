#pragma once
#include <string>
#include <vector>

#include "Str.h"
#include "game/battle/CardStatus.h"
#include "game/data/Entity_SkillData.h"
#include "game/presentation/SoundManager.h"

class BattleSession;
struct MonsterInfo;

// What a card does when it is played: onto a monster it attacks, casts or uses the weapon's skill; onto
// the player it guards or heals. The rules act at once on the session's state and answer what happened,
// in the order the screen shows it. The card is used up whether it hits or misses; its slot is dealt anew.
class CardUse {
 public:
  using SE = SoundManager::SE;

  enum class Kind {
    Refused,     // not played: too few gauge points, no weapon skill, no living target
    Attack,      // a physical card on a monster
    Magic,       // a magical card on a monster
    Skill,       // a skill card's hits
    MagicBoost,  // a skill card whose weapon skill raises the magic
    SelfSkill,   // a skill aimed at the player itself: nothing happens
    Guard,       // a physical card on the player
    Heal,        // a magical card on the player
  };
  enum class Refusal { None, NotEnoughGauge, NoWeaponSkill, NoTarget, NotOnPlayer };

  // One hit on one monster.
  struct Hit {
    int monster = -1;  // list index
    int slot = 0;      // its screen slot
    bool miss = false;
    int damage = 0;
    bool died = false;
    SE sound = SE::Max;
    std::string message;           // the hit's message (or the miss message)
    std::string destroyedMessage;  // the monster died of it
    std::string extraLines;        // a skill's defence-down or turn-stop lines
  };

  struct Result {
    Kind kind = Kind::Refused;
    Refusal refusal = Refusal::None;
    int needed = 0;  // the gauge points a refused card needed
    int cardSlot = -1;
    CardStatus card;  // the card that was played
    const Entity_SkillData::Param* skill = nullptr;
    std::string startMessage;  // a skill's announcement
    std::vector<Hit> hits;
    std::string message;       // the guard, heal or boost message
    SE sound = SE::Max;        // the guard, heal, boost or cast sound
    int healed = 0;
    float guardPoint = 0;
    int boost = 0;
    CardStatus::Effect nextSpecial = CardStatus::Effect::Dummy;  // what the slot's new deal is
    bool specialNotice = false;  // the new card is the first special card dealt: show the notice
    bool allDead = false;        // every monster is dead now: the turn ends at once
  };

  explicit CardUse(BattleSession& session) : session_(&session) {}

  // Whether the card may be played: a special card always, any other while the gauge holds its level.
  bool IsCanAttackCard(const CardStatus& card) const;
  // Plays the card of a slot onto a monster (list index). Refused when the slot is empty, the monster is
  // not there or dead, the gauge is short, or a skill card's weapon has no skill.
  Result UseOnMonster(int slot, int monster);
  // Plays the card of a slot onto the player: a physical card guards, a magical card heals; skill cards
  // are refused.
  Result UseOnPlayer(int slot);

  // ---- the formulas on the current numbers -----------------------------------------------------------
  int GetDirectDamage(const CardStatus& card, const MonsterInfo& monster, int boost) const;
  int GetMagicDamage(const CardStatus& card, const MonsterInfo& monster) const;
  int GetSkillAttackDamage(const CardStatus& card, const Entity_SkillData::Param& skill,
                           const MonsterInfo& monster) const;
  float GetAvoidPercent(const CardStatus& card, const MonsterInfo& monster) const;
  bool IsAvoidMonster(const CardStatus& card, const MonsterInfo& monster) const;
  float GetGuardUpPoint(const CardStatus& card) const;
  int GetHealPoint(const CardStatus& card) const;
  // The statuses a heal card of that level cures, in message order (bleeding from level 1, paralysis
  // from 2, poison from 3, stone from 4, the curse at 5).
  static std::vector<Str> CuredStatuses(int cardLevel);
  // The equipped weapon's skill (the knuckle's without a weapon), or null.
  static const Entity_SkillData::Param* WeaponSkill();

  // ---- the live description while a card is dragged ---------------------------------------------------
  enum class Target { Neutral, Enemy, Player };
  // The text the message line shows: "name: what it would do". A skill card whose weapon has no skill
  // shows its own name and no skill text.
  std::string CardInfoMessage(const CardStatus& card, Target target, int monster) const;
  // A skill's description with its "[CP]", "[CPxA]" ... marks filled in.
  static std::string GetSkillDesc(const CardStatus& card, const Entity_SkillData::Param& skill);
  // A float the way the texts show it: at most one decimal, none when it is whole.
  static std::string ShortNumber(float value);

 private:
  float AttrPower(const MonsterInfo& monster) const;
  float Rate() const;
  void Begin(Result& result, int slot);
  void Finish(Result& result);
  void StartAttack(Result& result, int monster);
  void StartSkill(Result& result, int monster);
  void SkillHit(Result& result, const Entity_SkillData::Param& skill, int monster);
  BattleSession* session_;
};
