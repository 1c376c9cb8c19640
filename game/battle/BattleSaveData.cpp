/*
 * Turns a BattleState into key and value pairs and back. Write names the keys and hands them to a
 * sink, which is either the preference store (Save) or plain text (ToText); Read takes them from
 * the matching source for Load and ReadText. Reading does not stop at a bad value: the Reader
 * replaces or drops it and adds a line to Loaded::problems. Monsters are rebuilt from their table
 * record with the saved battle values laid over it, and only then is it decided whether the battle
 * can be resumed.
 */
#include "game/battle/BattleSaveData.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "engine/Log.h"
#include "game/battle/MonsterChoice.h"
#include "game/battle/TurnRules.h"
#include "game/core/Lib.h"
#include "game/core/SettingData.h"

namespace {

using EnemyType = DungeonLinks::EnemyType;
constexpr int kIntMax = std::numeric_limits<int>::max();
// Read refuses a kind above this one, so it has to name the last enumerator: a kind added after
// ScenarioBattle would be taken as unknown.
constexpr int kLastKind = static_cast<int>(EnemyType::ScenarioBattle);

// Reads the values of one save, noting every repair.
class Reader {
 public:
  // Both arguments are kept as references and have to outlive the Reader.
  Reader(const BattleSaveData::Source& source, std::vector<std::string>& problems)
      : source_(source), problems_(problems) {}

  // The saved number, or fallback when absent; unreadable gives fallback, outside lo..hi the nearest
  // bound, both noted.
  int Int(const std::string& key, int fallback, int lo = std::numeric_limits<int>::min(), int hi = kIntMax) {
    const std::optional<std::string> text = source_(key);
    // The fallback is returned as it is, without the check against lo..hi, so a caller can pass a
    // value outside the range, or has to pass one it can live with.
    if (!text) return fallback;
    const std::optional<int> value = Lib::TryStringToInt(*text);
    if (!value) {
      Note(key + ": \"" + *text + "\" is not a whole number; " + std::to_string(fallback) + " is used");
      return fallback;
    }
    if (*value < lo || *value > hi) {
      const int bounded = *value < lo ? lo : hi;
      Note(key + ": " + std::to_string(*value) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi) +
           "; " + std::to_string(bounded) + " is used");
      return bounded;
    }
    return *value;
  }

  bool Bool(const std::string& key, bool fallback) {
    const std::optional<std::string> text = source_(key);
    if (!text) return fallback;
    // Only these exact spellings count; "TRUE", for example, is noted and gives the fallback.
    if (*text == "True" || *text == "true" || *text == "1") return true;
    if (*text == "False" || *text == "false" || *text == "0") return false;
    Note(key + ": \"" + *text + "\" is not True or False; " + (fallback ? "True" : "False") + " is used");
    return fallback;
  }

  // A fraction in 0..1; anything else (unreadable, not finite) gives 0 or the nearest bound.
  float Fraction(const std::string& key) {
    const std::optional<std::string> text = source_(key);
    if (!text) return 0.0f;
    float value = 0.0f;
    const char* end = text->data() + text->size();
    const auto result = std::from_chars(text->data(), end, value, std::chars_format::general);
    // The whole text has to be used up, so "0.5x" is refused. The finite check is needed because
    // from_chars also reads "inf" and "nan" as floats; a NaN would pass both range comparisons
    // below.
    if (text->empty() || result.ec != std::errc{} || result.ptr != end || !std::isfinite(value)) {
      Note(key + ": \"" + *text + "\" is not a number; 0 is used");
      return 0.0f;
    }
    if (value < 0.0f || value > 1.0f) {
      const float bounded = value < 0.0f ? 0.0f : 1.0f;
      Note(key + ": " + *text + " is outside 0..1; " + (bounded == 0.0f ? "0" : "1") + " is used");
      return bounded;
    }
    return value;
  }

  // An absent key and a stored empty text give the same result, and neither is noted.
  std::string Text(const std::string& key) { return source_(key).value_or(""); }

