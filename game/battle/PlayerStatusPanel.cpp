/*
 * Fills the status panel's nodes from the player, the equipment and the derived battle numbers,
 * and handles its tabs, parameter cursor, raise button and status chips. Bind finds the nodes,
 * attaches the click handlers and remembers the untinted colours once; Refresh then rewrites the
 * texts, pictures and visibility as often as needed. Refresh derives nothing itself, so CalcStatus
 * must have run before it, as it does in Start, in Update after a gap and in UpdateStatus. A raise
 * goes through PlayerStatus, while the cursor and the pulsing highlight are the panel's own state.
 */
#include "game/battle/PlayerStatusPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PictureInfo.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/battle/PlayerStatus.h"
#include "game/core/Const.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/core/TextFormat.h"
#include "game/data/CharacterSkill.h"
#include "game/equipment/EquipManager.h"
#include "game/presentation/SoundManager.h"

namespace {

using Param = PlayerStatus::PlayerParam;

// The plain colour of a parameter value; RefreshParams puts it back when INT is no longer boosted.
constexpr engine::Color kWhite{1, 1, 0.98f, 1};
constexpr const char* kParamTexts[6] = {"Param0", "Param1", "Param2", "Param3", "Param4", "Param5"};
// The space between neighbouring chips; LayoutChips uses half of it between lines.
constexpr float kChipGap = 10;

// A picture only when the art exists: the panel keeps its plain shape until then.
bool SetSpriteIfPresent(engine::Node* node, const std::string& path) {
  // On false the node is left untouched and the caller picks the substitute: the moon is hidden,
  // the face gives way to an initial and the element becomes a plain colour.
  if (node == nullptr || !node->image) return false;
  if (!engine::Resources::IsSafePath(path) || !engine::PictureInfo::Exists(path)) return false;
  node->image->sprite = path;
  // The colour goes back to white so that a substitute colour set earlier does not tint the
  // picture.
  node->image->color = {1, 1, 1, 1};
  return true;
}

// The element pictures of the weapon attributes (0 none to 5 dragon), and a colour while there is none.
const char* AttributeSprite(int attribute) {
  // The order must match the colours in AttributeColor, since both are indexed by the same
  // attribute. A number outside 0 to 5 falls back to the first entry.
  static const char* names[] = {"NoneSymbol", "Lightsymbol", "DarkSymbol", "Flamesymbol", "IceSymbol", "DragonSymbol"};
  return attribute >= 0 && attribute <= 5 ? names[attribute] : names[0];
}
engine::Color AttributeColor(int attribute) {
  static const engine::Color colors[] = {{0.5f, 0.5f, 0.5f, 1}, {0.96f, 0.89f, 0.48f, 1}, {0.48f, 0.31f, 0.69f, 1},
                                         {0.88f, 0.33f, 0.23f, 1}, {0.44f, 0.78f, 0.94f, 1}, {0.37f, 0.69f, 0.44f, 1}};
  return attribute >= 0 && attribute <= 5 ? colors[attribute] : colors[0];
}

// Multiplies channel by channel, so a tint keeps the shade beneath it: grey 0.5, 0.5, 0.5 under
// red 1, 0, 0 becomes 0.5, 0, 0.
engine::Color Times(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Pads to two places, 7 to "07" and 12 to "12". It is meant for values from 0 up, which Refresh
// ensures by holding the elapsed seconds at 0 or more.
std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// The first character of a UTF-8 text.
std::string FirstLetter(const std::string& text) {
  if (text.empty()) return "";
  const auto lead = static_cast<unsigned char>(text[0]);
  // The lead byte tells how many bytes the character takes: 0x41 is one byte and 0xE3 starts
  // three. Cutting in the middle would leave invalid UTF-8; the min below keeps the count within a
  // text that ends early.
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return text.substr(0, std::min(length, text.size()));
}

}  // namespace

// Looks the panel up in the current scene on each call instead of caching it, so a scene change
// leaves no stale pointer here. Callers must expect null.
PlayerStatusPanel* PlayerStatusPanel::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<PlayerStatusPanel>(kNodeName) : nullptr;
}

