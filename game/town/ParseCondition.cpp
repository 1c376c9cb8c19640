/*
 * Evaluates script conditions and, for the content checker, reports what is malformed in them. Run
 * strips spaces, Parse turns the parentheses into a tree of levels, and Eval folds each level to
 * one integer, calling itself for the inner ones; LexicalAnalysis cuts a level into operands and
 * operators. Problems go through Error, which records them and lets evaluation go on, or Fatal,
 * which makes the whole condition false. Check runs the same path quietly and returns the first
 * problem found.
 */
#include "game/town/ParseCondition.h"

#include "engine/Log.h"
#include "game/core/PlayerData.h"

namespace {

bool IsComparison(ParseCondition::Operator op) {
  return op != ParseCondition::Operator::And && op != ParseCondition::Operator::Or &&
         op != ParseCondition::Operator::Error;
}

ParseCondition::Operator ToOperator(std::string_view text) {
  using Op = ParseCondition::Operator;
  // The whole run of operator characters must match, so "==!" or a single "&" is an error and not
  // a shorter operator with something left over.
  if (text == "=" || text == "==") return Op::Equal;
  if (text == "!=" || text == "<>" || text == "><") return Op::NotEqual;
  if (text == ">") return Op::Greater;
  if (text == ">=" || text == "=>") return Op::GreaterEqual;
  if (text == "<") return Op::Less;
  if (text == "<=" || text == "=<") return Op::LessEqual;
  if (text == "&&") return Op::And;
  if (text == "||") return Op::Or;
  return Op::Error;
}

int Compare(ParseCondition::Operator op, int left, int right) {
  using Op = ParseCondition::Operator;
  switch (op) {
    case Op::Equal: return left == right ? 1 : 0;
    case Op::NotEqual: return left != right ? 1 : 0;
    case Op::Greater: return left > right ? 1 : 0;
    case Op::GreaterEqual: return left >= right ? 1 : 0;
    case Op::Less: return left < right ? 1 : 0;
    case Op::LessEqual: return left <= right ? 1 : 0;
    default: return 0;
  }
}

}  // namespace

bool ParseCondition::Eval(std::string_view formula, PlayerData& playerData) {
  // The evaluation keeps only a reference to its value source, so this function object has to be a
  // named local that lives through the call.
  const ValueSource values = [&playerData](std::string_view name) { return playerData.GetValue(name); };
  return Eval(formula, values);
}

bool ParseCondition::Eval(std::string_view formula, const ValueSource& values) {
  ParseCondition evaluation(values, false);
  return evaluation.Run(formula);
}

std::optional<std::string> ParseCondition::Check(std::string_view formula) {
  std::string text;
  for (char c : formula) {
    if (c != ' ') text += c;
  }
  if (text.empty()) return "the condition is empty (it is always false)";
  // Only the structure is checked; every name reads 0.
  const ValueSource zero = [](std::string_view) { return 0; };
  ParseCondition evaluation(zero, true);
  // The result is ignored, because with every name reading 0 it says nothing about the condition;
  // only the recorded error matters.
  evaluation.Run(text);
  if (evaluation.firstError_) return evaluation.firstError_;
  // A leading minus is no number: "x>-1" compares x with an unset name.
  std::string operand;
  auto checkOperand = [&]() -> std::optional<std::string> {
    // Needs a digit after the minus and the minus in front: "-1" is caught, while "x-1" passes as
    // a name.
    if (operand.size() > 1 && operand[0] == '-' && operand[1] >= '0' && operand[1] <= '9') {
      return "operand " + operand + " is read as a name, not a number (conditions have no negative numbers)";
    }
    operand.clear();
    return std::nullopt;
  };
  for (char c : text) {
    if (isCharOperater(c) || c == '(' || c == ')') {
      if (auto problem = checkOperand()) return problem;
    } else {
      operand += c;
    }
  }
  // The last operand has no operator or parenthesis after it, so it is checked here.
  return checkOperand();
}

ParseCondition::Operator ParseCondition::GetOperator(std::string_view text) {
  const Operator op = ToOperator(text);
  if (op == Operator::Error) engine::Log::Error("GetOperator: invalid operator! " + std::string(text));
  return op;
}

bool ParseCondition::isCharOperater(char c) {
  return c == '!' || c == '<' || c == '=' || c == '>' || c == '&' || c == '|';
}

const char* ParseCondition::OperatorName(Operator op) {
  switch (op) {
    case Operator::Equal: return "Equal";
    case Operator::NotEqual: return "NotEqual";
    case Operator::Greater: return "Greater";
    case Operator::GreaterEqual: return "GreaterEqual";
    case Operator::Less: return "Less";
    case Operator::LessEqual: return "LessEqual";
    case Operator::And: return "And";
    case Operator::Or: return "Or";
    case Operator::Error: break;
  }
  return "Error";
}

bool ParseCondition::Run(std::string_view formula) {
  // Both flags start clean, since isFatal takes part in the result below.
  isError = false;
  isFatal = false;
  std::string text;
  for (char c : formula) {
    // Spaces go before parsing, so "> =" reads as ">=", and a name containing a space is joined
    // together. Tabs are kept.
    if (c != ' ') text += c;
  }
  const std::unique_ptr<Node> root = Parse(text);
  if (!root) return false;
  const int value = Eval(*root);
  // Only 1 holds: a lone name that reads 5 makes the condition false.
  return !isFatal && value == 1;
}

