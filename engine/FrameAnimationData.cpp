/*
 * Turns an animation's JSON text into checked playback data. Load fetches the text and hands it to
 * Parse, which checks the fields one by one. The first problem is logged and drops the whole
 * animation, so a caller never gets half-read data.
 */
#include "engine/FrameAnimationData.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {
namespace {
constexpr double kMaxInterval = 3600.0;
constexpr double kMaxSize = 10000.0;
}  // namespace

std::optional<FrameAnimationData> FrameAnimationData::Load(std::string_view resourcePath) {
  auto text = Resources::LoadText("Anims/" + std::string(resourcePath), ".json");
  if (!text) return std::nullopt;
  return Parse(*text, "Anims/" + std::string(resourcePath) + ".json");
}

std::optional<FrameAnimationData> FrameAnimationData::Parse(std::string_view text, std::string_view source) {
  const std::string where(source);
  // Logs and returns the empty result in one go, so a failed check can simply return fail(...).
  auto fail = [&](const std::string& why) -> std::optional<FrameAnimationData> {
    Log::Error("Animation " + where + ": " + why);
    return std::nullopt;
  };
  // With exceptions turned off, bad syntax comes back as a discarded value, which the next line
  // tests.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  FrameAnimationData data;
  for (const auto& [key, v] : j.items()) {
    if (key == "frames") {
      if (!v.is_array()) return fail("frames must be a list of picture paths");
      for (const auto& f : v) {
        if (!f.is_string()) return fail("frames must be a list of picture paths");
        data.frames.push_back(f.get<std::string>());
      }
    } else if (key == "intervals") {
      if (!v.is_array()) return fail("intervals must be a list of seconds");
      for (const auto& s : v) {
        // The type is tested first because get<double>() throws on a value that is not a number.
        if (!s.is_number() || !(s.get<double>() >= 0 && s.get<double>() <= kMaxInterval)) {
          return fail("intervals must be seconds from 0 to 3600");
        }
        data.intervals.push_back(s.get<float>());
      }
    } else if (key == "loop" || key == "destroyOnFinished" || key == "autoStart") {
      if (!v.is_boolean()) return fail(key + " must be true or false");
      (key == "loop" ? data.loop : key == "autoStart" ? data.autoStart : data.destroyOnFinished) = v.get<bool>();
    } else if (key == "se") {
      if (!v.is_string()) return fail("se must be a sound effect name");
      data.se = v.get<std::string>();
    } else if (key == "size") {
      auto inRange = [](const nlohmann::json& n) {
        return n.is_number() && n.get<double>() >= 0 && n.get<double>() <= kMaxSize;
      };
      if (!v.is_array() || v.size() != 2 || !inRange(v[0]) || !inRange(v[1])) {
        return fail("size must be [width, height], each from 0 to 10000");
      }
      data.width = v[0].get<float>();
      data.height = v[1].get<float>();
    } else if (key != "comment") {
      // A misspelt name such as "lop" fails the load instead of quietly leaving the default in
      // place.
      return fail("unknown field " + key);
    }
  }
  // Both lists are complete only after the loop. Three frames with two intervals are refused, and
  // so are frames with no intervals field at all.
  if (data.frames.empty()) return fail("no frames");
  if (data.frames.size() != data.intervals.size()) return fail("frames and intervals differ in count");
  return data;
}

}  // namespace engine
