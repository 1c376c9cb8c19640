/*
 * Shows the row of battle cards on the dungeon screen and keeps three things in step: the card
 * data in row, the nodes that draw it, and the copy in the preferences. A change normally goes to
 * row first, then RefreshSlot or RefreshAll redraws the picture and alt text, then Save stores it.
 * Bind finds and creates the nodes once, and Load reads the saved row once; both are called on
 * demand because other behaviours can reach this one before its Start. Whether a card can be used
 * is kept in enabled_, apart from the stone guards, which follow the player's stone phase, and
 * from the passing colours of a drag.
 */
#include "game/battle/CardManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleSession.h"
#include "game/battle/CardUseCheck.h"
#include "game/core/PlayerData.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/core/StringData.h"
#include "game/data/CardData.h"
#include "game/presentation/SoundManager.h"

namespace {

// White marks a usable card and grey a disabled one; the two merge colours appear only during a
// drag and are replaced by SetCardColorRestore.
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGrey{0.45f, 0.45f, 0.45f, 1};
const engine::Color kMergeNo{0.5f, 0.5f, 0.5f, 0.5f};
const engine::Color kMergeHere{1, 0.92f, 0.3f, 1};
constexpr float kCardWidth = 136.0f;
constexpr float kCardHeight = 192.0f;

// An empty slot is tested first, since it has no picture of its own. A special card shows one
// shared picture per effect; with another effect it falls through to its own card image.
std::string CardPicture(const CardStatus& card) {
  if (card.IsEmpty()) return "Images/Card/Dummy";
  if (card.IsSpecial) {
    switch (card.EffectType()) {
      case CardStatus::Effect::Slash:
        return "Images/Card/01";
      case CardStatus::Effect::Spell:
        return "Images/Card/02";
      case CardStatus::Effect::Skill:
        return "Images/Card/03";
      default:
        break;
    }
  }
  return "Images/Card/" + card.CardImage;
}

}  // namespace

// Looked up in the current scene on each call, so the answer is null without a scene or on a
// screen that has no card manager. Callers must check it.
CardManager* CardManager::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<CardManager>(kObjectName) : nullptr;
}

// The cards start disabled; OpenCard, InitMode or SetEnableCard makes them usable later.
void CardManager::Start() {
  Bind();
  EnsureLoaded();
  SetEnableCard(false);
}

void CardManager::EnsureLoaded() {
  if (loaded_) return;
  Load();
  Save(false);
}

void CardManager::Bind() {
  if (bound_) return;
  // Set before the search, so a screen without a CardRow logs its error once. The node pointers
  // then stay null, which is why the other methods test them.
  bound_ = true;
  rowNode_ = GetNode().Find("CardRow");
  if (rowNode_ == nullptr) {
    engine::Log::Error("CardManager: the dungeon screen has no CardRow");
    return;
  }
  cardGuard_ = rowNode_->Find("CardGuard");
  engine::Node* screen = rowNode_->Find("CardScreen");
  for (int i = 0; i < CardMax; ++i) {
    const auto s = static_cast<std::size_t>(i);
    engine::Node& card = rowNode_->CreateChild("card" + std::to_string(i));
    // Anchor and pivot sit in the middle of the row, so GetCardX can give offsets from the row's
    // centre.
    card.rect.anchorMin = card.rect.anchorMax = {0.5f, 0.5f};
    card.rect.pivot = {0.5f, 0.5f};
    card.rect.position = {GetCardX(i), 0.0f};
    card.rect.size = {kCardWidth, kCardHeight};
    engine::Image& image = card.AddImage();
    // The picture has to receive pointer hits for the card to be picked up.
    image.raycastTarget = true;
    engine::Node& highlight = card.CreateChild("CardRect");
    highlight.rect = engine::RectTransform::Stretch();
    highlight.AddImage().sprite = "Images/Card/CardRect";
    highlight.SetActive(false);
    card.AddBehaviour<CardUseCheck>(i);
    cards_[s] = &card;
    if (cardGuard_ != nullptr) guards_[s] = cardGuard_->Find("Guard" + std::to_string(i));
    if (screen != nullptr) backs_[s] = screen->Find("Back" + std::to_string(i));
  }
  // The guards and the card backs lie over the cards.
  if (cardGuard_ != nullptr) cardGuard_->SetAsLastSibling();
  // Moved last after the guards, so the backs cover the guards too while a shuffle runs.
  if (screen != nullptr) screen->SetAsLastSibling();
}