// Builds one node per parenthesis level. "a>1&&(b==1||c>2)" gives a root with the text "a>1&&#"
// and one child with "b==1||c>2". Parents own their children, and the parent pointer only serves
// the way back up.
std::unique_ptr<ParseCondition::Node> ParseCondition::Parse(const std::string& text) {
  auto root = std::make_unique<Node>();
  Node* current = root.get();
  int depth = 0;
  for (char c : text) {
    if (c == '(') {
      // Eval recurses once per level, so this limit also bounds its stack depth.
      if (++depth > MaxDepth) {
        Fatal("ParseCondition: parentheses nested deeper than " + std::to_string(MaxDepth) + ": " + text);
        return nullptr;
      }
      current->formula += '#';
      auto child = std::make_unique<Node>();
      child->parent = current;
      // The raw pointer is taken before the move, which leaves child empty. It stays valid as
      // childs grows, because the node itself does not move.
      Node* next = child.get();
      current->childs.push_back(std::move(child));
      current = next;
    } else if (c == ')') {
      if (current->parent == nullptr) {
        Fatal("ParseCondition: a ')' closes no parenthesis: " + text);
        return nullptr;
      }
      --depth;
      current = current->parent;
    } else {
      current->formula += c;
    }
  }
  return root;
}

// Cuts the text wherever operator and other characters meet: "a>=3&&#" gives the operands a, 3, #
// and the operators >=, &&. The two kinds of run alternate, which is what lets Eval pair them by
// index.
bool ParseCondition::LexicalAnalysis(const std::string& formula, std::vector<std::string>& operands,
                                     std::vector<Operator>& operators) {
  std::size_t i = 0;
  while (i < formula.size()) {
    const bool isOperator = isCharOperater(formula[i]);
    std::size_t end = i;
    while (end < formula.size() && isCharOperater(formula[end]) == isOperator) ++end;
    const std::string run = formula.substr(i, end - i);
    if (isOperator) {
      const Operator op = ToOperator(run);
      if (op == Operator::Error) {
        if (!quiet_) engine::Log::Error("GetOperator: invalid operator! " + run);
        // Recorded before Eval adds its general message, so Check names the operator that could
        // not be read.
        if (!firstError_) firstError_ = "invalid operator " + run;
        return false;
      }
      operators.push_back(op);
    } else {
      operands.push_back(run);
    }
    i = end;
  }
  return true;
}

int ParseCondition::Eval(const Node& node) {
  std::vector<std::string> operands;
  std::vector<Operator> operators;
  if (!LexicalAnalysis(node.formula, operands, operators)) {
    Error("LexicalAnalysis is error : " + node.formula);
    return 0;
  }
  std::vector<int> value;
  std::size_t nextChild = 0;
  // Every operand is read before an operator is applied, so there is no short circuit: the right
  // side of && is evaluated even when the left is false.
  for (const auto& operand : operands) {
    if (operand == "#") {
      // A '#' typed in the script itself has no child to stand for and ends here.
      if (nextChild >= node.childs.size()) {
        Fatal("LexicalAnalysis is error : " + node.formula + " ('#' stands for no parenthesis)");
        return 0;
      }
      // Children were stored in the order of their '#', so a running index finds the right one. An
      // inner level with an ordinary error counts as 0 and this level goes on; a fatal one stops
      // it.
      value.push_back(Eval(*node.childs[nextChild++]));
      if (isFatal) return 0;
    } else {
      value.push_back(values_(operand));
    }
  }

  // Comparisons, left to right. A leading operator shifts operators against values; whenever an operator
  // has no right-hand value the level is 0.
  if (value.size() >= 2) {
    std::size_t i = 0;
    while (i < operators.size()) {
      if (value.size() == 1) return NotEnough(node, operators[i]);
      if (!IsComparison(operators[i])) {
        ++i;
        continue;
      }
      if (i + 1 >= value.size()) return NotEnough(node, operators[i]);
      // The result replaces the left value and the right one is removed, so operator i still
      // belongs to values i and i + 1, and i stays put. "5>3>1" becomes 1>1, which is 0.
      value[i] = Compare(operators[i], value[i], value[i + 1]);
      value.erase(value.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      operators.erase(operators.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Empty parentheses, or a level of operators alone, come to 0.
  if (value.empty()) return 0;
  if (value.size() > 1) {
    // The && pass runs over the whole level before the || pass, which gives && its precedence:
    // "1||0&&0" becomes 1||0 and then 1, where plain left to right would give 0.
    for (Operator logic : {Operator::And, Operator::Or}) {
      std::size_t i = 0;
      while (i < operators.size()) {
        if (operators[i] != logic) {
          ++i;
          continue;
        }
        if (i + 1 >= value.size()) return NotEnough(node, operators[i]);
        const bool left = value[i] == 1;
        const bool right = value[i + 1] == 1;
        value[i] = (logic == Operator::And ? (left && right) : (left || right)) ? 1 : 0;
        value.erase(value.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        operators.erase(operators.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    if (value.size() != 1) {
      Error("Eval error: node is syntax error. :" + node.formula);
      return 0;
    }
  }
  // Operators remain here only when the level had a single value, as in ">1". The error is
  // recorded, but the value still counts.
  if (!operators.empty()) {
    Error(std::string("Eval error: operator is surplus. ") + OperatorName(operators.front()));
  }
  return value.front();
}

int ParseCondition::NotEnough(const Node& node, Operator op) {
  Error("Eval error: values node is not enough! " + node.formula + " :: op = " + OperatorName(op));
  return 0;
}

void ParseCondition::Error(std::string message) {
  isError = true;
  if (!quiet_) engine::Log::Error(message);
  // Only the first problem is kept, since later ones are often its consequences. The message is
  // moved last, after it has been logged.
  if (!firstError_) firstError_ = std::move(message);
}

void ParseCondition::Fatal(std::string message) {
  isFatal = true;
  Error(std::move(message));
}
