#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "Str.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Task.h"
#include "game/core/SettingData.h"

namespace engine {
class Node;
}
class SoundManager;

// The title scene: the title picture and its music, and panels (top menu, options, language, staff
// credit, opening story) between which it cross-fades. The mode buttons start a game; on the very first
// choice the opening story plays first. The story can be replayed from the options.
//
// Every panel switch shows the input guard until the new panel has faded in, a switch to the panel
// already shown does nothing, and a new fade of an object takes over from the one running on it (from
// the alpha reached), so quick taps never start two fades of one panel, two stories or two games.
//
// Layout: the screen parts are found by name (ImageTitle, PanelTop, TextStory, ...; see Bind) and the
// buttons by their names inside their panels. The tuning fields may be given as behaviour fields:
// "colorTextLanguageName" ("#RRGGBBAA"), "intervalFadeMenu", "intervalFadeStory", "intervalTick".
class TitleManager : public engine::Behaviour {
 public:
  static constexpr const char* KEY_FIRST_PLAY = "TitleManager.FirstPlay";

  TitleManager();
  explicit TitleManager(const nlohmann::json& params);

  void Start() override;
  void Init();

  void OnClickStoyMode();
  void OnClickChallengeMode();
  void OnClickLanguage();
  void OnClickLanguageJapanese();
  void OnClickLanguageEnglish();
  void OnClickOption();
  void OnClickBackTop();
  void OnClickBackOption();
  void OnClickTutorial();
  void OnClickStory();
  void OnClickPrivacyPolicy();
  void OnClickMail();
  void OnClickTwitter();
  void OnClickStaffCredit();
  void OnClickSkip();

  // The language label in the current language, the chosen language's name in colorTextLanguageName and
  // the other in white; every label of the scene that names a text id follows the language too.
  void UpdateLanguage();
  void SetDisableInput(bool isDisable);
  void SwitchPanel(engine::Node* panel);
  // Switches to the story panel and plays the story; with isStart it ends by starting the game in
  // modeStart. Ignored while a story plays.
  void StartShowStory(bool isStart);

  // Whether the opening story has been played through after a mode choice (shared by both modes).
  static bool IsFirstPlay();
  static void SetFirstPlay(bool isPlayed);  // no flush: the next save of the player state carries it
  // Sets the play mode, then moves to the town. Later calls while the game is starting are ignored.
  void StartWithPlayMode(SettingData::Mode mode);

  // `debug first-play [on|off]`: marks the opening story as played (scripts that test something else
  // skip it) or as not yet played.
  static void RegisterDebugCommands();

  bool IsStoryRunning() const { return isStoryRunning_; }
  bool IsStarting() const { return isStarting_; }

  engine::Node* imageTitle = nullptr;
  engine::Node* imageBGSepia = nullptr;
  engine::Node* imageBottomHide = nullptr;
  engine::Node* panelTop = nullptr;
  engine::Node* panelOption = nullptr;
  engine::Node* panelLanguage = nullptr;
  engine::Node* panelTutorial = nullptr;  // hidden at start; no button shows it (the pages are TutorialManager's)
  engine::Node* panelStaffCredit = nullptr;
  engine::Node* panelStory = nullptr;
  engine::Node* panelInputGuard = nullptr;
  engine::Node* textLanguage = nullptr;
  engine::Node* textJapanese = nullptr;
  engine::Node* textEnglish = nullptr;
  engine::Node* textStory = nullptr;
  engine::Node* textVersion = nullptr;

  engine::Color colorTextLanguageName{0.0f, 1.0f, 0.0f, 1.0f};
  float intervalFadeMenu = 0.5f;
  float intervalFadeStory = 1.0f;
  float intervalTick = 0.1f;
  std::vector<Str> listStory;

  engine::Node* panelCurrent = nullptr;
  SoundManager* soundManager = nullptr;
  SettingData::Mode modeStart = SettingData::Mode::Story;
  bool isUseSkip = false;
  bool isSkip = false;

 private:
  void Bind();
  void PlayClickSound();
  void OnClickMode(SettingData::Mode mode);
  void OpenLink(Str str);
  engine::Task SwitchPanelFade(engine::Node* panel, float interval, bool isFadeIn);
  engine::Task FadeObject(engine::Node* image, engine::Node* text, float interval, bool isFadeIn);
  engine::Task ShowStory(bool isStart);
  // Marks a new fade of `node` as the one that draws it; answers whether another was still running.
  bool BeginFade(const engine::Node* node, std::uint64_t& token);
  bool OwnsFade(const engine::Node* node, std::uint64_t token) const;
  void EndFade(const engine::Node* node, std::uint64_t token);

  nlohmann::json params_;
  engine::Node* panelBeforeLanguage_ = nullptr;  // where the language panel's back button returns
  std::map<const engine::Node*, std::uint64_t> fades_;  // the running fade of each object
  std::uint64_t nextFade_ = 0;
  bool isStoryRunning_ = false;
  bool isStarting_ = false;
};
