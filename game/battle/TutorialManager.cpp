/*
 * Builds the page viewer from its prefab and runs its buttons. Show only creates the viewer; Start
 * then gathers the pages, wires the buttons and opens the first page. Every page change goes
 * through ShowPage, which keeps page_, the visible page and the number label in step.
 */
#include "game/battle/TutorialManager.h"

#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "game/core/Const.h"
#include "game/core/StringData.h"
#include "game/presentation/SoundManager.h"

TutorialManager* TutorialManager::Show(engine::Node* canvas) {
  if (canvas == nullptr) {
    engine::Scene* scene = engine::SceneManager::Get().Current();
    canvas = scene != nullptr ? scene->Find(Const::Path::Canvas) : nullptr;
  }
  if (canvas == nullptr) {
    engine::Log::Error("TutorialManager.Show: no Canvas to show the pages on");
    return nullptr;
  }
  engine::Node* viewer = engine::LayoutLoader::Instantiate(kPrefab, *canvas);
  if (viewer == nullptr) return nullptr;  // the loader has logged why
  auto* manager = viewer->GetBehaviour<TutorialManager>();
  if (manager == nullptr) {
    engine::Log::Error(std::string("TutorialManager.Show: ") + kPrefab + " has no TutorialManager");
    // Without its manager the viewer would stay on screen with no working buttons, so it is
    // removed, and the null manager is returned below.
    viewer->Destroy();
  }
  return manager;
}

void TutorialManager::Start() {
  engine::Node& root = GetNode();
  pages_.clear();
  if (engine::Node* pages = root.Find("Pages")) {
    // The pointers are borrowed: the child nodes stay owned by the "Pages" node.
    for (const auto& child : pages->Children()) pages_.push_back(child.get());
  }
  if (pages_.empty()) engine::Log::Error("TutorialManager: the viewer has no pages");
  // A missing button is logged and skipped, so the others still get their handlers.
  const auto on = [&root](const char* name, auto click) {
    if (engine::Node* button = root.Find(name); button != nullptr && button->button) button->button->onClick = click;
    else engine::Log::Error(std::string("TutorialManager: no button ") + name);
  };
  on("ButtonNext", [this] { OnClickNext(); });
  on("ButtonPrevious", [this] { OnClickBack(); });
  on("ButtonClose", [this] { OnClickClose(); });
  ShowPage(0);
}

void TutorialManager::ShowPage(int page) {
  page_ = page;
  // Each page is set on or off in the same pass, so whatever was active in the layout is corrected
  // too.
  for (std::size_t i = 0; i < pages_.size(); ++i) pages_[i]->SetActive(static_cast<int>(i) == page);
  if (engine::Node* number = GetNode().Find("TextPage"); number != nullptr && number->label) {
    // page_ counts from 0, the label from 1.
    number->label->text = StringData::Format(Str::TUTORIAL_FMT_PAGE, page + 1, PageCount());
  }
}

void TutorialManager::OnClickNext() {
  SoundManager::PlayButtonSE();
  // With no pages the remainder below would divide by zero.
  if (pages_.empty()) return;
  ShowPage((page_ + 1) % PageCount());
}

void TutorialManager::OnClickBack() {
  SoundManager::PlayButtonSE();
  if (pages_.empty()) return;
  // Adding PageCount first keeps the value from going negative: from page 0 of 5, (0 + 5 - 1) % 5
  // = 4, the last page.
  ShowPage((page_ + PageCount() - 1) % PageCount());
}

void TutorialManager::OnClickClose() {
  SoundManager::PlayButtonSE();
  engine::Scene* scene = GetScene();
  // In its own scene the viewer is the whole screen, so closing has to lead to another scene.
  if (scene != nullptr && scene->Name() == Const::Scene::Tutorial) {
    engine::SceneManager::Get().LoadScene(Const::Scene::Title);
  } else {
    GetNode().Destroy();
  }
}
