// A scenario condition ("_gold>=100&&(CF_A==1||_day>3)"): the whole input is the condition. Evaluation
// must end and give the same answer twice; the checker must read it too. A condition the checker finds
// clean means the same wrapped in a parenthesis, and, when its parentheses all close (else the addition
// lands inside the open one), joined with "&&1==1".
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/town/ParseCondition.h"

namespace {

int Value(std::string_view name) {
  if (name.empty()) return 0;
  if (name[0] >= '0' && name[0] <= '9') {
    int value = 0;
    for (char c : name) {
      if (c < '0' || c > '9' || value > 100000) return 0;
      value = value * 10 + (c - '0');
    }
    return value;
  }
  return static_cast<int>(name.size() % 3);  // names read 0, 1 or 2
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string formula(fuzz::AsText(data, size));
  const ParseCondition::ValueSource values = Value;
  const bool holds = ParseCondition::Eval(formula, values);
  FUZZ_CHECK(ParseCondition::Eval(formula, values) == holds, "the same condition answered twice differently");
  const auto problem = ParseCondition::Check(formula);
  std::size_t opens = 0;
  int depth = 0;
  for (char c : formula) {
    opens += c == '(' ? 1 : 0;
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
  }
  if (!problem && opens + 1 < static_cast<std::size_t>(ParseCondition::MaxDepth)) {
    FUZZ_CHECK(ParseCondition::Eval("(" + formula + ")", values) == holds, "a parenthesis changed a clean condition");
    if (depth == 0) {
      FUZZ_CHECK(ParseCondition::Eval(formula + "&&1==1", values) == holds, "&&1==1 changed a clean condition");
    }
  }
  return 0;
}