  // Whole numbers of at least 0 joined by ","; other pieces are dropped, and so is a tail past max.
  std::vector<int> IdList(const std::string& key, int max) {
    std::vector<int> ids;
    const std::string text = Text(key);
    std::size_t start = 0;
    // An empty text is an empty list without a note. Otherwise start may equal the size, so that
    // the empty piece after a closing comma is looked at too. "3,x,12" gives 3 and 12 and one note
    // for "x".
    while (!text.empty() && start <= text.size()) {
      const std::size_t comma = text.find(',', start);
      const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      const std::optional<int> id = Lib::TryStringToInt(piece);
      if (!id || *id < 0) {
        Note(key + ": the piece \"" + piece + "\" is not an id; it is dropped");
      } else if (static_cast<int>(ids.size()) >= max) {
        Note(key + ": more than " + std::to_string(max) + " ids; the rest are dropped");
        break;
      } else {
        ids.push_back(*id);
      }
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    return ids;
  }

  void Note(std::string problem) { problems_.push_back(std::move(problem)); }

 private:
  const BattleSaveData::Source& source_;
  std::vector<std::string>& problems_;
};

// One monster entry: the table's record with the saved battle values put back, every value inside the
// range the battle keeps it in.
Entity_MonsterData::Param ReadMonster(Reader& in, int index, const Entity_MonsterData::Param& record, float evasionPt) {
  using Save = BattleSaveData;
  auto key = [index](const char* base) { return Save::MonsterKey(base, index); };
  // Starting from a copy of the table's record means that whatever the save does not hold keeps
  // its table value.
  Entity_MonsterData::Param m = record;
  // These four are saved because a battle can change them, as the weakening item does. The table's
  // value stands in when the key is absent or unreadable.
  m.MonsterAtk = in.Int(key(Save::KeyMonsterAtk), record.MonsterAtk, 0);
  m.MonsterDef = in.Int(key(Save::KeyMonsterDef), record.MonsterDef, 0);
  m.MonsterMag = in.Int(key(Save::KeyMonsterMag), record.MonsterMag, 0);
  m.MonsterAgi = in.Int(key(Save::KeyMonsterAgi), record.MonsterAgi, 0);

  // A turn length of 0 would let the monster act for ever; one out of range is worked out again.
  const int turnMax = in.Int(key(Save::KeyTurnCountMax), 0);
  if (turnMax < TurnRules::MinTurnMax || turnMax > TurnRules::MaxTurnMax) {
    // The rule works from the agility just read, which may be a weakened one, so MonsterAgi has to
    // be read before this. An absent key reads as 0 and is normally worked out here as well.
    m.TurnCountMax = TurnRules::ClampTurnMax(TurnRules::TurnCountMax(evasionPt, m.MonsterAgi));
    in.Note(key(Save::KeyTurnCountMax) + ": " + std::to_string(turnMax) + " is no turn length; " +
            std::to_string(m.TurnCountMax) + " from the agility rule is used");
  } else {
    m.TurnCountMax = turnMax;
  }
  // The upper bound keeps TurnCountMax plus TurnPlus within MaxTurnMax, so TurnCountMax has to be
  // settled first. The next line asks m for MaxTurn() and therefore comes after both.
  m.TurnPlus = in.Int(key(Save::KeyTurnPlus), 0, 0, TurnRules::MaxTurnMax - m.TurnCountMax);
  m.TurnCount = in.Int(key(Save::KeyTurnCount), 0, 0, m.MaxTurn());

  const int savedMax = in.Int(key(Save::KeyMonsterMaxHp), 0);
  if (savedMax < 1) {
    // At least 1 even if the table has less, so the hit points below are always bounded by a
    // usable maximum.
    m.HpMax = std::max(1, record.MonsterHp);
    in.Note(key(Save::KeyMonsterMaxHp) + ": " + std::to_string(savedMax) + " is no maximum; the table's " +
            std::to_string(m.HpMax) + " is used");
  } else {
    m.HpMax = savedMax;
  }
  // Bounded by the maximum settled above: 120 saved with a maximum of 100 gives 100. An absent
  // value gives 0, not full hit points.
  m.MonsterHp = in.Int(key(Save::KeyMonsterHp), 0, 0, m.HpMax);
  m.DropItemRandomPercent = in.Int(key(Save::KeyDropItemRandomPercent), 0, 0, Save::MaxDropRoll);
  m.DownDefPercent = in.Fraction(key(Save::KeyDownDefPercent));
  return m;
}

}  // namespace

// Builds the key of one monster's value from the base, a dot and the index padded to two digits:
// index 3 gives the base followed by ".03". Write and Read both go through here, so changing the
// form makes existing monster entries unreadable.
std::string BattleSaveData::MonsterKey(std::string_view base, int index) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", index);
  std::string key(base);
  key += '.';
  key += digits;
  return key;
}

