#include "game/presentation/AutoDestroy.h"

#include "engine/Node.h"
#include "engine/Task.h"

namespace {
engine::Task DestroyAfter(engine::Node* node, float seconds) {
  co_await engine::Wait{seconds};
  node->Destroy();
}
}  // namespace

AutoDestroy::AutoDestroy(const nlohmann::json& params) {
  if (auto it = params.find("interval"); it != params.end() && it->is_number()) interval = it->get<float>();
}

void AutoDestroy::Start() { StartSequence(DestroyAfter(&GetNode(), interval)); }
