/*
 * Keeps one shared table from type names to factories, filled through Register and read by Create
 * when a layout attaches a behaviour.
 */
#include "engine/BehaviourRegistry.h"

#include "engine/Behaviour.h"

namespace engine {

BehaviourRegistry& BehaviourRegistry::Get() {
  static BehaviourRegistry registry;
  return registry;
}

void BehaviourRegistry::Register(std::string type, Factory factory) {
  // A second registration under the same name replaces the first factory.
  factories_[std::move(type)] = std::move(factory);
}

bool BehaviourRegistry::Has(std::string_view type) const { return factories_.find(type) != factories_.end(); }

std::unique_ptr<Behaviour> BehaviourRegistry::Create(std::string_view type, Node& node,
                                                     const nlohmann::json& params) const {
  auto it = factories_.find(type);
  if (it == factories_.end()) return nullptr;
  return it->second(node, params);
}

}  // namespace engine