// The one place that decides what is saved, for the store and the text alike. A value added here
// comes back only if Read takes it in as well, under the same key and with a range that admits
// what is written.
void BattleSaveData::Write(const BattleState& state, const Sink& sink) {
  using V = PrefsStore::Value;
  auto i32 = [](int value) { return V{static_cast<std::int32_t>(value)}; };
  sink(KeyBattleFlag, i32(state.IsInBattle ? 1 : 0));
  // This key and the next are written as a fixed 0, and Read does not ask for them.
  sink(KeySkillDisableTurn, i32(0));
  sink(KeySkillOldType, i32(0));
  sink(KeyEnemyType, i32(static_cast<int>(state.enemyType)));
  // -1 stands for no such monster, and Read accepts it without a note.
  sink(KeyLastEnemyIndex, i32(state.LastDeadMonster() != nullptr ? state.lastDeadMonsterIndex : -1));
  sink(KeyGetGold, i32(state.getGold));
  sink(KeyGetExp, i32(state.getExp));
  sink(KeyIndexTournamentEnemy, i32(state.indexTournamentEnemy));
  sink(KeyIsTournamentRewardGet, V{state.isTournamentRewardGet});
  sink(KeyListDestroyedMonsterId, V{Lib::GetStringByIntList(state.listDestroyedMonsterId)});
  sink(KeyLabelStart, V{state.labelStart});
  sink(KeyLabelEnd, V{state.labelEnd});
  sink(KeyCountUsePhysicalCardLv, i32(state.countUsePhysicalCardLv));
  sink(KeyCountUseMagicCardLv, i32(state.countUseMagicCardLv));
  sink(KeyCountUseSkillCardLv, i32(state.countUseSkillCardLv));
  sink(KeySpecialCardDescShow, V{state.isSpecialCardShow});
  sink(KeyIsInScenarioBattle, V{state.IsInScenarioBattle});
  // Two flags become one: due only when the bad status is neither skipped nor already done. Read
  // turns "not due" into isFirstBadStatusSkip, so a battle saved after it was done comes back with
  // the skip set rather than the done flag.
  sink(KeyBadStatusDue, V{!state.isFirstBadStatusSkip && !state.isBadStatusDone});
  sink(KeyPendingDrop, V{TreasureRules::DropText(state.pendingDrop)});
  // The count also limits what Read looks at. After a battle of three, a battle of one rewrites
  // only entry 00; entries 01 and 02 are not removed here, but the count of 1 keeps them from
  // being read.
  const int count = std::min(state.GetMonsterCount(), BattleState::MaxMonsters);
  sink(KeyMonsterCount, i32(count));
  for (int i = 0; i < count; ++i) {
    const auto& m = state.listMonsterInfo[static_cast<std::size_t>(i)].data;
    sink(MonsterKey(KeyMonsterId, i), i32(m.MonsterID));
    sink(MonsterKey(KeyTurnCount, i), i32(m.TurnCount));
    sink(MonsterKey(KeyTurnPlus, i), i32(m.TurnPlus));
    sink(MonsterKey(KeyTurnCountMax, i), i32(m.TurnCountMax));
    sink(MonsterKey(KeyMonsterHp, i), i32(m.MonsterHp));
    sink(MonsterKey(KeyMonsterMaxHp, i), i32(m.HpMax));
    sink(MonsterKey(KeyDropItemRandomPercent, i), i32(m.DropItemRandomPercent));
    sink(MonsterKey(KeyMonsterAtk, i), i32(m.MonsterAtk));
    sink(MonsterKey(KeyMonsterDef, i), i32(m.MonsterDef));
    sink(MonsterKey(KeyMonsterMag, i), i32(m.MonsterMag));
    sink(MonsterKey(KeyMonsterAgi, i), i32(m.MonsterAgi));
    sink(MonsterKey(KeyDownDefPercent, i), V{m.DownDefPercent});
  }
}

