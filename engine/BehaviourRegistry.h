#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Behaviour;
class Node;

// Behaviours that layout files may attach by type name: {"behaviours": [{"type": "DialogYesNo"}]}.
// A factory receives the node and the entry's other fields (tuning values of the controller).
class BehaviourRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Behaviour>(Node&, const nlohmann::json& params)>;

  static BehaviourRegistry& Get();
  void Register(std::string type, Factory factory);
  template <typename T>
  void Register(std::string type) {
    Register(std::move(type), [](Node&, const nlohmann::json&) { return std::make_unique<T>(); });
  }
  bool Has(std::string_view type) const;
  std::unique_ptr<Behaviour> Create(std::string_view type, Node& node, const nlohmann::json& params) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