// Resolves a path in two steps: the part before the first slash is searched from the panel's own
// node, and the rest is followed from what was found. "Face/Initial" finds Face and then Initial
// under it. Without a slash, substr takes the whole text and the first result is the answer.
engine::Node* PlayerStatusPanel::Find(const char* path) const {
  const std::string_view text(path);
  const auto slash = text.find('/');
  engine::Node* first = GetNode().Find(text.substr(0, slash));
  if (first == nullptr || slash == std::string_view::npos) return first;
  return first->FindPath(text.substr(slash + 1));
}

// A missing node or one without a label is passed over silently, so a misspelt path shows up only
// as a text that does not change.
void PlayerStatusPanel::SetText(const char* path, const std::string& text) const {
  if (engine::Node* node = Find(path); node != nullptr && node->label) node->label->text = text;
}

void PlayerStatusPanel::SetShown(const char* path, bool shown) const {
  if (engine::Node* node = Find(path)) node->SetActive(shown);
}

// Start and Refresh both call this, so whichever runs first does the work. The flag keeps later
// calls from remembering colours that are already tinted and from moving the page and cursor back
// to the start.
void PlayerStatusPanel::Bind() {
  if (bound_) return;
  bound_ = true;
  // A missing button is logged and skipped, so the remaining handlers are still attached. The
  // handlers capture this panel's raw pointer and must not run after it is gone.
  auto onClick = [this](const char* name, std::function<void()> action) {
    engine::Node* node = Find(name);
    if (node == nullptr || !node->button) {
      engine::Log::Error(std::string("PlayerStatusPanel: no button ") + name);
      return;
    }
    node->button->onClick = std::move(action);
  };
  for (int i = 0; i < PlayerStatus::ParamCount; ++i) {
    // The slot number is the PlayerParam value, so cell, cursor and parameter share one index. The
    // slots must be filled before MoveCursorParam is called below.
    params_[static_cast<std::size_t>(i)] = Find(kParamTexts[i]);
    onClick(kParamTexts[i], [this, i] { OnClickStatusArea(i); });
  }
  highlight_ = Find("Highlight");
  onClick("ButtonNext", [this] { OnClickLButton(); });
  onClick("ButtonRaise", [this] { OnClickRButton(); });
  onClick("TabStatus", [this] {
    SoundManager::PlayButtonSE();
    ShowPage(false);
  });
  onClick("TabGrowth", [this] {
    SoundManager::PlayButtonSE();
    ShowPage(true);
  });
  using Help = BadStatusHelpController::Type;
  // The help is bound before the chip handlers are attached, since those handlers call it.
  help_.Bind(Find("StatusHelp"), Find("Chips"));
  for (const Help type : {Help::Bleed, Help::Poison, Help::Paralysis, Help::Stone, Help::Curse}) {
    onClick(BadStatusHelpController::ChipName(type), [this, type] { OnClickStatusChip(type); });
  }
  onClick("StatusHelp", [this] { help_.HideHelp(); });
  // The window and HP text colours are taken before RefreshDying can change them; they are what
  // the panel returns to when the player recovers.
  if (engine::Node* window = Find("Window"); window != nullptr && window->image) windowColor_ = window->image->color;
  if (engine::Node* hp = Find("TextHp"); hp != nullptr && hp->label) hpTextColor_ = hp->label->color;
  // The level captions depend on nothing that changes, so they are written once here and not in
  // Refresh.
  for (int level = 1; level <= 3; ++level) {
    const std::string name = "LabelCardLv" + std::to_string(level);
    SetText(name.c_str(), StringData::Format(Str::PS_FMT_CARD_LEVEL, level));
  }
  ShowPage(false);
  MoveCursorParam(0);  // the cursor starts on VIT
}

// CalcStatus comes before Refresh because Refresh only reads the derived numbers, which are all 0
// in a new PlayerStatus.
void PlayerStatusPanel::Start() {
  Bind();
  PlayerStatus::GetInstance().CalcStatus();
  Refresh();
}

// Exactly one page is chosen at a time, and isGrowthPage_ also tells Update whether to animate the
// cursor.
void PlayerStatusPanel::ShowPage(bool isGrowth) {
  isGrowthPage_ = isGrowth;
  SetShown("PageStatus", !isGrowth);
  SetShown("PageGrowth", isGrowth);
  // The chosen page's tab in the plate's own colours, the other one dimmed.
  const engine::Color on{1, 1, 1, 1}, off{0.55f, 0.6f, 0.72f, 1};
  if (engine::Node* tab = Find("TabStatus"); tab != nullptr && tab->image) tab->image->color = isGrowth ? off : on;
  if (engine::Node* tab = Find("TabGrowth"); tab != nullptr && tab->image) tab->image->color = isGrowth ? on : off;
  // The raise button belongs to the growth page, so its state is worked out again as that page
  // opens.
  if (isGrowth) UpdateEnableButton();
}