// Answers null for an index outside the row, so callers can use it as their range check.
engine::Node* CardManager::GetCardImage(int index) const {
  return CardRow::IsSlot(index) ? cards_[static_cast<std::size_t>(index)] : nullptr;
}

CardUseCheck* CardManager::GetCardUseCheck(int index) const {
  engine::Node* card = GetCardImage(index);
  return card != nullptr ? card->GetBehaviour<CardUseCheck>() : nullptr;
}

// This is the distance from one slot to the next, not the drawn width: a 720 wide row with five
// slots gives 144, while a card is drawn 136 wide.
float CardManager::GetCardWidth() const {
  const float width = rowNode_ != nullptr ? rowNode_->rect.size.x : 720.0f;
  return width / static_cast<float>(CardMax);
}

float CardManager::GetCardHeight() const { return kCardHeight; }

// Offset of a slot's centre from the row's centre. With a width of 144, slot 0 lies at -288, slot
// 2 at 0 and slot 4 at 288. The factor 2 makes slot 2 the middle one, so it depends on a row of
// five.
float CardManager::GetCardX(int index) const {
  const float width = GetCardWidth();
  return width * static_cast<float>(index) - width * 2.0f;
}

engine::Vec2 CardManager::RowCenter() const {
  if (rowNode_ == nullptr) return {360.0f, 962.0f};
  return rowNode_->WorldRect().Center();
}

// With isSave false the change lives only in memory and on the screen until a later Save.
void CardManager::SetCardData(int index, int cardId, bool isSave, bool isSpecial) {
  row.SetCard(index, cardId, isSpecial);
  RefreshSlot(index);
  if (isSave) Save(false);
}

void CardManager::ResetCard(int index, CardStatus::Effect effect) {
  BattleEvent* battle = BattleEvent::GetInstance();
  if (battle != nullptr && battle->IsInTutorial()) {
    // The tutorial places its cards itself through TutorialSetCard, so a used slot stays empty
    // here instead of getting a random card.
    row.SetCard(index, 0);
  } else {
    row.Deal(index, BattleSession::CurrentRatios(), effect, engine::Random::Get());
  }
  RefreshSlot(index);
  Save(false);
}

void CardManager::ResetCardAll() {
  // No save here, because the row is about to be replaced and is stored once at the end.
  ShowCardGuard(true, false);
  row.DealAll(BattleSession::CurrentRatios(), engine::Random::Get());
  RefreshAll();
  Save(false);
}

void CardManager::RefreshSlot(int index) {
  Bind();
  engine::Node* card = GetCardImage(index);
  const CardStatus* status = row.Get(index);
  // The data may change while there is nothing to draw on; the slot is then skipped and only the
  // picture is missing.
  if (card == nullptr || status == nullptr || !card->image) return;
  card->image->sprite = CardPicture(*status);
  UpdateAltText(index);
}

void CardManager::UpdateAltText(int index) {
  engine::Node* card = GetCardImage(index);
  const CardStatus* status = row.Get(index);
  if (card == nullptr || status == nullptr) return;
  // The text view names the card (its picture alone does not say which it is) and, as the window greys it
  // or lays a stone guard over it, says when it cannot be picked up.
  std::string text = status->IsEmpty()     ? std::string()
                     : status->IsSpecial ? StringData::Format(Str::BE_FMT_SPECIAL_CARD_TEXT, status->CardName())
                                         : status->CardName();
  // The index is known to be a slot here, since GetCardImage would have answered null otherwise.
  const engine::Node* guard = guards_[static_cast<std::size_t>(index)];
  const bool guarded = guard != nullptr && guard->IsActiveSelf();
  if (!text.empty() && (!enabled_[static_cast<std::size_t>(index)] || guarded)) {
    text = StringData::Format(Str::BE_FMT_CARD_LOCKED_TEXT, text);
  }
  card->altText = text;
}

