/*
 * Compares three things that must agree: the sound slots in SoundManager, the clip files on disk
 * and the names written in layouts and animations. The slots are checked once across all asset
 * folders, since a clip may lie in any of them. Files and names are then checked folder by folder.
 * Findings go into the ContentReport and checking carries on, so one run lists as many problems as
 * it can.
 */
#include "game/presentation/SoundCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/OggInfo.h"
#include "engine/Resources.h"
#include "engine/WavInfo.h"
#include "game/core/ContentReport.h"
#include "game/presentation/SoundManager.h"

namespace {

namespace fs = std::filesystem;
using SE = SoundManager::SE;
using BGM = SoundManager::BGM;

// The limits differ at the edge: music of exactly 10 s and an effect of exactly 10 s pass, while a
// click of exactly 0.5 s is reported.
constexpr float kShortestMusic = 10.0f;
constexpr float kLongestEffect = 10.0f;
constexpr float kLongestClick = 0.5f;
// Interface sounds: heard on every tap, so they must be over before the next one.
constexpr std::array<SE, 3> kClicks{SE::ButtonPush, SE::TitleMenuClick, SE::CardMatch};

// Tidies the path for the report without touching the disk: "a/../b" is shown as "b".
std::string Shown(const fs::path& file) { return file.lexically_normal().string(); }

void CheckSlots(ContentReport& report) {
  for (int i = 0; i < SoundManager::kSECount; ++i) {
    const auto type = static_cast<SE>(i);
    const auto file = engine::Resources::Resolve(SoundManager::SEPath(type), {".ogg", ".wav"});
    // For a silent slot the test is turned round: a clip that exists is the finding, a missing one
    // is fine.
    if (SoundManager::IsSilent(type)) {
      if (file) report.Add(Shown(*file), 0, "this effect is kept silent, so the clip is never played");
    } else if (!file) {
      report.Add(SoundManager::SEPath(type) + ": missing clip (no .ogg or .wav in any asset folder)");
    }
  }
  for (int i = 0; i < SoundManager::kBGMCount; ++i) {
    const auto type = static_cast<BGM>(i);
    if (!engine::Resources::Resolve(SoundManager::BGMPath(type), {".ogg", ".wav"})) {
      report.Add(SoundManager::BGMPath(type) + ": missing clip (no .ogg or .wav in any asset folder)");
    }
  }
}

// One clip file as a member of its family ("SE" or "BGM").
void CheckClipFile(const std::string& family, const fs::path& file, ContentReport& report) {
  const std::string shown = Shown(file);
  float seconds = 0.0f;
  // CheckFolder lets through just .ogg and .wav, so whatever is not .ogg is read as .wav here.
  const std::string problem =
      file.extension() == ".ogg" ? engine::OggInfo::Check(file, &seconds) : engine::WavInfo::Check(file, &seconds);
  if (!problem.empty()) {
    report.Add(shown, 0, problem);
    // A clip that failed to decode has no length to rely on, so name and length are not judged.
    return;
  }
  const std::string name = file.stem().string();
  char length[32];
  std::snprintf(length, sizeof length, "%.2f s", static_cast<double>(seconds));
  if (family == "BGM") {
    // The file name without its extension must be a slot name. A file called "Max" is reported as
    // well, because the search stops short of that end marker.
    if (SoundManager::FindBGM(name) == BGM::Max) report.Add(shown, 0, "not the name of any music");
    else if (seconds < kShortestMusic) report.Add(shown, 0, std::string("a music loop of only ") + length);
    return;
  }
  const SE type = SoundManager::FindSE(name);
  if (type == SE::Max) {
    report.Add(shown, 0, "not the name of any sound effect");
  } else if (std::find(kClicks.begin(), kClicks.end(), type) != kClicks.end() && seconds >= kLongestClick) {
    // Clicks are tested before the general limit, so a CardMatch clip of 0.62 s gets this message,
    // while a Slash clip of that length passes.
    report.Add(shown, 0, std::string("an interface sound must be under 0.5 s, this one is ") + length);
  } else if (seconds > kLongestEffect) {
    report.Add(shown, 0, std::string("an effect of ") + length + " (10 s at most)");
  }
}

void CheckFolder(const fs::path& root, ContentReport& report) {
  for (const char* family : {"SE", "BGM"}) {
    const fs::path folder = root / "Sounds" / family;
    std::error_code ec;
    // The error code overload does not throw, and a root without this folder is skipped.
    if (!fs::is_directory(folder, ec)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const auto ext = entry.path().extension();
      if (entry.is_regular_file() && (ext == ".ogg" || ext == ".wav")) files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) CheckClipFile(family, file, report);
  }
}

// Every "bgm" of a SoundChanger or StoryManager in the layouts, every "se" of an animation.
void CheckNames(const fs::path& root, ContentReport& report) {
  auto jsonFiles = [&](const char* sub) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(root / sub, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root / sub, ec)) {
      if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
  };
  auto parse = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return nlohmann::json::parse(in, nullptr, false);  // discarded on a syntax error: the layout check reports it
  };
  for (const auto& file : jsonFiles("Layouts")) {
    const auto doc = parse(file);
    // Walks the whole document with a stack of its own, so a behaviour is found at any depth. The
    // pointers lead into doc, which must stay alive and unchanged during the walk. A discarded
    // document is neither object nor array, so the loop ends after one turn.
    std::vector<const nlohmann::json*> stack{&doc};
    while (!stack.empty()) {
      const nlohmann::json& node = *stack.back();
      stack.pop_back();
      if (node.is_object()) {
        const auto type = node.find("type");
        const auto bgm = node.find("bgm");
        // A "bgm" that is missing or not a string is passed over; just a string that names no
        // music is reported.
        if (type != node.end() && type->is_string() && (*type == "SoundChanger" || *type == "StoryManager") &&
            bgm != node.end() && bgm->is_string() && SoundManager::FindBGM(bgm->get<std::string>()) == BGM::Max) {
          report.Add(Shown(file), 0, type->get<std::string>() + ": unknown music \"" + bgm->get<std::string>() + "\"");
        }
      }
      if (node.is_structured()) {
        for (const auto& child : node) stack.push_back(&child);
      }
    }
  }
  for (const auto& file : jsonFiles("Anims")) {
    const auto doc = parse(file);
    // Also drops files that failed to parse. The name is looked for at the top level alone, unlike
    // in the layouts.
    if (!doc.is_object()) continue;
    const auto se = doc.find("se");
    // An empty "se" is accepted as no sound.
    if (se != doc.end() && se->is_string() && !se->get<std::string>().empty() &&
        SoundManager::FindSE(se->get<std::string>()) == SE::Max) {
      report.Add(Shown(file), 0, "unknown sound effect \"" + se->get<std::string>() + "\"");
    }
  }
}

}  // namespace

void SoundCheck::Check(ContentReport& report) {
  CheckSlots(report);
  std::set<fs::path> seen;
  for (const auto& root : engine::Resources::Roots()) {
    // Two roots that lead to the same folder, by a link or a relative path, are checked once;
    // insert returns false for the second.
    if (!seen.insert(fs::weakly_canonical(root)).second) continue;
    CheckFolder(root, report);
    CheckNames(root, report);
  }
}