// ---- cursor and growth ------------------------------------------------------------------------------

void PlayerStatusPanel::OnClickLButton() {
  SoundManager::PlayButtonSE();
  // Steps to the next parameter and wraps from the last to the first: (5 + 1) % 6 is 0.
  MoveCursorParam((cursorIndex + 1) % PlayerStatus::ParamCount);
}

void PlayerStatusPanel::OnClickStatusArea(int index) {
  SoundManager::PlayButtonSE();
  MoveCursorParam(index);
}

void PlayerStatusPanel::OnClickRButton() {
  PlayerStatus& status = PlayerStatus::GetInstance();
  // Checked before the sound, so a refused press is silent. RaiseParam tests the same rule again
  // before it spends anything.
  if (!status.CanRaiseParam(cursorIndex)) return;
  SoundManager::PlayButtonSE();
  status.RaiseParam(cursorIndex);  // refreshes this panel through UpdateStatus
}

// Moves the cursor and restarts its pulse. An invalid index is logged and the old cursor kept,
// because the index is used directly on params_ here and in Update.
void PlayerStatusPanel::MoveCursorParam(int index) {
  if (!PlayerStatus::IsParam(index)) {
    engine::Log::Error("MoveCursorParam: invalid index = " + std::to_string(index));
    return;
  }
  const engine::Color label = PlayerStatus::GetInstance().colorDefaultStatusLabel;
  // Every label gets the default colour again, alpha included; otherwise the label just left would
  // stay at whatever faded alpha Update last gave it.
  for (engine::Node* cell : params_) {
    if (engine::Node* name = cell != nullptr ? cell->FindChild("Label") : nullptr; name != nullptr && name->label) {
      name->label->color = label;
    }
  }
  cursorIndex = index;
  engine::Node* chosen = params_[static_cast<std::size_t>(index)];
  if (highlight_ != nullptr && chosen != nullptr) {
    // The highlight starts 6 units before the cell on both axes: a cell at 100, 40 puts it at 94,
    // 34.
    highlight_->rect.position = {chosen->rect.position.x - 6, chosen->rect.position.y - 6};
    if (highlight_->image) highlight_->image->color = {0, 0, 0, 1};
  }
  // Tick 0 is the brightest point of the pulse, so a newly chosen parameter starts fully lit.
  // Until Update next runs on the growth page the highlight stays black.
  animationTick = 0;
  // The button follows the cursor at once: a parameter at its cap must not take the growth points.
  UpdateEnableButton();
}

void PlayerStatusPanel::OnClickStatusChip(BadStatusHelpController::Type type) {
  // A second click on the chip whose help is open closes it; a click on another chip switches the
  // help to that type.
  if (help_.Shown() == type) {
    help_.HideHelp();
  } else {
    help_.ShowHelp(type);
  }
}

void PlayerStatusPanel::UpdateEnableButton() {
  // The answer depends on the cursor, the parameter and the growth points, so this runs after a
  // cursor move, on opening the growth page and in each Refresh.
  Lib::SetButtonEnable(Find("ButtonRaise"), PlayerStatus::GetInstance().CanRaiseParam(cursorIndex));
}

