#include "game/town/ScenarioSetup.h"

#include "game/town/ScenarioCoreCommands.h"
#include "game/town/ServiceCommands.h"

void ScenarioSetup::Install() {
  ScenarioCoreCommands::Install();
  ServiceCommands::Install();
}
