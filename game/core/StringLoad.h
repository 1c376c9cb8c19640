#pragma once
#include <string>

#include "engine/Behaviour.h"

// Puts the text of a Str id, named by stringIdName, into its node's label when the scene starts.
class StringLoad : public engine::Behaviour {
 public:
  static inline bool isUpdateOnStart = true;

  std::string stringIdName;

  void Start() override;
};