void PlayerStatusPanel::Update(float deltaSeconds) {
  // Shown again after being hidden: what changed meanwhile without a refresh shows now.
  if (engine::Scene* scene = GetScene()) {
    // Consecutive updates see frame numbers one apart. A last frame of 100 and a current one of
    // 140 mean the panel missed the frames between, so the numbers are derived and drawn again;
    // 101 would mean nothing was missed.
    if (scene->FrameCount() != lastFrame_ + 1) {
      PlayerStatus::GetInstance().CalcStatus();
      Refresh();
    }
    // Stored on each update, not just after a gap, or the next frame would look like a gap too.
    lastFrame_ = scene->FrameCount();
  }
  // The pulse is visible only on the growth page, so the tick stands still while the other page is
  // open.
  if (!isGrowthPage_) return;
  // Runs between 1 and 0: tick 0 gives 1, half of pi gives 0 and pi gives 1 again, so one pulse
  // lasts pi ticks. The highlight goes from yellow to black and back with it.
  const float a = 1.0f - std::fabs(std::sin(animationTick));
  if (highlight_ != nullptr && highlight_->image) highlight_->image->color = {a, a, 0, 1};
  engine::Node* chosen = params_[static_cast<std::size_t>(cursorIndex)];
  if (engine::Node* name = chosen != nullptr ? chosen->FindChild("Label") : nullptr; name != nullptr && name->label) {
    // The label's alpha moves only between 0.5 and 1, so the name stays readable at the darkest
    // point of the pulse.
    name->label->color.a = a * 0.5f + 0.5f;
  }
  // The tick follows elapsed time and not the number of frames, so the pulse keeps its speed at
  // any frame rate; animationSpeedRate scales it.
  animationTick += deltaSeconds * PlayerStatus::GetInstance().animationSpeedRate;
}

// ---- what the panel shows ---------------------------------------------------------------------------

void PlayerStatusPanel::Refresh() {
  // Makes sure the nodes are found even when a refresh arrives before Start; later calls return at
  // once.
  Bind();
  const PlayerData& player = PlayerData::GetInstance();
  const PlayerStatus& status = PlayerStatus::GetInstance();

  // Clock: the moon of the day and the time (hidden in a dungeon, where time does not pass by the clock).
  const int second = std::max(0, player.elapsedSecond);
  // Division and remainder run from left to right: whole days first, then the day within the
  // month, counted from 0. The text adds 1 while the picture name does not, so index 3 shows day 4
  // with Moon03.
  const int dayIndex = second / PlayerData::SECOND_OF_DAY % PlayerData::DaysOfMonth;
  // The remainder of the day divided by an hour gives the hour, and the remainder of the hour
  // divided by a minute gives the minutes; leftover seconds are dropped.
  const std::string time = TwoDigits(second % PlayerData::SECOND_OF_DAY / PlayerData::SECOND_OF_HOUR) + ":" +
                           TwoDigits(second % PlayerData::SECOND_OF_HOUR / PlayerData::SECOND_OF_MINUTE);
  SetText("TextDay", player.IsInDungeon() ? StringData::Format(Str::PS_FMT_DAY, dayIndex + 1)
                                          : StringData::Format(Str::PS_FMT_DAY_TIME, dayIndex + 1, time));
  // The moon picture leads the line when the art is there; without it the day starts the line.
  const bool moon = SetSpriteIfPresent(Find("ImageMoon"), "Images/Moon/Moon" + TwoDigits(dayIndex));
  SetShown("ImageMoon", moon);
  // The text moves right to make room for the moon picture. Both positions are set each time, so
  // the line also moves back when the picture is absent.
  if (engine::Node* day = Find("TextDay")) day->rect.position.x = moon ? 76.0f : 20.0f;

  const int maxHp = player.PlayerMaxHp();
  SetText("TextHp", StringData::Format(Str::PS_FMT_PAIR, player.playerHp, maxHp));
  if (engine::Node* gauge = Find("HpGauge"); gauge != nullptr && gauge->image) {
    // HP 45 of 60 fills 0.75 of the gauge. A maximum of 0 gives an empty gauge instead of a
    // division by zero, and HP above the maximum still shows as full.
    gauge->image->fillAmount = maxHp > 0 ? std::clamp(static_cast<float>(player.playerHp) / maxHp, 0.0f, 1.0f) : 0.0f;
  }
  SetText("TextCoin", StringData::Format(Str::PS_FMT_COIN, player.coinCount));
  SetText("TextStone", StringData::Format(Str::PS_FMT_STONE, player.stoneCount));

  // Without a current character the panel falls back to the player's own name and leaves the
  // second name and growth type blank.
  const auto* character = player.GetCurrentCharacter();
  SetText("TextName", character != nullptr ? character->Name() : player.playerName);
  SetText("TextSecondName",
          character != nullptr ? StringData::Format(Str::PS_FMT_PAIR, character->SecondName(), player.PlayerJob()) : "");
  // The character is tested first, so its picture path is read only when there is one. The initial
  // stands in whenever no face picture could be set.
  const bool face = character != nullptr && SetSpriteIfPresent(Find("Face"), character->ImagePathFace());
  SetShown("Face/Initial", !face);
  SetText("Face/Initial", FirstLetter(character != nullptr ? character->Name() : player.playerName));
  SetText("TextGrowType", character != nullptr ? status.GrowthTypeLabel(character->GrowType) : "");
  SetText("TextLv", std::to_string(player.playerLv));
  // Shows what is still needed for the next level, held at 0 once the experience has passed that
  // mark.
  SetText("TextExp", std::to_string(std::max(player.GetNextExperienceByLevelUp() - player.playerExp, 0)));
  SetText("TextGp", std::to_string(player.playerGp));

  RefreshParams();
  RefreshDerived();
  RefreshCards();
  RefreshChips();
  help_.Refresh();
  // The growth points or parameters may have changed since the last refresh, and the button must
  // agree with the numbers just written.
  UpdateEnableButton();
  RefreshDying();
}

