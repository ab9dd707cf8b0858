#include "script/calculation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "data/memory_stream.h"
#include "engine/error_log.h"
#include "tests/script/fake_objects.h"
#include "tests/script/script_errors.h"

namespace nax {
namespace {

class CalculationTest : public ::testing::Test {
 protected:
  CalculationTest() {
    calc.SetObjectCallbacks(&objects);
    Declare("a", ElementKind::kInteger);
    Declare("s", ElementKind::kString);
    Declare("x[2,3]", ElementKind::kInteger);
    calc.AssignInt("a", 0, 5);
    calc.Assign("s", 0, ScriptValue::String("Ab"));
    calc.AssignInt("x[1,2]", 0, 9);
    Declare("\x83\x7C", ElementKind::kInteger);
    calc.AssignInt("\x83\x7C", 0, 3);
    log.ClearErrors();
  }

  void Declare(std::string_view name, ElementKind kind, StoreId store = StoreId::kGlobal,
               int32_t scope = 0) {
    ASSERT_TRUE(calc.Declare(name, "", store, kind, scope, false, 255)) << name;
  }

  std::vector<std::string> Errors() { return testing::TakeScriptErrors(log); }

  ScriptValue Element(std::string_view name, int64_t index, StoreId store = StoreId::kGlobal) {
    ScriptValue value;
    calc.ReadElement(store, name, 0, index, value, true);
    return value;
  }

  ErrorLog log{nullptr};
  testing::FakeObjects objects;
  TNaxCalculation calc{log};
};

TEST_F(CalculationTest, EvaluatesOperatorsLiteralsAndVariables) {
  struct Row {
    std::string_view expression;
    ValueKind kind;
    int32_t integer;
    std::optional<std::string_view> text;
  };
  const auto I = ValueKind::kInteger;
  const auto S = ValueKind::kString;
  const Row rows[] = {
      {"1+2", I, 3, "12"},              // both readings: the texts concatenate
      {"\"abc\"==\"ABC\"", I, 1, "1"},  // strings compare ignoring case
      {"7/0", I, 0, "0"},
      {"7%0", I, 0, "0"},
      {"-7/2", I, -3, "-3"},
      {"-7%2", I, -1, "-1"},
      {"$FF", I, 255, "$FF"},              // a number keeps its text as written
      {"4294967297", I, 1, "4294967297"},  // low 32 bits
      {"$FFFFFFFF", I, -1, {}},
      {"-2147483648/-1", I, INT_MIN, {}},  // wraps instead of trapping
      {"-2147483648%-1", I, 0, {}},
      {"2147483647+1", I, INT_MIN, "21474836471"},
      {"65536*65536", I, 0, "0"},
      {"1<<33", I, 2, {}},    // shift counts are taken mod 32
      {"-1>>28", I, 15, {}},  // logical shift
      {"2&&1", I, 0, {}},     // only exactly 1 is true
      {"1&&1", I, 1, {}},
      {"0||1", I, 1, {}},
      {"2+3*4", I, 14, {}},
      {"( 2 + 3 ) * 4", I, 20, {}},
      {"10-2-3", I, 5, "5"},  // left to right
      {"1+2==3", I, 1, {}},
      {"1|2^3&1", I, 0, {}},  // one level, left to right: ((1|2)^3)&1
      {"6&3|8", I, 10, {}},
      {"a*-1", I, -5, "-5"},  // a sign after an operator
      {"-a", I, -5, "-5"},
      {"^a", I, -6, "-6"},
      {"a+1", I, 6, "51"},
      {"s+\"c\"", S, 0, "Abc"},
      {"s&\"c\"", S, 0, "Abc"},  // "&" concatenates strings too
      {"-s", S, 0, "Ab"},        // a sign leaves strings alone
      {"s==\"ab\"", I, 1, {}},
      {"s<\"B\"", I, 1, {}},
      {"\"x'''y\"", S, 0, "x\"y"},  // ''' stands for a double quote
      {"\"12\"", S, 12, "12"},      // a literal carries its integer reading
      {"\"a+(b\"", S, 0, "a+(b"},   // operators and brackets in quotes are text
      {"\x83\x7C+1", I, 4, {}},     // the name ポ ends in the byte of "|"
      {"x[1,2]", I, 9, {}},         // element 5 of a 2x3 array
      {"x[5]", I, 9, {}},
      {"x[ 2 - 1 , a - 3 ]", I, 9, {}},
      {"", I, 0, ""},  // a missing argument
  };
  for (const Row& row : rows) {
    ScriptValue value = calc.Evaluate(row.expression, 0);
    EXPECT_EQ(value.kind, row.kind) << row.expression;
    EXPECT_EQ(value.integer, row.integer) << row.expression;
    if (row.text) EXPECT_EQ(value.text, *row.text) << row.expression;
    EXPECT_EQ(Errors(), std::vector<std::string>{}) << row.expression;
  }
}

TEST_F(CalculationTest, ReportsErrorsAndGivesAnErrorValue) {
  struct Row {
    std::string_view expression;
    std::vector<std::string> errors;
  };
  const Row rows[] = {
      // 2^32 stands for a failed number read, so the token is looked up as a name.
      {"4294967296", {"未定義の変数：4294967296", "計算中エラーが発生しました"}},
      {"$100000000", {"未定義の変数：$100000000", "計算中エラーが発生しました"}},
      {"y+1", {"未定義の変数：y", "計算中エラーが発生しました。"}},
      {"(1+2", {"カッコが正しく閉じられていません"}},
      {"\"a+b", {"カッコが正しく閉じられていません"}},
      {"1+2+", {"計算式が間違っています。"}},
      // An operator character in the last place alone does not make an expression.
      {"1+", {"未定義の変数：1+", "計算中エラーが発生しました"}},
      {"1+*2", {"計算式が間違っています。"}},
      {"!a", {"計算式が間違っています。"}},
      {"\"a\"&&1", {"計算中エラーが発生しました。"}},
      {"5=3", {"計算中エラーが発生しました。"}},
      {"x[2,0]", {"範囲外の配列を読み込もうとしました:x", "計算中エラーが発生しました"}},
      {"x[-1]", {"範囲外の配列を読み込もうとしました:x", "計算中エラーが発生しました。"}},
      {"x[0,0,0,0,0]", {"範囲外の配列を読み込もうとしました:x", "計算中エラーが発生しました"}},
      {"x[1", {"未定義の変数：x[1", "計算中エラーが発生しました"}},
  };
  for (const Row& row : rows) {
    ScriptValue value = calc.Evaluate(row.expression, 0);
    EXPECT_EQ(value.kind, ValueKind::kError) << row.expression;
    EXPECT_EQ(value.integer, 0) << row.expression;
    EXPECT_EQ(value.text, "") << row.expression;
    EXPECT_EQ(Errors(), row.errors) << row.expression;
  }
}

TEST_F(CalculationTest, ReportingCanBeSwitchedOff) {
  calc.SetReporting(false);
  EXPECT_TRUE(calc.Evaluate("nothing+1", 0).IsError());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(log.ScriptErrorFlag());
}

TEST_F(CalculationTest, DeepNestingIsRefusedNotOverflowed) {
  std::string deep = std::string(500, '(') + "1" + std::string(500, ')');
  EXPECT_TRUE(calc.Evaluate(deep, 0).IsError());
  EXPECT_EQ(Errors().front(), "計算式が間違っています。");
  std::string indexed = "x[" + std::string(200, '(') + "0" + std::string(200, ')') + "]";
  calc.Evaluate(indexed, 0);
  EXPECT_FALSE(Errors().empty());

  // Each level evaluates the one inside it three times: refused once the work runs out.
  std::string exploding = "a";
  for (int i = 0; i < 30; ++i) exploding = "x[0,(" + exploding + "++)*0]";
  calc.Evaluate(exploding, 0);
  std::vector<std::string> errors = Errors();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), "計算式が間違っています。"), 1);
}

