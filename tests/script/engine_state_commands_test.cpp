// The "sys" and "math" families on an interpreter: requests and their labels, the rules of
// save names, and the answers of the arithmetic, edges of 32 bits included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/runtime_random.h"
#include "script/engine_state_commands.h"
#include "script/system_commands.h"
#include "tests/script/interpreter_fixture.h"
#include "text/encoding.h"

namespace nax::testing {
namespace {

using text::operator""_sj;

class EngineStateCommandsTest : public InterpreterTest {
 protected:
  // Runs the lines on a fresh interpreter with the families installed.
  void Run(const std::string& lines) {
    script_ = std::make_unique<TNaxScript>(*lookup_, log_, services_);
    InstallEngineStateCommands(script_->Types());
    ASSERT_TRUE(script_->Init());
    Start("@@top\n" + lines);
    Step();
  }
};

struct RequestCase {
  std::string line;
  uint8_t request;
  std::string label;
};

TEST_F(EngineStateCommandsTest, RequestsCarryTheirLabelsOrNone) {
  const std::vector<RequestCase> cases = {
      {"\\e,@@ignored", 1, ""},      {"\\ee,@@ask", 2, "@@ask"}, {"\\m", 3, ""},
      {"\\h,\"@@\"+\"log\"", 4, "@@log"}, {"\\r", 8, ""},         {"\\s,@@save", 9, "@@save"},
      {"\\qs", 16, ""},              {"\\rsr,@@back", 21, "@@back"}, {"\\fm", 24, ""},
  };
  for (const RequestCase& c : cases) {
    Run("\\scp,sys\n" + c.line + "\n");
    EXPECT_EQ(script_->Request(), c.request) << c.line;
    EXPECT_EQ(script_->RequestLabel(), c.label) << c.line;
  }
}

TEST(SaveNameTextTest, DropsBracketedCodesAndKeepsCharactersWhole) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ab[x[y]z]c", "abc"},
      // ー, ゼ and ゾ end in the bytes of "[" and "]": a byte walk would cut them.
      {"セーブ[r]", "セーブ"},
      {"ゼロゾ", "ゼロゾ"},
      {"a[unclosed", "a"},
      {"a]b", "a]b"},
      {std::string(70, 'x'), std::string(63, 'x')},
      {std::string(62, 'a') + "あ", std::string(62, 'a')},
  };
  for (const auto& [given, kept] : cases) {
    EXPECT_EQ(SaveNameText(text::Utf8ToCp932(given)), text::Utf8ToCp932(kept)) << given;
  }
}

struct MathCase {
  std::string line;
  int32_t answer;
};

TEST_F(EngineStateCommandsTest, MathAnswers) {
  const std::vector<MathCase> cases = {
      {"sin,1571", 1000},
      {"sin,-1571", -1000},
      {"cos,0", -1000},  // the table three quarters ahead: games rely on the sign
      {"tan,785", 999},
      {"tan,1571", -4909826},
      {"pow,2,10", 1024},
      {"pow,2,31", 2147483647},
      {"pow,-2,31", -2147483647 - 1},
      {"pow,0,-1", 2147483647},
      {"min,3,1,2", 1},
      {"min,3,,-1", -1},
      {"max,-5,-7", -5},
      {"abs,-5", 5},
      {"abs,-2147483648", -2147483647 - 1},
      {"sqr,65536", 0},
      {"sqr,-3", 9},
      {"sqrt,10", 3},
      {"sqrt,-4", 0},
      {"atan,1,0", 0},
      {"atan,0,1", 1571},
      {"atan,1,1", 785},
      {"atan,-1,0", 3142},
      {"atan,0,-1", 4712},
      {"atan,0,0", 0},
      {"atan,-2147483648,-2147483648", 3927},
      {"rnd,0", 0},
      {"rnd,-3", 0},
  };
  for (const MathCase& c : cases) {
    Run("\\scp,math\n\\" + c.line + "\n");
    EXPECT_EQ(Value("ResultInt"), std::to_string(c.answer)) << c.line;
  }
}

TEST_F(EngineStateCommandsTest, RandomNumbersRepeatUnderTheSameSeed) {
  std::vector<std::string> runs;
  for (int run = 0; run < 2; ++run) {
    RuntimeRandom random(7);
    services_.random = &random;
    Run("\\svar,int,first\n\\scp,math\n\\rnd,1000\n\\cal,first=ResultInt\n\\rnd\n");
    runs.push_back(Value("first") + "," + Value("ResultInt"));
    EXPECT_LT(std::stoi(Value("first")), 1000);
    EXPECT_LT(std::stoi(Value("ResultInt")), 0xFFFFFF);
    script_.reset();
  }
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
}  // namespace nax::testing
