/*
 * Fills a label once from the text table, unless the shared switch is off.
 */
#include "game/core/StringLoad.h"

#include "engine/Node.h"
#include "game/core/StringData.h"

void StringLoad::Start() {
  if (!isUpdateOnStart) return;
  auto& label = GetNode().label;
  if (!label) return;
  label->text = StringData::Get(stringIdName);
}
