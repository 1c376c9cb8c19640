#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/core/StringData.h"
#include "support/TempDir.h"

// A fresh data folder over the shipped tables, the story mode, Japanese texts and a scripted random source
// (empty: every draw answers its low bound).
class BattleRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.UseAsDataDir();
    engine::Log::SetQuiet(true);
    engine::Resources::SetRoots({MORVANTIS_ASSETS});
    PrefsStore::Reopen();
    SettingData::SetPlayMode(SettingData::Mode::Story);
    StringData::SetLanguage(StringData::Lang::Japanese);
    auto scripted = std::make_unique<engine::ScriptedRandom>();
    random = scripted.get();
    engine::Random::Install(std::move(scripted));
  }
  void TearDown() override {
    engine::Random::Install(std::make_unique<engine::SeededRandom>(1));
    engine::Log::SetQuiet(false);
  }
  void Rolls(std::initializer_list<int> values) {
    for (int v : values) random->PushInt(v);
  }

  TempDir data;
  engine::ScriptedRandom* random = nullptr;
};