void CardManager::RefreshAll() {
  for (int i = 0; i < CardMax; ++i) RefreshSlot(i);
}

// Tests whether position lies in the cell of slot index1; index2 is the dragged card, which is
// never its own target. The cell is as wide as the slot distance, so neighbouring cells touch:
// with 144 it reaches 72 to each side of the centre, though the picture ends at 68.
bool CardManager::IsOverlappCard(int index1, int index2, engine::Vec2 position) const {
  const engine::Node* card = GetCardImage(index1);
  if (index1 == index2 || card == nullptr) return false;
  const engine::Vec2 centre = card->WorldRect().Center();
  return std::abs(position.x - centre.x) <= GetCardWidth() * 0.5f &&
         std::abs(position.y - centre.y) <= kCardHeight * 0.5f;
}

// Finds the slot a dragged card would merge into, or -1 when the pointer is over no card or over
// one that does not mix. Cell edges are inclusive, so on a shared border the lower slot wins.
int CardManager::GetOverlappedCard(int cardIndex, engine::Vec2 position) const {
  const CardStatus* dragged = row.Get(cardIndex);
  if (dragged == nullptr) return -1;
  for (int i = 0; i < CardMax; ++i) {
    if (IsOverlappCard(i, cardIndex, position) && CardRow::IsMixable(*dragged, row.cards[static_cast<std::size_t>(i)])) {
      return i;
    }
  }
  return -1;
}

void CardManager::SetCardColorInDrag(int dragCardIndex, engine::Vec2 position) {
  const CardStatus* dragged = row.Get(dragCardIndex);
  if (dragged == nullptr) return;
  for (int i = 0; i < CardMax; ++i) {
    engine::Node* card = GetCardImage(i);
    // The dragged card keeps its colour; only the possible targets are tinted.
    if (i == dragCardIndex || card == nullptr || !card->image) continue;
    const bool mixable = CardRow::IsMixable(*dragged, row.cards[static_cast<std::size_t>(i)]);
    card->image->color = !mixable ? kMergeNo : IsOverlappCard(i, dragCardIndex, position) ? kMergeHere : kWhite;
  }
}

// Ends the drag colours by deriving each colour from enabled_ again, so a card disabled before the
// drag turns grey and not white.
void CardManager::SetCardColorRestore() {
  for (int i = 0; i < CardMax; ++i) {
    engine::Node* card = GetCardImage(i);
    if (card != nullptr && card->image) card->image->color = enabled_[static_cast<std::size_t>(i)] ? kWhite : kGrey;
  }
}

// Redraws and stores the row even when no card changed; the result tells the caller whether one
// did.
bool CardManager::LevelUp(int levels) {
  const bool changed = row.LevelUp(levels);
  RefreshAll();
  Save(false);
  return changed;
}

bool CardManager::LevelDown(int levels) {
  const bool changed = row.LevelDown(levels);
  RefreshAll();
  Save(false);
  return changed;
}

// An id without a card record answers false.
bool CardManager::IsMaxCardLevel(int cardId) {
  const auto* record = CardData::GetInstance().GetCardData(cardId);
  return record != nullptr && record->CardLevel == CardData::MaxLevel;
}

void CardManager::ShuffleCard(std::function<void()> dealt, std::function<void()> done) {
  StartSequence(ShuffleCardStart(std::move(dealt), std::move(done)));
}