void PlayerStatusPanel::RefreshParams() {
  const PlayerData& player = PlayerData::GetInstance();
  const PlayerStatus& status = PlayerStatus::GetInstance();
  for (int i = 0; i < PlayerStatus::ParamCount; ++i) {
    engine::Node* cell = params_[static_cast<std::size_t>(i)];
    if (cell == nullptr) continue;
    const bool isInt = static_cast<Param>(i) == Param::INT;
    // INT shows the magic boost of the battle, in its own colour while it lifts the value.
    const int value = isInt ? status.PlayerInt() : status.GetParam(i);
    if (engine::Node* text = cell->FindChild("Text"); text != nullptr && text->label) {
      text->label->text = std::to_string(value);
      // Compares the boosted INT with the plain one instead of testing the boost itself, so a
      // boost below one point, which is cut to 0, leaves the text in its normal colour.
      text->label->color = isInt && status.PlayerInt() > player.PlayerInt() ? status.colorBoostParam : kWhite;
    }
    if (engine::Node* cost = cell->FindChild("Cost"); cost != nullptr && cost->label) {
      // GetPlusParam only adds brackets, so a cost of 3 reads "(3)".
      cost->label->text = PlayerStatus::GetPlusParam(status.GetGrowPointParam(i));
    }
  }
  const float allowed = player.GetAllowableWeight();
  SetText("CellWeight/Text",
          StringData::Format(Str::PS_FMT_PAIR, TextFormat::Fixed(EquipManager::GetInstance().GetTotalEquipWeight(), 1),
                             TextFormat::Fixed(allowed, 0)));
  // The growth page's own summary of what the parameters give.
  SetText("TextPreview", StringData::Get(Str::SHORT_TEXT_PHYSICAL_ATK) + " " +
                             PlayerStatus::GetParamString(status.physicalAtk) + "   " +
                             StringData::Get(Str::SHORT_TEXT_PHYSICAL_DEF) + " " +
                             PlayerStatus::GetParamString(status.physicalDef) + "   " +
                             StringData::Get(Str::SHORT_TEXT_MAGIC_ATK) + " " +
                             PlayerStatus::GetParamString(status.magicalAtk) + "   " +
                             StringData::Get(Str::SHORT_TEXT_MAGIC_DEF) + " " +
                             PlayerStatus::GetParamString(status.magicalDef) + "\n" +
                             StringData::Get(Str::SHORT_TEXT_EVASION_RATE) + " " +
                             PlayerStatus::GetParamStringPercent(status.evasionPt) + "   " +
                             StringData::Get(Str::PS_LBL_HP) + " " + std::to_string(player.PlayerMaxHp()));
}

