/*
 * Plays a list of story panels one after another and then loads the next scene. The constructor
 * only reads the music settings and keeps the layout data; Start calls Bind to turn object names
 * into nodes, hides the panels and launches the ShowPanels coroutine. Taps reach that coroutine
 * through the shared isSkipped flag, which it clears at set points so that one tap does not count
 * for two steps. Fades report back through callbacks that the coroutine waits for.
 */
#include "game/presentation/StoryManager.h"

#include <memory>

#include "engine/Log.h"
#include "engine/TuningValue.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/presentation/SceneFadeManager.h"

namespace {
float Seconds(const nlohmann::json& j, const char* key, float fallback, float max) {
  return engine::TuningValue::Field(j, key, fallback, 0.0f, max, "StoryManager.panels");
}
// A missing or non-string field gives an empty string, which the callers treat as "not set".
std::string Text(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

StoryManager::StoryManager(const nlohmann::json& params) : params_(params) {
  // Without the field the default music stays; an unknown name leaves Max, and Start then plays
  // nothing.
  if (const std::string name = Text(params, "bgm"); !name.empty()) {
    bgm = SoundManager::FindBGM(name);
    if (bgm == SoundManager::BGM::Max) engine::Log::Error("StoryManager: unknown music name = " + name);
  }
  if (auto it = params.find("loop"); it != params.end() && it->is_boolean()) isLoopBGM = it->get<bool>();
}

void StoryManager::Bind() {
  engine::Scene* scene = GetScene();
  auto find = [&](const std::string& name) -> engine::Node* {
    // An unset name is allowed and gives null without an error; only a name that matches nothing
    // is logged.
    if (name.empty()) return nullptr;
    engine::Node* node = GetNode().Find(name);
    if (node == nullptr && scene != nullptr) node = scene->Find(name);
    if (node == nullptr) engine::Log::Error("StoryManager: no object named " + name);
    return node;
  };
  if (panelForSkip == nullptr) panelForSkip = find(Text(params_, "skip"));
  if (panelForSkip != nullptr && panelForSkip->button) panelForSkip->button->onClick = [this] { OnClickForSkip(); };
  if (engine::Node* credits = find(Text(params_, "credits")); credits != nullptr && credits->button) {
    credits->button->onClick = [this] { OnClickCredits(); };
  }
  if (sceneFadeManager == nullptr && scene != nullptr) {
    sceneFadeManager = scene->FindBehaviour<SceneFadeManager>("SceneFadeManager");
  }
  // Panels filled in beforehand win over the layout list; the buttons above are wired either way.
  if (!listStoryData.empty()) return;
  auto panels = params_.find("panels");
  if (panels == params_.end() || !panels->is_array()) return;
  for (const auto& p : *panels) {
    StoryData data;
    data.panelStory = find(Text(p, "panel"));
    // Entries without a panel are dropped here, so Start and ShowPanels can use panelStory without
    // a null check.
    if (data.panelStory == nullptr) continue;
    data.intervalFadeIn = Seconds(p, "fadeIn", data.intervalFadeIn, SceneFadeManager::kMaxFade);
    data.intervalShow = Seconds(p, "show", data.intervalShow, 3600.0f);
    data.intervalFadeOut = Seconds(p, "fadeOut", data.intervalFadeOut, SceneFadeManager::kMaxFade);
    data.panelLastInput = find(Text(p, "lastInput"));
    if (auto it = p.find("autoNext"); it != p.end() && it->is_boolean()) data.isAutoNext = it->get<bool>();
    listStoryData.push_back(data);
  }
}

void StoryManager::Start() {
  Bind();
  if (bgm != SoundManager::BGM::Max) SoundManager::GetInstance().PlayBGM(bgm, true, isLoopBGM);
  for (const StoryData& data : listStoryData) {
    data.panelStory->SetActive(false);
    if (data.panelLastInput != nullptr) data.panelLastInput->SetActive(false);
  }
  StartSequence(ShowPanels());
}

void StoryManager::OnClickForSkip() {
  // The flag ends the wait for a tap in ShowPanels, but does not shorten the timed wait of an
  // isAutoNext panel.
  isSkipped = true;
  if (sceneFadeManager != nullptr) sceneFadeManager->Skip();
}

void StoryManager::OnClickCredits() {
  if (sceneFadeManager != nullptr) {
    sceneFadeManager->MoveScene(kNextScene);
  } else {
    engine::SceneManager::Get().LoadScene(kNextScene);
  }
}

engine::Task StoryManager::ShowPanels() {
  bool isWaitInput = false;
  for (std::size_t index = 0; index < listStoryData.size(); ++index) {
    // This reference is held across the waits below, so listStoryData must not change while the
    // sequence runs.
    const StoryData& data = listStoryData[index];
    data.panelStory->SetActive(true);
    // A fade-in of no length still runs: it lifts the cover the previous panel faded out to.
    if (sceneFadeManager != nullptr) {
      // Shared, so a fade that outlives this sequence writes to nothing that is gone.
      auto faded = std::make_shared<bool>(false);
      sceneFadeManager->FadeIn(data.intervalFadeIn, [faded] { *faded = true; });
      engine::Until fadedIn{[faded] { return *faded; }};  // named: a temporary here is destroyed twice by GCC 12
      co_await fadedIn;
    }
    // Forgets a tap made during the fade-in, which would otherwise dismiss a panel waiting for
    // input at once.
    isSkipped = false;
    if (data.panelLastInput != nullptr) {
      if (panelForSkip != nullptr) panelForSkip->SetActive(false);
      data.panelLastInput->SetActive(true);
      isWaitInput = true;
      // Skips the timed wait, the fade-out and the music fade, so a closing panel stays up with
      // its music playing.
      continue;
    }
    if (data.isAutoNext) {
      co_await engine::Wait{data.intervalShow};
    } else {
      engine::Until tapped{[this] { return isSkipped; }};
      co_await tapped;
    }
    isSkipped = false;
    const bool last = index + 1 == listStoryData.size();
    if (sceneFadeManager != nullptr) {
      auto hidden = std::make_shared<bool>(false);
      sceneFadeManager->FadeOut(data.intervalFadeOut, [hidden] { *hidden = true; });
      // The music fades over the same time as the picture: 0.5 seconds for both with the default
      // intervalFadeOut.
      if (last) SoundManager::GetInstance().FadeOutBGM(data.intervalFadeOut);
      engine::Until fadedOut{[hidden] { return *hidden; }};
      co_await fadedOut;
      // Hidden only after the fade has reported its end; earlier, the panel would vanish while
      // still fading.
      data.panelStory->SetActive(false);
    } else {
      data.panelStory->SetActive(false);
    }
  }
  // An empty list falls straight through to here and loads the next scene at once. After a closing
  // panel this is skipped, and leaving is up to OnClickCredits.
  if (!isWaitInput) engine::SceneManager::Get().LoadScene(kNextScene);
}
