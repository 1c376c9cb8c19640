#include "game/town/ParseCondition.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "LogCapture.h"
#include "TownFixture.h"

namespace {

// Named values for the cases: unset names read 0, numbers stand for themselves.
int Value(std::string_view name) {
  static const std::map<std::string, int, std::less<>> values = {
      {"_gold", 100}, {"a", 1}, {"b", 2}, {"one", 1}, {"zero", 0}, {"x", 1}, {"y", 0}, {"z", 0}, {"two", 2},
      {"CF_Flag", 1}, {"neg", -5}};
  if (const auto it = values.find(name); it != values.end()) return it->second;
  if (!name.empty() && name[0] >= '0' && name[0] <= '9') return std::stoi(std::string(name));
  return 0;
}

struct Case {
  const char* formula;
  bool expected;
  const char* log;  // part of an error line the evaluation must write, or null for none
};

TEST(ParseConditionTest, OperatorsPrecedenceAndTruth) {
  const ParseCondition::ValueSource values = Value;
  for (const Case c : {
           Case{"", false, nullptr},
           Case{"_gold>=100", true, nullptr},
           Case{"_gold>100", false, nullptr},
           Case{"_gold", false, nullptr},  // a bare value is true only when it is exactly 1
           Case{"one", true, nullptr},
           Case{"two", false, nullptr},
           Case{"a = 1", true, nullptr},  // blanks are removed
           Case{"a==1", true, nullptr},
           Case{"a<>2", true, nullptr},
           Case{"a!=2", true, nullptr},
           Case{"a><2", true, nullptr},
           Case{"a!=1", false, nullptr},
           Case{"b=>2", true, nullptr},
           Case{"b=<1", false, nullptr},
           Case{"b<3", true, nullptr},
           Case{"b<=2", true, nullptr},
           Case{"neg<0", true, nullptr},
           Case{"x==1||y==1&&z==1", true, nullptr},    // x or (y and z)
           Case{"(x==1||y==1)&&z==1", false, nullptr},  // the parenthesis first
           Case{"y==1||x==1&&(z==0||y==1)", true, nullptr},
           Case{"((a==1))", true, nullptr},
           Case{"(a==1", true, nullptr},  // an unclosed parenthesis runs to the end
           Case{"1<2<3", true, nullptr},  // 1<2 gives 1, 1<3
           Case{"3>2>1", false, nullptr},  // 3>2 gives 1, 1>1
           Case{"two&&one", false, nullptr},  // && and || take only 1 as true
           Case{"two||one", true, nullptr},
           Case{"CF_Flag==1", true, nullptr},
           Case{"cf_flag==1", false, nullptr},  // names are case-sensitive
           Case{"C F_Flag==1", true, nullptr},  // a blank inside a name disappears
           Case{"x>-1", true, nullptr},         // "-1" is an unset name (0), not a number
           Case{"y>-1", false, nullptr},
       }) {
    LogCapture log;
    EXPECT_EQ(ParseCondition::Eval(c.formula, values), c.expected) << c.formula;
    EXPECT_TRUE(log.errors.empty()) << c.formula << ": " << (log.errors.empty() ? "" : log.errors.front());
  }
}

TEST(ParseConditionTest, MalformedConditionsAreFalseWithALogAndNeverReadOutOfRange) {
  const ParseCondition::ValueSource values = Value;
  for (const Case c : {
           Case{"a=!1", false, "LexicalAnalysis is error : a=!1"},
           Case{"a=!1", false, "GetOperator: invalid operator! =!"},
           Case{"a&1", false, "GetOperator: invalid operator! &"},
           Case{"a==1&&", false, "Eval error: values node is not enough! a==1&& :: op = And"},
           // a surplus leading operator keeps the value it has
           Case{"&&a", true, "Eval error: operator is surplus. And"},
           Case{"&&zero", false, "Eval error: operator is surplus. And"},
           // a leading operator shifts the rest against the values: no value to its right
           Case{"&&a==1", false, "values node is not enough! &&a==1 :: op = Equal"},
           Case{"||a&&b", false, "values node is not enough! ||a&&b :: op = And"},
           Case{"a&&b&&", false, "values node is not enough!"},
           Case{"==", false, nullptr},
           Case{"a==#", false, "'#' stands for no parenthesis"},
           Case{"#", false, "'#' stands for no parenthesis"},
           Case{"a)==1", false, "a ')' closes no parenthesis"},
           Case{"(a==1))||one", false, "a ')' closes no parenthesis"},
       }) {
    LogCapture log;
    EXPECT_EQ(ParseCondition::Eval(c.formula, values), c.expected) << c.formula;
    if (c.log != nullptr) {
      EXPECT_TRUE(log.HasError(c.log)) << c.formula;
    }
  }
}

TEST(ParseConditionTest, NestingIsBounded) {
  const ParseCondition::ValueSource values = Value;
  const std::string deepEnough = std::string(64, '(') + "a==1" + std::string(64, ')');
  EXPECT_TRUE(ParseCondition::Eval(deepEnough, values));
  LogCapture log;
  const std::string tooDeep = std::string(100000, '(') + "a==1";
  EXPECT_FALSE(ParseCondition::Eval(tooDeep, values));
  EXPECT_TRUE(log.HasError("nested deeper than 64"));
}

// Each evaluation keeps its own error state: a malformed condition does not taint the next one.
TEST(ParseConditionTest, EvaluationsDoNotShareState) {
  const ParseCondition::ValueSource values = Value;
  EXPECT_FALSE(ParseCondition::Eval("a)", values));
  EXPECT_TRUE(ParseCondition::Eval("a", values));
  int reads = 0;
  const ParseCondition::ValueSource counting = [&reads](std::string_view name) {
    ++reads;
    return Value(name);
  };
  // A nested evaluation from inside a value lookup (a value that is itself computed) stays apart.
  const ParseCondition::ValueSource reentrant = [&](std::string_view name) {
    if (name == "inner") return ParseCondition::Eval("a)", counting) ? 1 : 0;
    return Value(name);
  };
  EXPECT_TRUE(ParseCondition::Eval("inner==0&&a==1", reentrant));
}

TEST(ParseConditionTest, CheckNamesWhatIsWrongWithoutLogging) {
  struct CheckCase {
    const char* formula;
    const char* problem;  // part of the answer, or null when the condition is clean
  };
  for (const CheckCase c : {
           CheckCase{"_gold>=100&&(CF_A==1||_day>20)", nullptr},
           CheckCase{"", "empty"},
           CheckCase{"  ", "empty"},
           CheckCase{"a=!1", "invalid operator =!"},
           CheckCase{"a==1&&", "not enough"},
           CheckCase{"&&a", "surplus"},
           CheckCase{"a)", "closes no parenthesis"},
           CheckCase{"x>-1", "operand -1 is read as a name"},
       }) {
    LogCapture log;
    const auto problem = ParseCondition::Check(c.formula);
    if (c.problem == nullptr) {
      EXPECT_FALSE(problem) << c.formula << ": " << problem.value_or("");
    } else {
      ASSERT_TRUE(problem) << c.formula;
      EXPECT_NE(problem->find(c.problem), std::string::npos) << c.formula << ": " << *problem;
    }
    EXPECT_TRUE(log.errors.empty()) << c.formula;
  }
}

class ParseConditionPlayerTest : public TownFixture {};

// Through the player's named values: built-in names, stored values and literals.
TEST_F(ParseConditionPlayerTest, ReadsThePlayersNamedValues) {
  PlayerData& p = PlayerData::GetInstance();
  p.SetValue("CF_MET", 3);
  p.elapsedSecond = 4 * PlayerData::SECOND_OF_DAY + 19 * PlayerData::SECOND_OF_HOUR;
  EXPECT_TRUE(ParseCondition::Eval("_gold>=300&&CF_MET==3", p));
  EXPECT_TRUE(ParseCondition::Eval("_day==5&&_hour==19&&_isNight==1", p));
  EXPECT_FALSE(ParseCondition::Eval("CF_UNSET!=0", p));
  EXPECT_TRUE(ParseCondition::Eval("15>CF_MET", p));
}

}  // namespace
