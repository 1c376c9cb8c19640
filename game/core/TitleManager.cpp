#include "game/core/TitleManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "game/battle/TutorialManager.h"
#include "game/core/Const.h"
#include "game/core/DebugCommands.h"
#include "game/core/PrefsStore.h"
#include "game/core/StringData.h"
#include "game/presentation/SceneFadeManager.h"
#include "game/presentation/SoundManager.h"

namespace {

constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

float Number(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// The alpha a fade shows: the picture's, else the label's.
float AlphaOf(const engine::Node* image, const engine::Node* text) {
  if (image != nullptr && image->image) return image->image->color.a;
  if (text != nullptr && text->label) return text->label->color.a;
  return 0.0f;
}

void SetAlpha(engine::Node* image, engine::Node* text, float alpha) {
  if (image != nullptr && image->image) image->image->color.a = alpha;
  if (text != nullptr && text->label) text->label->color.a = alpha;
}

// One step of a fade towards `target`; lands exactly on it once within rounding, so the step count does
// not depend on how the float steps add up.
float StepToward(float alpha, float step, float target) {
  alpha = std::clamp(alpha + step, 0.0f, 1.0f);
  return std::abs(target - alpha) < 1e-4f ? target : alpha;
}

}  // namespace

TitleManager::TitleManager() {
  for (int id = static_cast<int>(Str::SC_STORY01); id <= static_cast<int>(Str::SC_STORY09); ++id) {
    listStory.push_back(static_cast<Str>(id));
  }
}

TitleManager::TitleManager(const nlohmann::json& params) : TitleManager() {
  params_ = params;
  if (auto it = params.find("colorTextLanguageName"); it != params.end()) {
    const auto color = it->is_string() ? engine::Color::Parse(it->get<std::string>()) : std::nullopt;
    if (color) colorTextLanguageName = *color;
    else engine::Log::Error("TitleManager: colorTextLanguageName must be a colour \"#RRGGBBAA\"");
  }
  intervalFadeMenu = Number(params, "intervalFadeMenu", intervalFadeMenu);
  intervalFadeStory = Number(params, "intervalFadeStory", intervalFadeStory);
  intervalTick = Number(params, "intervalTick", intervalTick);
}

void TitleManager::Start() {
  Bind();
  soundManager = &SoundManager::GetInstance();
  // Back from the town the title theme starts again; one that already plays goes on.
  if (soundManager->GetCurrentBGM() != SoundManager::BGM::Title || !soundManager->IsBGMPlaying()) {
    soundManager->PlayBGM(SoundManager::BGM::Title, true, true);
  }
  Init();
}

void TitleManager::Bind() {
  engine::Node& root = GetNode();
  const auto find = [&root](const char* name) { return root.Find(name); };
  imageTitle = find("ImageTitle");
  imageBGSepia = find("ImageBGSepia");
  imageBottomHide = find("ImageBottomHide");
  panelTop = find("PanelTop");
  panelOption = find("PanelOption");
  panelLanguage = find("PanelLanguage");
  panelTutorial = find("PanelTutorial");
  panelStaffCredit = find("PanelStaffCredit");
  panelStory = find("PanelStory");
  panelInputGuard = find("PanelInputGuard");
  textLanguage = find("TextLanguage");
  textJapanese = find("TextJapanese");
  textEnglish = find("TextEnglish");
  textStory = find("TextStory");
  textVersion = find("TextVersion");
  for (engine::Node* panel : {panelTop, panelOption, panelLanguage, panelTutorial, panelStaffCredit, panelStory}) {
    if (panel != nullptr && !panel->group) panel->AddGroup();  // every panel fades as one
  }

  // A button by name inside its panel; the layout is ours, so a missing one is a layout fault.
  const auto on = [](engine::Node* panel, const char* name, std::function<void()> click) {
    engine::Node* button = panel != nullptr ? panel->Find(name) : nullptr;
    if (button == nullptr || !button->button) {
      engine::Log::Error(std::string("TitleManager: no button ") + name +
                         (panel != nullptr ? " in " + panel->Name() : std::string(" (no panel)")));
      return;
    }
    button->button->onClick = std::move(click);
  };
  on(panelTop, "ButtonStory", [this] { OnClickStoyMode(); });
  on(panelTop, "ButtonChallenge", [this] { OnClickChallengeMode(); });
  on(panelTop, "ButtonOption", [this] { OnClickOption(); });
  on(panelTop, "ButtonLanguage", [this] { OnClickLanguage(); });
  on(panelOption, "ButtonLanguage", [this] { OnClickLanguage(); });
  on(panelOption, "ButtonTutorial", [this] { OnClickTutorial(); });
  on(panelOption, "ButtonOpening", [this] { OnClickStory(); });
  on(panelOption, "ButtonStaffCredit", [this] { OnClickStaffCredit(); });
  on(panelOption, "ButtonPrivacyPolicy", [this] { OnClickPrivacyPolicy(); });
  on(panelOption, "ButtonMail", [this] { OnClickMail(); });
  on(panelOption, "ButtonSocial", [this] { OnClickTwitter(); });
  on(panelOption, "ButtonBack", [this] { OnClickBackTop(); });
  on(panelLanguage, "ButtonJapanese", [this] { OnClickLanguageJapanese(); });
  on(panelLanguage, "ButtonEnglish", [this] { OnClickLanguageEnglish(); });
  // The language panel opens from the top menu and from the options; back returns where it came from.
  on(panelLanguage, "ButtonBack", [this] {
    if (panelBeforeLanguage_ == panelTop) OnClickBackTop();
    else OnClickBackOption();
  });
  on(panelStaffCredit, "ButtonBack", [this] { OnClickBackOption(); });
  if (panelStory != nullptr && panelStory->button) {
    panelStory->button->onClick = [this] { OnClickSkip(); };
  } else {
    engine::Log::Error("TitleManager: the story panel takes no taps");
  }
}

void TitleManager::Init() {
  // Multi-touch needs nothing here: the input takes one pointer at a time.
  if (textVersion != nullptr && textVersion->label) {
    textVersion->label->text = StringData::Format(Str::TM_FMT_VERSION, engine::Platform::Version());
  }
  for (engine::Node* panel : {panelStory, panelOption, panelLanguage, panelTutorial, panelStaffCredit}) {
    if (panel != nullptr) panel->SetActive(false);
  }
  // The story's pictures wait unseen until the story fades them in.
  SetAlpha(imageBGSepia, nullptr, 0.0f);
  SetAlpha(imageBottomHide, nullptr, 0.0f);
  if (imageBottomHide != nullptr) imageBottomHide->SetActive(false);
  if (textStory != nullptr && textStory->label) {
    textStory->label->text.clear();
    textStory->label->color.a = 0.0f;
  }
  SetDisableInput(false);
  UpdateLanguage();
  SwitchPanel(panelTop);
}

void TitleManager::PlayClickSound() {
  // Forced, like every button's sound: a quick second tap clicks again.
  if (soundManager != nullptr) soundManager->PlaySE(SoundManager::SE::TitleMenuClick, true);
}

void TitleManager::OnClickStoyMode() { OnClickMode(SettingData::Mode::Story); }
void TitleManager::OnClickChallengeMode() { OnClickMode(SettingData::Mode::Challenge); }

void TitleManager::OnClickMode(SettingData::Mode mode) {
  // A second tap while the story plays or the town loads must not change the mode or start again.
  if (isStarting_ || isStoryRunning_) return;
  PlayClickSound();
  if (IsFirstPlay()) {
    StartWithPlayMode(mode);
    return;
  }
  modeStart = mode;
  StartShowStory(true);
}

void TitleManager::OnClickLanguage() {
  PlayClickSound();
  if (panelCurrent != panelLanguage) panelBeforeLanguage_ = panelCurrent;
  SwitchPanel(panelLanguage);
}

void TitleManager::OnClickLanguageJapanese() {
  PlayClickSound();
  StringData::SetLanguage(StringData::Lang::Japanese);
  PrefsStore::Flush(false);
  UpdateLanguage();
}

void TitleManager::OnClickLanguageEnglish() {
  PlayClickSound();
  StringData::SetLanguage(StringData::Lang::English);
  PrefsStore::Flush(false);
  UpdateLanguage();
}

void TitleManager::OnClickOption() {
  PlayClickSound();
  SwitchPanel(panelOption);
}

void TitleManager::OnClickBackTop() {
  PlayClickSound();
  SwitchPanel(panelTop);
}

void TitleManager::OnClickBackOption() {
  PlayClickSound();
  SwitchPanel(panelOption);
}

void TitleManager::OnClickTutorial() {
  PlayClickSound();
  TutorialManager::Show(nullptr);
}

void TitleManager::OnClickStory() {
  PlayClickSound();
  StartShowStory(false);
}

void TitleManager::OnClickPrivacyPolicy() { OpenLink(Str::TW_PRIVACY_POLICY_URL); }
void TitleManager::OnClickMail() { OpenLink(Str::TW_MAIL_URL); }
void TitleManager::OnClickTwitter() { OpenLink(Str::TW_TWITTER_TELVOR_URL); }

void TitleManager::OpenLink(Str str) {
  PlayClickSound();
  // The platform opens only https: and mailto: addresses, without a shell; anything else is logged.
  engine::Platform::OpenUrl(StringData::Get(str));
}

void TitleManager::OnClickStaffCredit() {
  PlayClickSound();
  SwitchPanel(panelStaffCredit);
}

void TitleManager::OnClickSkip() {
  PlayClickSound();
  if (isUseSkip) isSkip = true;
}

void TitleManager::UpdateLanguage() {
  engine::LayoutLoader::RefreshTexts(GetNode());
  StringData::SetText(textLanguage != nullptr && textLanguage->label ? &*textLanguage->label : nullptr,
                      Str::TM_LABEL_LANGUAGE);
  const bool jp = StringData::IsLangJp();
  if (textJapanese != nullptr && textJapanese->label) textJapanese->label->color = jp ? colorTextLanguageName : kWhite;
  if (textEnglish != nullptr && textEnglish->label) textEnglish->label->color = jp ? kWhite : colorTextLanguageName;
}

void TitleManager::SetDisableInput(bool isDisable) {
  if (panelInputGuard != nullptr) panelInputGuard->SetActive(isDisable);
}

void TitleManager::SwitchPanel(engine::Node* panel) {
  // Switching to the panel already shown would fade it out and in against itself.
  if (panel == nullptr || panel == panelCurrent) return;
  SetDisableInput(true);
  if (panelCurrent != nullptr) StartSequence(SwitchPanelFade(panelCurrent, intervalFadeMenu, false));
  panelCurrent = panel;
  StartSequence(SwitchPanelFade(panel, intervalFadeMenu, true));
}

void TitleManager::StartShowStory(bool isStart) {
  if (isStoryRunning_ || isStarting_) return;
  isStoryRunning_ = true;
  SwitchPanel(panelStory);
  StartSequence(ShowStory(isStart));
}

bool TitleManager::IsFirstPlay() { return PrefsStore::GetBool(KEY_FIRST_PLAY, false); }
void TitleManager::SetFirstPlay(bool isPlayed) { PrefsStore::SetBool(KEY_FIRST_PLAY, isPlayed); }

void TitleManager::StartWithPlayMode(SettingData::Mode mode) {
  // A second tap during the move must not reload the state and load the town twice.
  if (isStarting_) return;
  isStarting_ = true;
  SetDisableInput(true);
  SettingData::SetPlayMode(mode);
  if (SceneFadeManager* fade = SceneFadeManager::GetInstance()) {
    fade->MoveScene(Const::Scene::Town);
  } else {
    engine::SceneManager::Get().LoadScene(Const::Scene::Town);
  }
}

void TitleManager::RegisterDebugCommands() {
  DebugCommands::Register("first-play", "first-play [on|off]: the opening story counts as played (on) or not",
                          [](engine::HeadlessRunner&, const std::string& args) {
                            if (args != "" && args != "on" && args != "off") {
                              return DebugCommands::Error("debug first-play: use on or off, not " + args);
                            }
                            SetFirstPlay(args != "off");
                            return DebugCommands::Ok();
                          });
}

bool TitleManager::BeginFade(const engine::Node* node, std::uint64_t& token) {
  token = ++nextFade_;
  auto [it, fresh] = fades_.try_emplace(node, token);
  it->second = token;
  return !fresh;
}

bool TitleManager::OwnsFade(const engine::Node* node, std::uint64_t token) const {
  auto it = fades_.find(node);
  return it != fades_.end() && it->second == token;
}

void TitleManager::EndFade(const engine::Node* node, std::uint64_t token) {
  if (OwnsFade(node, token)) fades_.erase(node);
}

engine::Task TitleManager::SwitchPanelFade(engine::Node* panel, float interval, bool isFadeIn) {
  std::uint64_t token = 0;
  // A panel whose fade is cut short goes on from where it was, instead of jumping to full or none.
  const bool interrupted = BeginFade(panel, token);
  panel->SetActive(true);
  if (!panel->group) panel->AddGroup();
  const float target = isFadeIn ? 1.0f : 0.0f;
  float alpha = interrupted ? panel->group->alpha : 1.0f - target;
  panel->group->alpha = alpha;
  // A fade of no length (or a tick of none) jumps to its end instead of looping for ever.
  if (interval > 0.0f && intervalTick > 0.0f) {
    const float step = (isFadeIn ? 1.0f : -1.0f) / (interval / intervalTick);
    while (alpha != target) {
      alpha = StepToward(alpha, step, target);
      panel->group->alpha = alpha;
      co_await engine::Wait{intervalTick};
      if (!OwnsFade(panel, token)) co_return;  // a newer fade of this panel took over
    }
  }
  panel->group->alpha = target;
  if (!isFadeIn) panel->SetActive(false);
  EndFade(panel, token);
  if (panel == panelCurrent) SetDisableInput(false);
}

engine::Task TitleManager::FadeObject(engine::Node* image, engine::Node* text, float interval, bool isFadeIn) {
  engine::Node* subject = image != nullptr ? image : text;
  if (subject == nullptr) co_return;
  std::uint64_t token = 0;
  BeginFade(subject, token);
  if (isFadeIn && image != nullptr && image == imageBottomHide) image->SetActive(true);
  const float target = isFadeIn ? 1.0f : 0.0f;
  float alpha = AlphaOf(image, text);
  if (interval > 0.0f && intervalTick > 0.0f) {
    const float step = (target - alpha) / (interval / intervalTick);
    while (alpha != target) {
      if (isUseSkip && isSkip) break;  // a tap completes the fade
      alpha = StepToward(alpha, step, target);
      SetAlpha(image, text, alpha);
      co_await engine::Wait{intervalTick};
      if (!OwnsFade(subject, token)) co_return;
    }
  }
  SetAlpha(image, text, target);
  if (!isFadeIn && image != nullptr && image == imageBottomHide) image->SetActive(false);
  EndFade(subject, token);
}

engine::Task TitleManager::ShowStory(bool isStart) {
  isUseSkip = false;
  isSkip = false;
  if (textStory != nullptr && textStory->label) {
    textStory->label->text.clear();
    textStory->label->color = {1.0f, 1.0f, 1.0f, 0.0f};
  }
  StartSequence(FadeObject(imageBottomHide, nullptr, intervalFadeStory, true));
  StartSequence(FadeObject(imageBGSepia, nullptr, intervalFadeStory, true));
  // Awaited tasks are named: GCC 12 destroys a temporary awaited in a coroutine twice.
  engine::Task titleOut = FadeObject(imageTitle, nullptr, intervalFadeStory, false);
  co_await titleOut;
  isUseSkip = true;
  for (const Str page : listStory) {
    if (textStory != nullptr && textStory->label) textStory->label->text = StringData::Get(page);
    // A tap that ended the last page's fade-out must not also cut this page's fade-in.
    isSkip = false;
    engine::Task pageIn = FadeObject(nullptr, textStory, intervalFadeStory, true);
    co_await pageIn;
    isSkip = false;
    co_await engine::Until{[this] { return isSkip; }};
    isSkip = false;
    engine::Task pageOut = FadeObject(nullptr, textStory, intervalFadeStory, false);
    co_await pageOut;
  }
  if (isStart) {
    StartSequence(FadeObject(imageBGSepia, nullptr, intervalFadeStory, false));
    SetFirstPlay(true);
    StartWithPlayMode(modeStart);
    co_return;  // the scene is left; the story stays marked as running so nothing else starts
  }
  StartSequence(FadeObject(imageBottomHide, nullptr, intervalFadeStory, false));
  StartSequence(FadeObject(imageBGSepia, nullptr, intervalFadeStory, false));
  engine::Task titleIn = FadeObject(imageTitle, nullptr, intervalFadeStory, true);
  co_await titleIn;
  isUseSkip = false;
  isStoryRunning_ = false;
  OnClickBackTop();
}
