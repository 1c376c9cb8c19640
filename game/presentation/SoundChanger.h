#pragma once
#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "game/presentation/SoundManager.h"

// Changes or fades the music when its scene starts. Layout fields: "bgm" (a music name; sets isChangeBGM),
// "loop", "fadeOut" (seconds).
class SoundChanger : public engine::Behaviour {
 public:
  SoundChanger() = default;
  explicit SoundChanger(const nlohmann::json& params);
  void Start() override;

  bool isChangeBGM = false;
  SoundManager::BGM bgm = SoundManager::BGM::Max;
  bool isLoopBGM = true;
  float intervalBGMFadeOut = 0.0f;
};
