/*
 * Builds an animated picture under a canvas and steps it through its frames in a coroutine. Loaded
 * frame data passes through Setup into clip and intervals, which StartAnimation walks until Finish
 * runs the callbacks. Setup has to come before a run, because it creates the child image that
 * ShowFrame writes to. A play request made before the object has started is remembered and
 * honoured in Start.
 */
#include "game/presentation/SpriteAnimation.h"

#include <numeric>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PictureInfo.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace {
constexpr float kItemImageScale = 3.0f;
constexpr float kFallbackSize = 240.0f;
}  // namespace

SpriteAnimation* SpriteAnimation::Show(engine::Node* canvas, const std::string& name, Callback onFinished,
                                       float posX) {
  return ShowItemImage(canvas, name, "", std::move(onFinished), posX);
}

SpriteAnimation* SpriteAnimation::ShowItemImage(engine::Node* canvas, const std::string& name,
                                                const std::string& imagePath, Callback onFinished, float posX) {
  if (canvas == nullptr) {
    // Without a canvas the current scene's object named "Canvas" is used.
    if (engine::Scene* scene = engine::SceneManager::Get().Current()) canvas = scene->Find("Canvas");
  }
  if (canvas == nullptr) {
    engine::Log::Error("SpriteAnimation.Show: no Canvas for " + name);
    return nullptr;
  }
  auto data = engine::FrameAnimationData::Load(name);
  if (!data) return nullptr;  // logged by the loader
  // The node is named by the part after the last slash: "Battle/Hit" gives "Hit", and a name
  // without a slash is used whole.
  const auto slash = name.find_last_of('/');
  engine::Node& node = canvas->CreateChild(slash == std::string::npos ? name : name.substr(slash + 1));
  SpriteAnimation* anim = node.AddBehaviour<SpriteAnimation>();
  anim->Setup(*data);
  if (onFinished) anim->onFinished.push_back(std::move(onFinished));
  if (!imagePath.empty()) {
    engine::Node& item = node.CreateChild("ImageItem");
    item.AddImage().sprite = imagePath;
    if (auto size = engine::PictureInfo::PixelSize(imagePath)) {
      item.rect.size = {kItemImageScale * static_cast<float>(size->width),
                        kItemImageScale * static_cast<float>(size->height)};
    } else {
      // Only the size stays unset; the animation still plays and is returned.
      engine::Log::Error("SpriteAnimation.ShowItemImage: missing picture " + imagePath);
    }
  }
  if (posX != 0.0f) node.rect.position.x = posX;
  return anim;
}

void SpriteAnimation::Setup(const engine::FrameAnimationData& data) {
  clip = data.frames;
  intervals = data.intervals;
  // One interval per frame lets StartAnimation index both lists alike, and cuts surplus entries
  // that GetAnimationSecond would otherwise add.
  intervals.resize(clip.size(), 0.0f);  // a missing interval waits nothing
  isLoop = data.loop;
  destroyOnFinished = data.destroyOnFinished;
  isAutoStart = data.autoStart;
  width = data.width;
  height = data.height;
  se = SoundManager::SE::Max;
  if (!data.se.empty()) {
    se = SoundManager::FindSE(data.se);
    if (se == SoundManager::SE::Max) engine::Log::Error("SpriteAnimation: unknown sound effect = " + data.se);
  }
  if (animTargetImage == nullptr) {
    // The frames go on a child, so hiding them does not stop the object itself.
    animTargetImage = GetNode().FindChild("AnimImage");
    if (animTargetImage == nullptr) animTargetImage = &GetNode().CreateChild("AnimImage");
  }
  if (!animTargetImage->image) animTargetImage->AddImage();
  animTargetImage->SetActive(false);
  // Removal goes first among the finish callbacks; it is deferred, so the caller's callbacks still run.
  if (destroyOnFinished) {
    onFinished.insert(onFinished.begin(), [this] { GetNode().Destroy(); });
  }
}