void PlayerStatusPanel::RefreshDerived() {
  const PlayerStatus& status = PlayerStatus::GetInstance();
  const EquipManager& equip = EquipManager::GetInstance();
  struct Cell {
    const char* name;
    float value;
    int equipTotal;
    bool up, down;
  };
  // The magical attack before any factor: equipment plus INT with the battle boost. Its arrows
  // compare the result with this sum, where the other three cells compare their factor with 1. A
  // base of 1200 held to 999 would look like a drop, which the 999 test in the table keeps from
  // showing an arrow.
  const float magicalBase = static_cast<float>(equip.GetTotalMagicalAtk(false) + status.PlayerInt());
  const Cell cells[] = {
      {"CellPhysicalAtk", status.physicalAtk, equip.GetTotalPhysicalAtk(false), status.physicalAtkUpPercentAll > 1,
       status.physicalAtkUpPercentAll < 1},
      {"CellPhysicalDef", status.physicalDef, equip.GetTotalPhysicalDef(false), status.physicalDefUpPercentAll > 1,
       status.physicalDefUpPercentAll < 1},
      {"CellMagicalAtk", status.magicalAtk, equip.GetTotalMagicalAtk(false), status.magicalAtk > magicalBase,
       status.magicalAtk < magicalBase && status.magicalAtk != 999.0f},
      {"CellMagicalDef", status.magicalDef, equip.GetTotalMagicalDef(false), status.magicalDefUpPercentAll > 1,
       status.magicalDefUpPercentAll < 1},
  };
  // Both arrows are set for each cell on each refresh, so an arrow from an earlier state goes away
  // when its factor returns to 1.
  for (const Cell& cell : cells) {
    const std::string base(cell.name);
    SetText((base + "/Text").c_str(), PlayerStatus::GetParamString(cell.value));
    // The bracketed number is the equipment's part before any factor, so it need not be the
    // difference between the shown value and the parameter.
    SetText((base + "/Equip").c_str(), PlayerStatus::GetPlusParam(cell.equipTotal));
    SetShown((base + "/Up").c_str(), cell.up);
    SetShown((base + "/Down").c_str(), cell.down && !cell.up);
  }
  SetText("CellEvasion/Text", PlayerStatus::GetParamStringPercent(status.evasionPt));

  // The weapon's element and what it adds against a monster of that element.
  const auto* weapon = equip.GetEquipDataSlotItem(EquipManager::EquipType::Weapon);
  // Attribute 0 means no element. The cell is hidden then, as it is with no weapon, and its
  // contents are left as they were.
  const bool hasElement = weapon != nullptr && weapon->Attr != 0;
  SetShown("CellAttribute", hasElement);
  if (hasElement) {
    SetText("CellAttribute/Text", PlayerStatus::GetParamStringPercent(equip.GetCurrentAttributePower(
                                      PlayerStatus::AttackWeaponPlusRate, PlayerStatus::AttackOtherPlusRate)));
    engine::Node* image = Find("CellAttribute/ImageAttribute");
    if (image != nullptr && image->image &&
        !SetSpriteIfPresent(image, std::string(Const::Path::System) + AttributeSprite(weapon->Attr))) {
      // The colour is used only when no picture could be set, since it would tint a real picture.
      image->image->color = AttributeColor(weapon->Attr);
    }
  }
}

void PlayerStatusPanel::RefreshCards() {
  const PlayerStatus& status = PlayerStatus::GetInstance();
  // Each ratio is formatted on its own without decimals, so the six texts need not add up to
  // exactly 100.
  SetText("TextPhysicalCard1", PlayerStatus::GetParamStringWithPercent(status.physicalCardRatioLv1));
  SetText("TextPhysicalCard2", PlayerStatus::GetParamStringWithPercent(status.physicalCardRatioLv2));
  SetText("TextPhysicalCard3", PlayerStatus::GetParamStringWithPercent(status.physicalCardRatioLv3));
  SetText("TextMagicalCard1", PlayerStatus::GetParamStringWithPercent(status.magicalCardRatioLv1));
  SetText("TextMagicalCard2", PlayerStatus::GetParamStringWithPercent(status.magicalCardRatioLv2));
  SetText("TextMagicalCard3", PlayerStatus::GetParamStringWithPercent(status.magicalCardRatioLv3));
  const auto* character = PlayerData::GetInstance().GetCurrentCharacter();
  // A negative skill id means the character has no skill, so the table is not asked. The
  // description is cleared when there is no skill, or the previous character's text would remain.
  const auto* skill = character != nullptr && character->charSkillId >= 0
                          ? CharacterSkill::GetInstance().GetItemData(character->charSkillId)
                          : nullptr;
  SetText("TextSkill", skill != nullptr ? StringData::Format(Str::CSW_LABEL_SKILL_FMT, skill->Desc()) : "");
}

