// Label markup and message typing: the colour spans a label reads, and the steps a message types in.
// Every typed step must show a beginning of the finished text, and the last step must read as the
// message itself: typing and the label share one reading of markup.
#include <string>

#include "engine/RichText.h"
#include "fuzz/FuzzSupport.h"
#include "game/presentation/TextMessageManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int chars = 1 + data[0] % 4;
  const std::string_view message = fuzz::AsText(data + 1, size - 1);
  const std::string visible = engine::RichText::Strip(message);
  const auto steps = TextMessageManager::TypingSteps(message, chars);
  for (const std::string& step : steps) {
    FUZZ_CHECK(visible.starts_with(engine::RichText::Strip(step)),
               "a typing step shows text the finished message does not begin with");
  }
  if (!steps.empty()) {
    FUZZ_CHECK(engine::RichText::Strip(steps.back()) == visible, "typing ends on other text than the message");
  }
  return 0;
}
