/*
 * Swaps the sprite of one node at a fixed interval, going through a list of patterns and back to
 * the first picture. The constructor reads names and timing from the layout, Start turns them into
 * nodes and remembers the first sprite, and Update adds up frame time and steps the picture.
 */
#include "game/presentation/ImageAnimation.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/TuningValue.h"
#include "engine/Node.h"

ImageAnimation::ImageAnimation(const nlohmann::json& params) {
  if (auto it = params.find("first"); it != params.end() && it->is_string()) firstName_ = it->get<std::string>();
  if (auto it = params.find("replace"); it != params.end() && it->is_string()) replaceName_ = it->get<std::string>();
  if (auto it = params.find("patterns"); it != params.end() && it->is_array()) {
    for (const auto& p : *it) {
      if (p.is_string()) spritePatterns.push_back(p.get<std::string>());
    }
  }
  intervalNextImage = engine::TuningValue::Field(params, "interval", intervalNextImage, kMinInterval, 3600.0f,
                                                 "ImageAnimation");
}

void ImageAnimation::Start() {
  engine::Node& self = GetNode();
  // A node set from code before Start is kept; otherwise an empty name means this object itself.
  if (imageFirst == nullptr) imageFirst = firstName_.empty() ? &self : self.Find(firstName_);
  if (imageReplace == nullptr) imageReplace = replaceName_.empty() ? &self : self.Find(replaceName_);
  if (imageFirst == nullptr || imageReplace == nullptr || !imageFirst->image) {
    engine::Log::Error("ImageAnimation: no picture to animate on " + self.Path());
    // With imageReplace null, Update returns at once.
    imageFirst = imageReplace = nullptr;
    return;
  }
  if (!imageReplace->image) imageReplace->AddImage();
  firstSprite_ = imageFirst->image->sprite;
  imageReplace->image->color = imageFirst->image->color;
  // The colour must be copied before this line, or the replacement would turn invisible too. When
  // both are the same node, it has to stay visible.
  if (imageReplace != imageFirst) imageFirst->image->color.a = 0.0f;  // no longer drawn
  imageReplace->image->sprite = firstSprite_;
}

void ImageAnimation::Update(float deltaSeconds) {
  if (imageReplace == nullptr || !(intervalNextImage > 0.0f)) return;
  interval += deltaSeconds;
  // Whole cycles behind (a long frame, or a tiny interval set from code) are dropped, so the loop below
  // takes at most one cycle of pictures however the numbers stand.
  const float cycle = intervalNextImage * static_cast<float>(spritePatterns.size() + 1);
  // With 3 patterns at 0.25 s a cycle is 1 s: an interval of 2.6 becomes 0.6, which gives two
  // steps and leaves 0.1.
  if (interval >= cycle) interval = std::fmod(interval, cycle);
  for (std::size_t steps = 0; interval >= intervalNextImage && steps <= spritePatterns.size(); ++steps) {
    interval -= intervalNextImage;
    const int count = static_cast<int>(spritePatterns.size());
    // index is the next pattern to show; once past the last one, the first sprite returns.
    if (index < count) {
      imageReplace->image->sprite = spritePatterns[static_cast<std::size_t>(index)];
      ++index;
    } else {
      imageReplace->image->sprite = firstSprite_;
      index = 0;
    }
  }
}
