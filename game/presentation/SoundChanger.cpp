/*
 * Reads the music settings of a layout in the constructor and applies them through SoundManager
 * when the scene starts.
 */
#include "game/presentation/SoundChanger.h"

#include <string>

#include "engine/Log.h"
#include "engine/TuningValue.h"

SoundChanger::SoundChanger(const nlohmann::json& params) {
  if (auto it = params.find("bgm"); it != params.end()) {
    const std::string name = it->is_string() ? it->get<std::string>() : "";
    bgm = SoundManager::FindBGM(name);
    // An unknown or non-string name gives Max: it is logged and the current music is left alone.
    isChangeBGM = bgm != SoundManager::BGM::Max;
    if (!isChangeBGM) engine::Log::Error("SoundChanger: unknown music name = " + name);
  }
  if (auto it = params.find("loop"); it != params.end() && it->is_boolean()) isLoopBGM = it->get<bool>();
  intervalBGMFadeOut = engine::TuningValue::Field(params, "fadeOut", intervalBGMFadeOut, 0.0f, 60.0f, "SoundChanger");
}

void SoundChanger::Start() {
  SoundManager& sound = SoundManager::GetInstance();
  if (intervalBGMFadeOut > 0.0f) sound.FadeOutBGM(intervalBGMFadeOut);
  // Not forced, so a scene asking for the piece already chosen lets it play on without a restart.
  if (isChangeBGM) sound.PlayBGM(bgm, false, isLoopBGM);
}