// Turns the cards over in four stages: the cards narrow, the backs widen, the new cards are dealt,
// the backs narrow, the cards widen. Each stage waits steps times, so with 5 steps and an interval
// of 0.2 one wait is 0.02 and the whole turn takes 20 waits, or 0.4. The callbacks are taken by
// value so that they live in the coroutine across the waits.
engine::Task CardManager::ShuffleCardStart(std::function<void()> dealt, std::function<void()> done) {
  const float step = intervalCardRotate / (2.0f * static_cast<float>(countCardRotete));
  SoundManager::GetInstance().PlaySE(SoundManager::SE::SkillUse);
  auto scale = [this](std::array<engine::Node*, CardMax>& nodes, float fraction) {
    for (engine::Node* node : nodes) {
      if (node != nullptr) node->rect.size.x = kCardWidth * fraction;
    }
  };
  const int steps = std::max(1, countCardRotete);
  for (int i = 1; i <= steps; ++i) {
    // With 4 steps the widths go through 0.75, 0.5, 0.25 and 0 of the full width, so the cards
    // have vanished when the backs appear.
    scale(cards_, 1.0f - static_cast<float>(i) / static_cast<float>(steps));
    co_await engine::Wait{step};
  }
  // The backs are still at full width here, but the next loop narrows them before its first wait,
  // so that width is not seen.
  for (engine::Node* back : backs_) {
    if (back != nullptr) back->SetActive(true);
  }
  for (int i = 1; i <= steps; ++i) {
    scale(backs_, static_cast<float>(i) / static_cast<float>(steps));
    co_await engine::Wait{step};
  }
  // The cards are swapped while the backs hide them; redrawing before this call would show the old
  // cards again.
  if (dealt) dealt();
  RefreshAll();
  for (int i = 1; i <= steps; ++i) {
    scale(backs_, 1.0f - static_cast<float>(i) / static_cast<float>(steps));
    co_await engine::Wait{step};
  }
  for (int i = 1; i <= steps; ++i) {
    scale(cards_, static_cast<float>(i) / static_cast<float>(steps));
    co_await engine::Wait{step};
  }
  // The backs are hidden and get their full width back, ready for the next shuffle.
  for (engine::Node* back : backs_) {
    if (back != nullptr) {
      back->SetActive(false);
      back->rect.size.x = kCardWidth;
    }
  }
  scale(cards_, 1.0f);
  // Called last, when the cards have their full width again, so the caller may enable them at
  // once.
  if (done) done();
}

// Opening enables every slot, so a mode's restrictions have to be applied afterwards with
// InitMode. Closing also disables the cards and hides their highlights.
void CardManager::OpenCard(bool isOpen) {
  Bind();
  if (rowNode_ != nullptr) rowNode_->SetActive(isOpen);
  ShowCardGuard(true, false);
  SetEnableCard(isOpen);
}

// The index must be a slot, as it goes straight into enabled_. That flag is set before the alt
// text is rebuilt, because the text reads it to say whether the card is locked.
void CardManager::SetCardEnable(int index, bool isEnable) {
  const auto s = static_cast<std::size_t>(index);
  enabled_[s] = isEnable;
  if (CardUseCheck* check = GetCardUseCheck(index)) check->SetHandlerEnabled(isEnable);
  if (engine::Node* card = GetCardImage(index); card != nullptr && card->image) card->image->color = isEnable ? kWhite : kGrey;
  UpdateAltText(index);
}

void CardManager::SetEnableCard(bool isEnable) {
  Bind();
  for (int i = 0; i < CardMax; ++i) SetCardEnable(i, isEnable);
  // A highlight on a card that can no longer be used would mislead, so disabling the row clears
  // them all.
  if (!isEnable) HideSkill();
}

bool CardManager::IsEnabledCard(int index) const {
  return CardRow::IsSlot(index) && enabled_[static_cast<std::size_t>(index)];
}

// Locks or unlocks every card but the given one through its CardUseCheck. This is separate from
// enabled_, so neither colour nor alt text changes. A null card makes it apply to the whole row.
void CardManager::LockOtherCard(const CardUseCheck* card, bool isLock) {
  for (int i = 0; i < CardMax; ++i) {
    CardUseCheck* other = GetCardUseCheck(i);
    if (other != nullptr && other != card) other->SetLocked(isLock);
  }
}

