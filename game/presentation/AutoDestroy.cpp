/*
 * Start launches a coroutine that waits and then destroys the node. The interval is copied in at
 * that moment, so changing the field afterwards has no effect.
 */
#include "game/presentation/AutoDestroy.h"

#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/TuningValue.h"

namespace {
engine::Task DestroyAfter(engine::Node* node, float seconds) {
  co_await engine::Wait{seconds};
  node->Destroy();
}
}  // namespace

AutoDestroy::AutoDestroy(const nlohmann::json& params) {
  interval = engine::TuningValue::Field(params, "interval", interval, 0.0f, 3600.0f, "AutoDestroy");
}

void AutoDestroy::Start() { StartSequence(DestroyAfter(&GetNode(), interval)); }
