/*
 * Gives the script its vocabulary by running each command group's Install in turn, so a new group
 * of words needs its own call here.
 */
#include "game/town/ScenarioSetup.h"

#include "game/town/MerchantCommands.h"
#include "game/town/ScenarioBattleCommands.h"
#include "game/town/ScenarioCoreCommands.h"
#include "game/town/ServiceCommands.h"
#include "game/town/ShopCommands.h"
#include "game/town/ViruzCommands.h"

void ScenarioSetup::Install() {
  ScenarioCoreCommands::Install();
  ServiceCommands::Install();
  ShopCommands::Install();
  MerchantCommands::Install();
  ViruzCommands::Install();
  ScenarioBattleCommands::Install();
}
