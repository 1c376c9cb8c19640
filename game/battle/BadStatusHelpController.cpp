/*
 * Backs the help panel for the player's bad statuses: it picks the text, the chip and the on/off
 * flag of a status from PlayerData and writes them into the bound nodes. Bind comes first,
 * ShowHelp and HideHelp open and close the panel, and Refresh fills it again while a status is
 * remembered in shown_. Without a panel the remembered status still changes, but nothing is drawn.
 */
#include "game/battle/BadStatusHelpController.h"

#include <cmath>

#include "engine/Node.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/core/TextFormat.h"
#include "game/presentation/SoundManager.h"

namespace {

// A rule's rate as the whole percent the texts show (0.05 -> 5).
int Percent(float rate) { return static_cast<int>(std::lround(rate * 100.0f)); }

}  // namespace

// Bleed, stone and curse show the running counter next to its limit, so the text goes stale when a
// turn passes and Refresh has to build it again.
std::string BadStatusHelpController::HelpText(Type type) {
  const PlayerData& player = PlayerData::GetInstance();
  switch (type) {
    case Type::Bleed:
      return StringData::Format(Str::BSHC_BLEED, player.countBleed, PlayerData::MaxTurnBleed,
                                Percent(PlayerData::BleedDamagePercent));
    case Type::Poison: return StringData::Format(Str::BSHC_POISON, Percent(PlayerData::PoisonDamagePercent));
    case Type::Paralysis: return StringData::Format(Str::BSHC_PARALYSIS, Percent(PlayerData::ParalysisPercent));
    case Type::Stone:
      return StringData::Format(Str::BSHC_STONE, player.countStone, TextFormat::ToText(1.0f), PlayerData::MaxTurnStone);
    case Type::Curse: return StringData::Format(Str::BSHC_CURSE, player.countCurse, PlayerData::MaxTurnCurse);
    case Type::Confuse: break;
  }
  return "";
}

const char* BadStatusHelpController::ChipName(Type type) {
  switch (type) {
    case Type::Bleed: return "StatusBleed";
    case Type::Poison: return "StatusPoison";
    case Type::Paralysis: return "StatusParalysis";
    case Type::Stone: return "StatusStone";
    case Type::Curse: return "StatusCurse";
    case Type::Confuse: break;
  }
  return nullptr;
}

bool BadStatusHelpController::IsOn(Type type) {
  const PlayerData& player = PlayerData::GetInstance();
  switch (type) {
    case Type::Bleed: return player.isBleed;
    case Type::Poison: return player.isPoison;
    case Type::Paralysis: return player.isParalysis;
    case Type::Stone: return player.isStone;
    case Type::Curse: return player.isCurse;
    case Type::Confuse: return player.isConfuse;
  }
  return false;
}

// Closes the panel without a sound and forgets the open status, so a new binding starts closed.
// The nodes are kept as plain pointers and must outlive their use here.
void BadStatusHelpController::Bind(engine::Node* panel, engine::Node* chips) {
  panel_ = panel;
  chips_ = chips;
  if (panel_ != nullptr) panel_->SetActive(false);
  shown_.reset();
}

void BadStatusHelpController::Fill(Type type) {
  if (panel_ == nullptr) return;
  const char* chipName = ChipName(type);
  // Without a name or a chip node this stays null, and the icon is then hidden instead of keeping
  // the look of the status shown before.
  const engine::Node* chip = chipName != nullptr && chips_ != nullptr ? chips_->FindChild(chipName) : nullptr;
  // The help wears the chip it explains: its colour and its words.
  if (engine::Node* icon = panel_->FindChild("Icon")) {
    icon->SetActive(chip != nullptr);
    if (chip != nullptr && chip->image && icon->image) icon->image->color = chip->image->color;
    const engine::Node* chipText = chip != nullptr ? chip->FindChild("Text") : nullptr;
    engine::Node* iconText = icon->FindChild("Text");
    if (chipText != nullptr && chipText->label && iconText != nullptr && iconText->label) {
      iconText->label->text = chipText->label->text;
    }
  }
  if (engine::Node* text = panel_->FindChild("Text"); text != nullptr && text->label) text->label->text = HelpText(type);
}

void BadStatusHelpController::ShowHelp(Type type) {
  SoundManager::PlayButtonSE();
  shown_ = type;
  Fill(type);
  if (panel_ != nullptr) panel_->SetActive(true);
}

void BadStatusHelpController::HideHelp() {
  SoundManager::PlayButtonSE();
  shown_.reset();
  if (panel_ != nullptr) panel_->SetActive(false);
}

// A status that has gone closes the help silently, while HideHelp plays the button sound because
// it answers a tap.
void BadStatusHelpController::Refresh() {
  if (!shown_) return;
  if (!IsOn(*shown_)) {
    shown_.reset();
    if (panel_ != nullptr) panel_->SetActive(false);
    return;
  }
  Fill(*shown_);
}
