#include "game/presentation/TextMessageManager.h"

#include <algorithm>
#include <memory>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/core/SettingData.h"
#include "game/core/StringData.h"

namespace {

constexpr std::string_view kCloseTag = "</color>";

// Bytes of the UTF-8 character starting at s[i] (1 for a stray byte, so the scan always moves on). Only
// continuation bytes count: a broken character never swallows the "<" of a tag after it.
std::size_t CharLength(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  std::size_t length = 1;
  while (length < n && i + length < s.size() && (static_cast<unsigned char>(s[i + length]) & 0xC0) == 0x80) ++length;
  return length;
}

bool IsOpenTag(std::string_view s, std::size_t i) {
  return engine::RichText::TagLengthAt(s, i) > 0 && !s.substr(i).starts_with(kCloseTag);
}

// The scanner of one typing run. A step takes one plain character, or a run of adjacent colour tags
// together with the character after them. Tags are read as the label reads them (RichText), so the typed
// text never shows what the finished label hides: an opening tag that never closes colours the rest.
class Typist {
 public:
  explicit Typist(std::string_view msg) : msg_(msg) {}

  bool Done() const { return i_ >= msg_.size(); }

  void Step() {
    while (i_ < msg_.size()) {
      const std::size_t tag = TagAt(i_);
      if (tag == 0) break;
      inTag_ = IsOpenTag(msg_, i_);
      shown_.append(msg_.substr(i_, tag));
      i_ += tag;
    }
    if (i_ < msg_.size()) {
      const std::size_t n = CharLength(msg_, i_);
      shown_.append(msg_.substr(i_, n));
      i_ += n;
    }
  }

  // What the label shows: the typed text and, inside an open span, the closing tag that follows.
  std::string Visible() const {
    if (!inTag_) return shown_;
    const std::size_t close = msg_.find(kCloseTag, i_);
    return close == std::string_view::npos ? shown_ : shown_ + std::string(kCloseTag);
  }

 private:
  std::size_t TagAt(std::size_t pos) const { return engine::RichText::TagLengthAt(msg_, pos); }

  std::string_view msg_;
  std::string shown_;
  std::size_t i_ = 0;
  bool inTag_ = false;
};

// Put on a label that a typing run writes into: it notes the label's removal (a window closed while its
// text types), so the run stops writing there.
class TypingLabel : public engine::Behaviour {
 public:
  void OnDestroy() override { *alive = false; }
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

std::shared_ptr<const bool> WatchLabel(engine::Node* label) {
  if (label == nullptr || label->IsDestroyed()) return std::make_shared<const bool>(false);
  auto* watch = label->GetBehaviour<TypingLabel>();
  if (watch == nullptr) watch = label->AddBehaviour<TypingLabel>();
  return watch->alive;
}

}  // namespace

TextMessageManager::TextMessageManager(const nlohmann::json& params) {
  if (auto it = params.find("message"); it != params.end() && it->is_string()) messageName_ = it->get<std::string>();
  if (auto it = params.find("lock"); it != params.end() && it->is_string()) lockName_ = it->get<std::string>();
}

TextMessageManager* TextMessageManager::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  return scene != nullptr ? scene->FindBehaviour<TextMessageManager>(kObjectName) : nullptr;
}

void TextMessageManager::DisableInput() {
  if (TextMessageManager* instance = GetInstance()) instance->SetEnableLock(true);
}

void TextMessageManager::EnableInput() {
  if (TextMessageManager* instance = GetInstance()) instance->SetEnableLock(false);
}

void TextMessageManager::Bind() {
  if (bound_) return;
  bound_ = true;
  engine::Scene* scene = GetScene();
  auto find = [&](const std::string& name) -> engine::Node* {
    if (engine::Node* n = GetNode().Find(name)) return n;
    return scene != nullptr ? scene->Find(name) : nullptr;
  };
  if (textMessage == nullptr) textMessage = find(messageName_);
  if (lockTextObject == nullptr) lockTextObject = find(lockName_);
  if (lockTextObject != nullptr && lockTextObject->button) {
    lockTextObject->button->onClick = [this] { OnClickLockObject(); };
  }
}

void TextMessageManager::Start() {
  Bind();
  if (lockTextObject != nullptr && typing_ == 0) lockTextObject->SetActive(false);
}

void TextMessageManager::SetEnableLock(bool isLock) {
  Bind();
  if (lockTextObject != nullptr) lockTextObject->SetActive(isLock);
}

void TextMessageManager::SetLabelText(engine::Node* label, const std::string& text) {
  if (label != nullptr && label->label) label->label->text = text;
}

void TextMessageManager::SetMessage(const std::string& msg, engine::Node* label) {
  Bind();
  SetLabelText(label != nullptr ? label : textMessage, msg);
}

TextMessageManager::Pace TextMessageManager::GetPace(bool isJapanese, int textSpeed) const {
  Pace pace{intervalTextEffect, isJapanese ? textEffectCharNum : textEffectCharNumMultiple};
  if (textSpeed == 1) {
    pace.interval *= isJapanese ? 2.0f : 3.0f;
    pace.chars /= isJapanese ? 2 : 3;
  } else if (textSpeed == 2) {
    if (!isJapanese) pace.interval *= 2.0f;
    pace.chars /= 2;
  }
  pace.chars = std::max(pace.chars, 1);
  return pace;
}

std::vector<std::string> TextMessageManager::TypingSteps(std::string_view msg, int chars) {
  std::vector<std::string> steps;
  Typist typist(msg);
  int count = 0;
  while (!typist.Done()) {
    typist.Step();
    if (++count >= std::max(chars, 1) || typist.Done()) {
      count = 0;
      steps.push_back(typist.Visible());
    }
  }
  return steps;
}

void TextMessageManager::SetMessageWithEffect(const std::string& msg, engine::Node* label, Callback callback) {
  Bind();
  if (label == nullptr) label = textMessage;
  StartSequence(TypingRun(msg, label, std::move(callback), ++currentRun_));
}

engine::Task TextMessageManager::TypingRun(std::string msg, engine::Node* label, Callback callback,
                                          std::uint64_t run) {
  ++typing_;
  // A run is stale once a newer one has started: it stops at its next step, runs its callback and leaves
  // the tap catcher to the newer run.
  auto stale = [this, run] { return isForceEnd || run != currentRun_; };
  const std::shared_ptr<const bool> labelAlive = WatchLabel(label);
  auto show = [&](const std::string& text) {
    if (*labelAlive) SetLabelText(label, text);
  };
  SetEnableLock(true);
  const Pace pace = GetPace(StringData::IsLangJp(), SettingData::GetTextSpeed());

  isForceEnd = true;
  co_await engine::Wait{pace.interval * 3.0f};
  isForceEnd = false;
  isStopStartTextEffect = true;
  show("");
  co_await engine::Wait{0.05};
  isStopStartTextEffect = false;

  Typist typist(msg);
  int count = 0;
  bool completed = false;
  while (!typist.Done() && !stale() && *labelAlive) {
    typist.Step();
    show(typist.Visible());
    if (++count >= pace.chars) {
      count = 0;
      co_await engine::Wait{pace.interval};
      if (stale()) break;
      if (isStopStartTextEffect) {
        completed = true;
        break;
      }
    }
  }
  if (completed) show(msg);
  --typing_;
  if (!stale()) SetEnableLock(false);
  if (callback) callback();
}