void PlayerStatusPanel::RefreshChips() {
  const PlayerData& player = PlayerData::GetInstance();
  const bool inBattle = PlayerStatus::IsInBattle();
  SetShown("StatusPoison", player.isPoison);
  SetShown("StatusBleed", player.isBleed);
  SetShown("StatusParalysis", player.isParalysis);
  SetShown("StatusStone", player.isStone);
  // The count is written even while the chip is hidden, so the text is already right when the chip
  // appears.
  SetText("StatusStone/Text", StringData::Format(Str::PS_FMT_STATUS_STONE, player.countStone));
  SetShown("StatusCurse", player.isCurse);
  SetText("StatusCurse/Text", StringData::Format(Str::PS_FMT_STATUS_CURSE, player.countCurse));
  SetShown("Overweight", player.IsTired());
  // The battle boosts show only while a battle runs, each while it is not 0.
  SetShown("BoostAtk", inBattle && player.skillUpPercentAtk != 0);
  // The attack, defence and evasion boosts are fractions and are multiplied by 100 for display:
  // 0.25 reads 25.
  SetText("BoostAtk/Text", StringData::Format(Str::PS_FMT_ATK_PERCENT,
                                              PlayerStatus::GetParamString(player.skillUpPercentAtk * 100)));
  SetShown("BoostMag", inBattle && player.skillUpPercentMagic != 0);
  // The magic boost is shown as whole points, cut the same way as in PlayerStatus::PlayerInt, so
  // the chip names the amount really added to INT.
  SetText("BoostMag/Text", StringData::Format(Str::PS_FMT_MAG_PLUS,
                                              "+" + std::to_string(static_cast<int>(player.skillUpPercentMagic))));
  SetShown("BoostDef", inBattle && player.skillUpPercentDef != 0);
  SetText("BoostDef/Text", StringData::Format(Str::PS_FMT_DEF_PERCENT,
                                              PlayerStatus::GetParamString(player.skillUpPercentDef * 100)));
  SetShown("BoostAvoid", inBattle && player.skillUpPercentAvoid != 0);
  SetText("BoostAvoid/Text", StringData::Format(Str::PS_FMT_AGI, PlayerStatus::GetParamStringWithPercent(
                                                                     player.skillUpPercentAvoid * 100)));
  // Runs after the chips above have been shown or hidden, because the layout gives room only to
  // active ones.
  LayoutChips();
}

// The visible chips side by side, in their layout order, wrapping to a second line.
void PlayerStatusPanel::LayoutChips() {
  engine::Node* chips = Find("Chips");
  if (chips == nullptr) return;
  const float width = chips->rect.size.x;
  float x = 0, y = 0;
  int shown = 0;
  for (const auto& chip : chips->Children()) {
    if (!chip->IsActiveSelf()) continue;
    ++shown;
    const float w = chip->rect.size.x;
    // A chip wraps when it would pass the right edge, but not when it is first on its line, so a
    // chip wider than the row does not leave an empty line above it. With a width of 300 and chips
    // of 120, the first two start at 0 and 130; the third would end at 380 and goes to the next
    // line.
    if (x > 0 && x + w > width) {
      x = 0;
      // The line step uses the height of the chip that wraps, which fits as long as the chips are
      // equally tall.
      y += chip->rect.size.y + kChipGap / 2;
    }
    chip->rect.position = {x, y};
    x += w + kChipGap;
  }
  // The text for no status appears only when the loop met no active chip.
  SetShown("TextNoStatus", shown == 0);
}

void PlayerStatusPanel::RefreshDying() {
  const PlayerStatus& status = PlayerStatus::GetInstance();
  const bool dying = status.IsDying();
  // The window keeps its own shade and takes the dying tint over it, as a tinted frame would.
  if (engine::Node* window = Find("Window"); window != nullptr && window->image) {
    // The tint is applied to the remembered colour and not to the current one; multiplying the
    // current colour would darken the window further with each refresh and lose the way back.
    window->image->color = dying ? Times(windowColor_, status.colorWindowDying) : windowColor_;
  }
  if (engine::Node* frame = Find("Window/Frame"); frame != nullptr && frame->image) {
    // The frame has no remembered colour: its normal state is plain white, so a different colour
    // given to it in the layout is replaced at the first refresh.
    frame->image->color = dying ? status.colorWindowDying : engine::Color{1, 1, 1, 1};
  }
  if (engine::Node* hp = Find("TextHp"); hp != nullptr && hp->label) {
    hp->label->color = dying ? status.colorTextDying : hpTextColor_;
  }
}
