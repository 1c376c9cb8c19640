#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PlayerData;

// The conditions of the scenario scripts: named integer values compared with numbers or each other,
// joined with && and ||, grouped with parentheses, e.g. "_gold>=100&&(CF_MET==1||_day>20)".
// Comparisons bind tighter than &&, which binds tighter than ||; each goes left to right; && and || take
// only the value 1 as true; the condition holds exactly when it comes to 1. Malformed text logs and
// reads as false (a surplus leading operator keeps the value it has).
//
// Each evaluation is its own object, so evaluations never share an error flag.
class ParseCondition {
 public:
  using ValueSource = std::function<int(std::string_view name)>;

  enum class Operator : std::int32_t {
    Equal = 0, NotEqual = 1, Greater = 2, GreaterEqual = 3, Less = 4, LessEqual = 5, And = 6, Or = 7, Error = 8
  };

  // One parenthesis level: its text with every parenthesised part replaced by '#', and those parts.
  struct Node {
    std::string formula;
    std::vector<std::unique_ptr<Node>> childs;
    Node* parent = nullptr;
  };

  static constexpr int MaxDepth = 64;

  // Names are read with PlayerData::GetValue (numbers stand for themselves).
  static bool Eval(std::string_view formula, PlayerData& playerData);
  static bool Eval(std::string_view formula, const ValueSource& values);
  // What is wrong with a condition, or none when it reads cleanly (the content checker). Logs nothing.
  static std::optional<std::string> Check(std::string_view formula);

  // The operator a run of operator characters stands for; Error (logged) for any other run.
  static Operator GetOperator(std::string_view text);
  static bool isCharOperater(char c);
  static const char* OperatorName(Operator op);

 private:
  ParseCondition(const ValueSource& values, bool quiet) : values_(values), quiet_(quiet) {}

  bool Run(std::string_view formula);
  std::unique_ptr<Node> Parse(const std::string& text);
  bool LexicalAnalysis(const std::string& formula, std::vector<std::string>& operands,
                       std::vector<Operator>& operators);
  int Eval(const Node& node);
  int NotEnough(const Node& node, Operator op);
  void Error(std::string message);
  void Fatal(std::string message);

  const ValueSource& values_;
  bool quiet_;
  bool isError = false;
  bool isFatal = false;  // the text cannot be read at all: the condition is false
  std::optional<std::string> firstError_;
};