BattleSaveData::Loaded BattleSaveData::Read(const Source& source, const Lookup& lookup, float evasionPt) {
  Loaded loaded;
  Reader in(source, loaded.problems);
  BattleState& state = loaded.state;

  // Only 1 can resume a battle. Any other non-zero number, such as 5, still sets flagWasSet, so a
  // caller can tell a refused save from one with no battle.
  const int flag = in.Int(KeyBattleFlag, 0);
  if (flag != 0 && flag != 1) in.Note(std::string("the battle flag: ") + std::to_string(flag) + " is neither 0 nor 1; no battle is resumed");
  loaded.flagWasSet = flag != 0;

  // Read without bounds on purpose of the check below: clamping would turn an unknown kind into
  // the nearest known one. The state then holds Normal, but knownKind stays false and stops the
  // resume.
  const int kind = in.Int(KeyEnemyType, 0);
  const bool knownKind = kind >= 0 && kind <= kLastKind;
  if (!knownKind) in.Note(std::string(KeyEnemyType) + ": " + std::to_string(kind) + " is no battle kind");
  state.enemyType = knownKind ? static_cast<EnemyType>(kind) : EnemyType::Normal;

  state.getGold = in.Int(KeyGetGold, 0, 0);
  state.getExp = in.Int(KeyGetExp, 0, 0);
  state.indexTournamentEnemy = in.Int(KeyIndexTournamentEnemy, 0, 0, MaxTournamentIndex);
  state.isTournamentRewardGet = in.Bool(KeyIsTournamentRewardGet, false);
  state.listDestroyedMonsterId = in.IdList(KeyListDestroyedMonsterId, MaxDestroyedIds);
  state.labelStart = in.Text(KeyLabelStart);
  state.labelEnd = in.Text(KeyLabelEnd);
  state.countUsePhysicalCardLv = in.Int(KeyCountUsePhysicalCardLv, 0, 0, MaxCountUseCardLv);
  state.countUseMagicCardLv = in.Int(KeyCountUseMagicCardLv, 0, 0, MaxCountUseCardLv);
  state.countUseSkillCardLv = in.Int(KeyCountUseSkillCardLv, 0, 0, MaxCountUseCardLv);
  state.isSpecialCardShow = in.Bool(KeySpecialCardDescShow, false);
  // A scenario's battle is always a scenario battle, whatever the flag says.
  state.IsInScenarioBattle = in.Bool(KeyIsInScenarioBattle, false) || state.enemyType == EnemyType::ScenarioBattle;
  state.isFirstBadStatusSkip = !in.Bool(KeyBadStatusDue, false);

  // The entries in their order; one whose id has no record is dropped, and the index of the monster
  // destroyed last follows its entry into the rebuilt list.
  const int count = in.Int(KeyMonsterCount, 0, 0, BattleState::MaxMonsters);
  // Maps saved positions to rebuilt ones, with -1 for a dropped entry. If entry 1 of three is
  // dropped, 0 stays 0 and 2 becomes 1, so a saved last index of 2 ends as 1.
  std::vector<int> rebuiltIndex(static_cast<std::size_t>(count), -1);
  for (int i = 0; i < count; ++i) {
    const std::string idKey = MonsterKey(KeyMonsterId, i);
    const int id = in.Int(idKey, -1);
    // With an empty lookup no record is found, and every entry is dropped.
    const Entity_MonsterData::Param* record = lookup ? lookup(id) : nullptr;
    if (record == nullptr || record->MonsterID != id) {
      in.Note(idKey + ": no monster " + std::to_string(id) + "; the entry is dropped");
      continue;
    }
    MonsterInfo info;
    info.data = ReadMonster(in, i, *record, evasionPt);
    // The slot is not saved; it is the position in the rebuilt list, taken before the push, so a
    // dropped entry leaves no gap.
    info.slot = state.GetMonsterCount();
    rebuiltIndex[static_cast<std::size_t>(i)] = info.slot;
    state.listMonsterInfo.push_back(std::move(info));
  }
  const int last = in.Int(KeyLastEnemyIndex, -1);
  if (last >= 0 && last < count && rebuiltIndex[static_cast<std::size_t>(last)] >= 0) {
    state.lastDeadMonsterIndex = rebuiltIndex[static_cast<std::size_t>(last)];
  } else if (last != -1) {
    in.Note(std::string(KeyLastEnemyIndex) + ": " + std::to_string(last) + " names no monster of the battle; none is used");
  }

  // Decided only after the entries are read, because a save whose monsters were all dropped has
  // nothing to resume. The check of the pending find below relies on this result.
  loaded.isInBattle = flag == 1 && knownKind && !state.listMonsterInfo.empty();
  if (flag == 1 && !loaded.isInBattle) {
    in.Note(knownKind ? "the saved battle has no monster left; it is not resumed"
                      : "the saved battle is of no known kind; it is not resumed");
  }
  state.IsInBattle = loaded.isInBattle;

  // A find waits only after a win; a battle still running cannot have one (a damaged or edited save).
  std::string dropProblem;
  const TreasureRules::DropFind drop = TreasureRules::ParseDrop(in.Text(KeyPendingDrop), &dropProblem);
  if (!dropProblem.empty()) {
    // The find's monster has to exist in the table too. Each refusal leaves pendingDrop at its
    // default and is noted.
    in.Note(std::string(KeyPendingDrop) + ": " + dropProblem + "; the find is dropped");
  } else if (!drop.IsNone() && (lookup ? lookup(drop.monsterId) : nullptr) == nullptr) {
    in.Note(std::string(KeyPendingDrop) + ": no monster " + std::to_string(drop.monsterId) + "; the find is dropped");
  } else if (!drop.IsNone() && loaded.isInBattle) {
    in.Note(std::string(KeyPendingDrop) + ": a find while a battle runs; the find is dropped");
  } else {
    state.pendingDrop = drop;
  }
  return loaded;
}

