// Synthesises one sound effect from its text recipe (see SfxRecipe.h).
// Usage: morvantis_sfxsynth <recipe.sfx> <out.wav>
// A malformed recipe stops the build with "file:N: message".
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/sound/SfxRecipe.h"
#include "tools/sound/SfxSynth.h"
#include "tools/sound/WavWriter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: morvantis_sfxsynth <recipe.sfx> <out.wav>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const auto recipe = SfxRecipe::Parse(text.str(), error);
  if (!recipe) {
    std::cerr << argv[1] << ":" << error << "\n";
    return 1;
  }
  constexpr int kRate = 44100;
  const auto samples = RenderSfx(*recipe, kRate);
  if (!WriteWav16(argv[2], samples, 1, kRate, recipe->seed, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}
