#pragma once
#include <vector>

#include "tools/sound/SfxRecipe.h"

// Renders a recipe to mono samples at `rate`: voices mixed, the room added, the peak set, both ends faded
// so the clip starts and stops on silence.
std::vector<float> RenderSfx(const SfxRecipe& recipe, int rate);