// Writes one "key=value" line for each pair, in the order of Write and with the bare keys, without
// the SettingData::GetKey step that Save applies.
std::string BattleSaveData::ToText(const BattleState& state) {
  std::string text;
  Write(state, [&text](std::string_view key, const PrefsStore::Value& value) {
    text += key;
    text += '=';
    text += PrefsStore::TextForm(value);
    text += '\n';
  });
  return text;
}

// Takes the form ToText writes. A line is split at its first "=", so a value may contain more of
// them; a line without one is skipped, and of a repeated key the last value counts. The final line
// needs no line break.
BattleSaveData::Loaded BattleSaveData::ReadText(std::string_view text, const Lookup& lookup, float evasionPt) {
  std::map<std::string, std::string, std::less<>> values;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    values[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
  }
  return Read(
      [&values](std::string_view key) -> std::optional<std::string> {
        const auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return found->second;
      },
      lookup, evasionPt);
}

void BattleSaveData::Save(const BattleState& state) {
  Write(state, [](std::string_view key, const PrefsStore::Value& value) {
    // Load builds its keys through the same call; the two have to agree or nothing saved is found
    // again.
    const std::string full = SettingData::GetKey(key);
    std::visit(
        [&full](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::string>) {
            PrefsStore::SetString(full, v);
          } else if constexpr (std::is_same_v<T, bool>) {
            PrefsStore::SetBool(full, v);
          } else if constexpr (std::is_same_v<T, float>) {
            PrefsStore::SetFloat(full, v);
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            PrefsStore::SetLong(full, v);
          } else {
            // The branches above match exact types, so whatever is left, the 32-bit numbers, lands
            // here. A new type in PrefsStore::Value would need a branch of its own.
            PrefsStore::SetInt(full, v);
          }
        },
        value);
  });
}

BattleSaveData::Loaded BattleSaveData::Load(float evasionPt) {
  // Every value is fetched as text whatever its stored type, so the store and the text form go
  // through the same parsing and repairs.
  Loaded loaded = Read([](std::string_view key) { return PrefsStore::GetString(SettingData::GetKey(key)); },
                       MonsterChoice::TableLookup, evasionPt);
  // Problems are only logged; the repaired state is still returned.
  for (const std::string& problem : loaded.problems) engine::Log::Error("BattleEvent.Load: " + problem);
  return loaded;
}

// Changes the flag alone and leaves the other saved battle values as they are.
void BattleSaveData::SaveBattleFlag(bool isInBattle) {
  PrefsStore::SetInt(SettingData::GetKey(KeyBattleFlag), isInBattle ? 1 : 0);
}

void BattleSaveData::SavePendingDrop(const TreasureRules::DropFind& find) {
  // Stored in the same text form as in Write, which is what ParseDrop reads back.
  PrefsStore::SetString(SettingData::GetKey(KeyPendingDrop), TreasureRules::DropText(find));
}

// An absent or unreadable flag gives false, and so does any number but 1. True does not promise
// that Load resumes the battle: Read also wants a known kind and at least one monster with a
// record.
bool BattleSaveData::LoadBattleFlag() {
  // Read as Read reads it: from the text, whatever type a damaged file gave the value.
  const std::optional<std::string> text = PrefsStore::GetString(SettingData::GetKey(KeyBattleFlag));
  return text && Lib::TryStringToInt(*text) == 1;
}
