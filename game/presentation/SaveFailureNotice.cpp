/*
 * Turns a failed save into one log line and one dialog per run. Report sets the told flag, formats
 * the text and starts a persistent sequence, which waits for a usable Canvas and then opens the
 * dialog. The flag's address doubles as the owner key of that sequence, so Forget can cancel a
 * dialog still waiting.
 */
#include "game/presentation/SaveFailureNotice.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Task.h"
#include "game/core/StringData.h"
#include "game/presentation/DialogOk.h"

namespace {

bool& TellState() {
  static bool told = false;
  return told;
}

engine::Node* CanvasNow() {
  auto& scenes = engine::SceneManager::Get();
  engine::Scene* scene = scenes.Current();
  // With a scene change pending, the current Canvas is about to go and would take the dialog with
  // it.
  if (scene == nullptr || !scenes.PendingScene().empty()) return nullptr;
  return scene->Find("Canvas");
}

// The text is taken by value because the coroutine outlives the failure it was made from.
engine::Task ShowWhenAScreenIsUp(std::string text) {
  engine::Until screen{[] { return CanvasNow() != nullptr; }};  // named: GCC 12 and awaited temporaries
  co_await screen;
  // The Canvas is looked up afresh after the wait instead of being kept across it.
  DialogOk::Show(0, CanvasNow(), text, [](int, DialogOk::Result) {});
}

}  // namespace

void SaveFailureNotice::Install() { PrefsStore::SetWriteFailureHandler(Report); }

std::string SaveFailureNotice::Text(const PrefsStore::WriteFailure& failure) {
  const std::string folder = failure.folder.string();
  switch (failure.kind) {
    case PrefsStore::WriteFailure::Kind::ReadOnly:
      return StringData::Format(Str::SAVE_FAILED_READONLY, folder);
    case PrefsStore::WriteFailure::Kind::Full:
      return StringData::Format(Str::SAVE_FAILED_FULL, folder);
    case PrefsStore::WriteFailure::Kind::Other:
      break;
  }
  return StringData::Format(Str::SAVE_FAILED_OTHER, folder, failure.detail);
}

void SaveFailureNotice::Report(const PrefsStore::WriteFailure& failure) {
  if (TellState()) return;
  // Set before the dialog is up, so further failures during the wait do not queue more dialogs.
  TellState() = true;
  engine::Log::Error("Save: progress cannot be saved in " + failure.folder.string() + ": " + failure.detail +
                     "; the player is told once");
  auto& persistent = engine::SceneManager::Get().PersistentSequences();
  persistent.Start(ShowWhenAScreenIsUp(Text(failure)), &TellState());
}

bool SaveFailureNotice::Told() { return TellState(); }

void SaveFailureNotice::Forget() {
  TellState() = false;
  engine::SceneManager::Get().PersistentSequences().CancelOwner(&TellState());
}