void SpriteAnimation::Start() {
  // Objects made by ShowItemImage already have their frames here, so only those built from a
  // resource name load now.
  if (clip.empty() && !resource.empty()) {
    if (auto data = engine::FrameAnimationData::Load(resource)) Setup(*data);
  }
  if (isAutoStart || startRequested_) PlayAnimation();
}

void SpriteAnimation::PlayAnimation() {
  if (!IsStarted()) {
    startRequested_ = true;  // runs when the object starts
    return;
  }
  // A restart drops the current run before it reaches Finish, so the callbacks wait for the end of
  // the new run.
  if (running_) StopSequences();
  StartSequence(StartAnimation(), isLoop ? engine::Sequencer::Kind::Loop : engine::Sequencer::Kind::OneShot);
}

// StopAnimation lets the run end through Finish after its current wait; this drops the run
// instead, so onFinished is not called.
void SpriteAnimation::RemoveAnimation() {
  isBreak = true;
  StopSequences();  // nothing more runs, not even in this frame
  running_ = false;
  GetNode().Destroy();
}

void SpriteAnimation::SetPosY(float y) { GetNode().rect.position.y = y; }

float SpriteAnimation::GetAnimationSecond() const {
  // The length of a non-looping run. With 0.1, 0.2 and 0.3 that is 0.6, while later passes of a
  // loop skip intervals[0] and take 0.5.
  return std::accumulate(intervals.begin(), intervals.end(), 0.0f);
}

const std::string& SpriteAnimation::CurrentFrame() const {
  static const std::string kNone;
  return animTargetImage != nullptr && animTargetImage->image ? animTargetImage->image->sprite : kNone;
}

void SpriteAnimation::ShowFrame(int index) {
  if (animTargetImage == nullptr || index < 0 || index >= static_cast<int>(clip.size())) return;
  const std::string& frame = clip[static_cast<std::size_t>(index)];
  animTargetImage->image->sprite = frame;
  // A fixed size needs both width and height; with only one set, the frame's own pixel size is
  // used.
  if (width > 0.0f && height > 0.0f) {
    animTargetImage->rect.size = {width, height};
  } else if (auto size = engine::PictureInfo::PixelSize(frame)) {
    animTargetImage->rect.size = {static_cast<float>(size->width), static_cast<float>(size->height)};
  } else {
    animTargetImage->rect.size = {kFallbackSize, kFallbackSize};
  }
}

engine::Task SpriteAnimation::StartAnimation() {
  running_ = true;
  const int count = static_cast<int>(clip.size());
  currentClip = 0;
  if (count == 0) {
    Finish();
    co_return;
  }
  ShowFrame(0);
  animTargetImage->SetActive(true);
  // Sits outside the loop below, so a looping animation sounds once per run and not once per pass.
  if (se != SoundManager::SE::Max) SoundManager::GetInstance().PlaySE(se, true);
  // With intervals 0.1, 0.2 and 0.3, frame 1 replaces frame 0 at 0.3 and frame 2 goes up at 0.6,
  // just as the run ends.
  for (;;) {
    if (currentClip < count) {
      co_await engine::Wait{intervals[static_cast<std::size_t>(currentClip)]};
    } else if (isLoop && count == 1) {
      co_await engine::Wait{intervals[0]};  // a one-frame loop would otherwise never wait
    }
    // Checked only after a wait, so a stop takes effect when the current wait is over. Clearing
    // the flag keeps it from ending the next run too.
    if (isBreak) {
      isBreak = false;
      break;
    }
    if (currentClip >= count) {
      if (!isLoop) break;
      currentClip = 0;
    }
    ShowFrame(currentClip);
    ++currentClip;
  }
  Finish();
}

void SpriteAnimation::Finish() {
  // Cleared before the callbacks, so one that calls PlayAnimation does not stop the sequence it is
  // being called from.
  running_ = false;
  auto callbacks = onFinished;  // a callback may add more
  for (auto& callback : callbacks) {
    if (callback) callback();
  }
}