// An array is bounded by the memory its elements take, not by a count: 8 M integers are
// 32 MB, while the same count of strings is refused beyond 256 MB.
TEST_F(CalculationTest, ArraysAreBoundedByTheirBytes) {
  Declare("big[2048,4096]", ElementKind::kInteger);
  calc.AssignInt("big[2047,4095]", 0, 7);
  EXPECT_EQ(Element("big", 2048 * 4096 - 1).integer, 7);
  struct Row {
    std::string_view declaration;
    ElementKind kind;
  };
  const Row refused[] = {
      {"wide[4194305]", ElementKind::kInteger},      // one dimension's limit
      {"ints[8192,8192,2]", ElementKind::kInteger},  // 512 MB
      {"texts[4096,4096]", ElementKind::kString},    // 16 M strings
      {"names[4096,2048,2]", ElementKind::kObject},
  };
  for (const Row& row : refused) {
    EXPECT_FALSE(calc.Declare(row.declaration, "", StoreId::kGlobal, row.kind, 0, false, 255))
        << row.declaration;
  }
  EXPECT_EQ(Errors().size(), std::size(refused));
}

TEST_F(CalculationTest, AssignmentConvertsToTheVariablesKind) {
  Declare("i", ElementKind::kInteger);
  Declare("t", ElementKind::kString);
  ScriptValue result = calc.Evaluate("i=1+2", 0);
  EXPECT_EQ(result.integer, 1);
  EXPECT_EQ(result.kind, ValueKind::kInteger);
  calc.Evaluate("t=1+2", 0);
  EXPECT_EQ(Element("i", 0).integer, 3);
  EXPECT_EQ(Element("t", 0).text, "12");
  calc.Evaluate("x[1,1]=a*2", 0);
  EXPECT_EQ(Element("x", 4).integer, 10);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(CalculationTest, ChainedAssignmentAssignsLeftToRightThenFails) {
  Declare("b", ElementKind::kInteger);
  calc.AssignInt("b", 0, 4);
  EXPECT_TRUE(calc.Evaluate("a=b=3", 0).IsError());
  EXPECT_EQ(Element("a", 0).integer, 4);
  EXPECT_EQ(Element("b", 0).integer, 4);
  EXPECT_EQ(Errors(), std::vector<std::string>{"計算中エラーが発生しました。"});
}

TEST_F(CalculationTest, IncrementsRunBeforeTheExpressionIsEvaluated) {
  EXPECT_EQ(calc.Evaluate("a++*10", 0).integer, 60);
  EXPECT_EQ(Element("a", 0).integer, 6);
  EXPECT_EQ(calc.Evaluate("a--", 0).integer, 5);
  EXPECT_EQ(calc.Evaluate("x[1,a-3]++ + 0", 0).integer, 10);
  EXPECT_EQ(Element("x", 5).integer, 10);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(CalculationTest, LooksUpLocalThenGlobalThenShared) {
  Declare("v", ElementKind::kInteger, StoreId::kShared);
  calc.WriteInteger(StoreId::kShared, "v", 0, 0, 1, false);
  EXPECT_EQ(calc.Evaluate("v", 2).integer, 1);
  Declare("v", ElementKind::kInteger, StoreId::kGlobal);
  calc.WriteInteger(StoreId::kGlobal, "V", 0, 0, 2, false);
  EXPECT_EQ(calc.Evaluate("V", 2).integer, 2);
  Declare("v", ElementKind::kInteger, StoreId::kLocal, 2);
  calc.WriteInteger(StoreId::kLocal, "v", 2, 0, 3, false);
  EXPECT_EQ(calc.Evaluate("v", 2).integer, 3);
  EXPECT_EQ(calc.Evaluate("v", 1).integer, 2);  // locals are seen only at their own depth
  calc.DropScopesAbove(1);
  EXPECT_EQ(calc.Evaluate("v", 2).integer, 2);
  EXPECT_TRUE(Errors().empty());
}

// Expressions remember the variables they found; whatever changes the stores is seen.
TEST_F(CalculationTest, RememberedVariablesFollowEveryChangeOfTheStores) {
  Declare("v", ElementKind::kInteger);
  calc.AssignInt("v", 0, 1);
  EXPECT_EQ(calc.Evaluate("v+0", 0).integer, 1);
  ASSERT_TRUE(calc.Delete("v", 0));
  Declare("v", ElementKind::kInteger);
  calc.AssignInt("v", 0, 2);
  EXPECT_EQ(calc.Evaluate("v+0", 0).integer, 2);

  Declare("v", ElementKind::kInteger, StoreId::kLocal, 1);
  EXPECT_EQ(calc.Evaluate("v=5", 1).integer, 1);
  EXPECT_EQ(calc.Evaluate("v+0", 0).integer, 2);
  EXPECT_EQ(calc.Evaluate("v+0", 1).integer, 5);

  MemoryStream saved;
  calc.SaveStore(StoreId::kGlobal, saved);
  EXPECT_EQ(calc.Evaluate("v=3", 0).integer, 1);
  saved.Seek(0);
  ASSERT_TRUE(calc.LoadStore(StoreId::kGlobal, saved));  // every variable is a new one
  EXPECT_EQ(calc.Evaluate("v+0", 0).integer, 2);

  TNaxCalculation other(log);
  other.Declare("v", "", StoreId::kShared, ElementKind::kInteger, 0, false, 255);
  other.AssignInt("v", 0, 7);
  calc.ReplaceStore(StoreId::kGlobal, &other.Store(StoreId::kShared));
  EXPECT_EQ(calc.Evaluate("v+0", 0).integer, 7);
  calc.ReplaceStore(StoreId::kGlobal, nullptr);
  EXPECT_EQ(calc.Evaluate("v+0", 0).integer, 2);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(CalculationTest, SystemInterpreterSharesTheGameInterpretersSharedStore) {
  Declare("flag", ElementKind::kInteger, StoreId::kShared);
  TNaxCalculation system(log);
  system.ReplaceStore(StoreId::kShared, &calc.Store(StoreId::kShared));
  system.Evaluate("flag=7", 0);
  EXPECT_EQ(Element("flag", 0, StoreId::kShared).integer, 7);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace nax