// Sets each slot's usability anew from the card now in it, replacing earlier SetCardEnable calls.
// The choice is not updated when a card changes, so call it again after a deal.
void CardManager::InitMode(Mode value) {
  Bind();
  mode = value;
  for (int i = 0; i < CardMax; ++i) {
    const CardStatus& card = row.cards[static_cast<std::size_t>(i)];
    bool enable = true;
    if (mode == Mode::BattleWidhParalysis) enable = !card.IsSkill();
    if (mode == Mode::MagicalOnly) enable = card.IsMagical();
    if (mode == Mode::PhygicalOnly) enable = card.IsPhysical();
    SetCardEnable(i, enable);
  }
}

// Redraws the guards from the stone phase; the first parameter has no effect. The guards do not
// touch enabled_.
void CardManager::ShowCardGuard(bool /*isShow*/, bool isSave) {
  Bind();
  if (cardGuard_ != nullptr) cardGuard_->SetActive(true);
  const int phase = PlayerData::GetInstance().countStonePhase;
  for (int i = 0; i < CardMax; ++i) {
    // Guards fill the row from the left: phase 0 shows none, and phase 2 covers slots 0 and 1.
    if (engine::Node* guard = guards_[static_cast<std::size_t>(i)]) guard->SetActive(phase >= i + 1);
    UpdateAltText(i);
  }
  if (isSave) Save(false);
}

bool CardManager::IsShowCardScreen() const { return cardGuard_ != nullptr && cardGuard_->IsActiveSelf(); }

void CardManager::HideSkill() {
  for (engine::Node* card : cards_) {
    if (card == nullptr) continue;
    if (engine::Node* highlight = card->FindChild("CardRect")) highlight->SetActive(false);
  }
}

void CardManager::TutorialSetCard(int id1, int id2, int id3, int id4, int id5) {
  const int ids[] = {id1, id2, id3, id4, id5};
  for (int i = 0; i < CardMax; ++i) row.SetCard(i, ids[i]);
  RefreshAll();
  Save(false);
}

// Stores the slot at once and places the card as a normal one, not a special one.
void CardManager::TutorialSetCardOne(int index, int id) { SetCardData(index, id, true, false); }

void CardManager::Save(bool isFlush, bool /*isJapanStageReplace*/) {
  // A save before the screen started (a status refresh of another behaviour's start redraws the guards)
  // must not write the empty row over the saved one: the saved row is read first.
  if (!loaded_) Load();
  PrefsStore::SetString(SettingData::GetKey(KeyListCardId), row.SavedIds());
  PrefsStore::SetString(SettingData::GetKey(KeyListCardSpecialFlag), row.SavedFlags());
  if (isFlush) PrefsStore::Flush(false);
  PrefsStore::SetInt(SettingData::GetKey(KeyIsShowCardScreen), IsShowCardScreen() ? 1 : 0);
}

void CardManager::Load() {
  Bind();
  // Set before anything below can call Save, which would otherwise call Load again without end.
  loaded_ = true;
  const std::string ids = PrefsStore::GetString(SettingData::GetKey(KeyListCardId), "");
  // This must not save: row is still empty here, and the saved flags, which are read further down,
  // would be overwritten.
  ShowCardGuard(true, false);
  // Nothing saved yet means a new row: all slots are dealt, and ResetCardAll draws and stores
  // them.
  if (ids.empty()) {
    ResetCardAll();
    return;
  }
  const std::string flags = PrefsStore::GetString(SettingData::GetKey(KeyListCardSpecialFlag), "");
  row = CardRow{};
  // Restore answers, slot by slot, which ones need a fresh card; those get a normal deal and the
  // others keep what was saved.
  const auto deal = row.Restore(ids, flags);
  bool dealt = false;
  for (int i = 0; i < CardMax; ++i) {
    if (!deal[static_cast<std::size_t>(i)]) continue;
    row.Deal(i, BattleSession::CurrentRatios(), CardStatus::Effect::Dummy, engine::Random::Get());
    dealt = true;
  }
  RefreshAll();
  // Stored right away, so the next load finds the newly dealt cards instead of dealing different
  // ones.
  if (dealt) Save(false);
}
