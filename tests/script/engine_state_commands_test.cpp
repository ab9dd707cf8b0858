// The "sys", "cfg" and "math" families on an interpreter: requests and their labels, the
// rules of save names, settings and their clamps, actors by name, and the answers of the
// arithmetic, edges of 32 bits included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/file_log_watch.h"
#include "data/runtime_random.h"
#include "engine/system_data.h"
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
    // Each Run builds a new interpreter, but the fixture records persist across calls, so a test
    // can check settings_ directly afterwards.
    script_ = std::make_unique<TNaxScript>(*lookup_, log_, services_);
    InstallEngineStateCommands(script_->Types(),
                               {settings_, defaults_, readLog_, fileLog_, fileLogWatch_});
    ASSERT_TRUE(script_->Init());
    Start("@@top\n" + lines);
    // A single step is enough, because a request ends the step in which it is raised.
    Step();
  }

  TSystemData settings_;
  TSystemData defaults_;
  TLabelLog fileLog_;
  TFileLogWatch fileLogWatch_;
};

struct RequestCase {
  std::string line;
  uint8_t request;
  std::string label;
};

TEST_F(EngineStateCommandsTest, RequestsCarryTheirLabelsOrNone) {
  const std::vector<RequestCase> cases = {
      {"\\e,@@ignored", 1, ""}, {"\\ee,@@ask", 2, "@@ask"},
      {"\\m", 3, ""},           {"\\h,\"@@\"+\"log\"", 4, "@@log"},
      {"\\r", 8, ""},           {"\\s,@@save", 9, "@@save"},
      {"\\qs", 16, ""},         {"\\rsr,@@back", 21, "@@back"},
      {"\\fm", 24, ""},
  };
  for (const RequestCase& c : cases) {
    Run("\\scp,sys\n" + c.line + "\n");
    EXPECT_EQ(script_->Request(), c.request) << c.line;
    EXPECT_EQ(script_->RequestLabel(), c.label) << c.line;
  }
}

TEST(SaveNameTextTest, DropsBracketedCodesAndKeepsCharactersWhole) {
  // The nested pair in "ab[x[y]z]c" is dropped as a whole, an unclosed "[" drops the rest of the
  // text, and a lone "]" is kept.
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
  // Angles and results are in thousandths: sin of 1571 gives 1000, and atan of 1,1 gives 785. In
  // atan the first argument is x and the second is y.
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
    // The interpreter keeps a pointer to this local random generator, so script_ is reset before
    // the loop body ends.
    services_.random = &random;
    Run("\\svar,int,first\n\\scp,math\n\\rnd,1000\n\\cal,first=ResultInt\n\\rnd\n");
    runs.push_back(Value("first") + "," + Value("ResultInt"));
    EXPECT_LT(std::stoi(Value("first")), 1000);
    // With no argument, \rnd still stays below 0xFFFFFF.
    EXPECT_LT(std::stoi(Value("ResultInt")), 0xFFFFFF);
    script_.reset();
  }
  EXPECT_EQ(runs[0], runs[1]);
}

struct SettingCase {
  std::string lines;
  int32_t answer;
  uint8_t request;
};

// The live record starts at the built-in values (volumes 255, FPSLimit 40); the game's
// defaults differ so that the "d" words show which record they read.
TEST_F(EngineStateCommandsTest, SettingsClampAndAskToBeAppliedOnlyWhenChanged) {
  defaults_.settings.bgmVolume = 128;
  defaults_.settings.fonts[2].aa = 4;
  // Raising 255 to 300 clamps back to 255, which is no change, so no request is raised. -4 clamps
  // to 0, which does change the value, so request 6 is raised. fps, sb, ttm and ma are clamped in
  // the same way.
  const std::vector<SettingCase> cases = {
      {"\\vb,300\n\\?vb", 255, 0},
      {"\\vb,-4\n\\?vb", 0, 6},
      {"\\fps,5\n\\?fps", 10, 0},
      {"\\sb,100\n\\?sb", 8192, 0},
      {"\\ttm,9\n\\?ttm", 3, 0},
      {"\\il,0\n\\?il", 0, 6},  // always applied, changed or not
      {"\\ma,256\n\\?ma", 255, 0},
      {"\\dvb", 128, 0},
      {"\\faa,,,7\n\\?faa\n\\cal,ResultInt=ResultInt[2]", 7, 6},
      {"\\faa,0,,,\n\\dfaa\n\\cal,ResultInt=ResultInt[2]", 4, 0},
  };
  for (const SettingCase& c : cases) {
    // The live record is a fixture member, so it is reset here before each case.
    settings_ = TSystemData{};
    Run("\\scp,cfg\n" + c.lines + "\n");
    EXPECT_EQ(script_->Request(), c.request) << c.lines;
    Step();  // a request ends the step; the query comes in the next
    EXPECT_EQ(Value("ResultInt"), std::to_string(c.answer)) << c.lines;
  }
}

TEST_F(EngineStateCommandsTest, FontNamesSkipEmptyArguments) {
  settings_.settings.fonts[0].name = "keep";
  // The empty first argument leaves font 0 with its existing name "keep".
  Run("\\svar,str,first,second\n\\scp,cfg\n\\fn,,\"IPAGothic\"\n\\?fn\n"
      "\\cal,first=ResultStr[0]\n\\cal,second=ResultStr[1]\n");
  EXPECT_EQ(script_->Request(), 6);
  Step();
  EXPECT_EQ(Value("first"), "keep");
  EXPECT_EQ(Value("second"), "IPAGothic");
}

TEST_F(EngineStateCommandsTest, ActorsAreFoundByAnyOfTheirNames) {
  settings_.voiceLists[0] = {"*"};
  settings_.voiceLists[5] = {"Bob", "Alice"};
  defaults_.settings.actorMute[5] = 1;
  // Names match whatever their case: "ALICE" and "bob" both find list 5, and \dcvm reads the mute
  // from the defaults record. "*" is reported as unregistered even though list 0 holds it.
  Run("\\svar,int,volume,mute\n\\scp,cfg\n\\cvv,\"ALICE\",90\n\\?cvv,\"bob\"\n"
      "\\cal,volume=ResultInt\n\\dcvm,\"Alice\"\n\\cal,mute=ResultInt\n\\?cvm,\"*\"\n");
  EXPECT_EQ(settings_.settings.actorVolume[5], 90);
  EXPECT_EQ(Value("volume"), "90");
  EXPECT_EQ(Value("mute"), "1");
  EXPECT_EQ(Errors().front(), "[ERROR]:\\?cvm：指定された名前が登録されていません：*");
}

TEST_F(EngineStateCommandsTest, PathListFindsFilesInAddedFolders) {
  platform::testing::WriteFixture(game() / "GameData/data0/extra/x.txt", "x");
  Run("\\svar,int,before,after,locked\n\\fexs,\"x.txt\"\n\\cal,before=ResultInt\n"
      "\\scp,path\n\\a,\"extra\\\"\n\\lk,1\n\\?lk\n\\cal,locked=ResultInt\n"
      "\\fexs,\"x.txt\"\n\\cal,after=ResultInt\n");
  // x.txt is found only after "extra" is added, and \?lk reads back the lock of 1.
  EXPECT_EQ(Value("before") + Value("after") + Value("locked"), "011");
}

// A replacement alters the lines read after it; kinds outside 0–4 add nothing; braces keep
// their text as written.
TEST_F(EngineStateCommandsTest, ReplacementsAlterLaterLines) {
  Run("\\svar,int,a,b,bx,c,off\n\\scp,rep\n\\a,\"@A@\",\"a\",0\n\\a,{bx},{b},9\n"
      "\\a,{@C@},{c},0\n\\cal,@A@=1\n\\cal,bx=2\n\\cal,@C@=3\n\\lk,1\n\\?lk\n"
      "\\cal,off=ResultInt\n");
  // The result reads a=1 through @A@, b=0 because kind 9 added nothing, bx=2, c=3 through {@C@},
  // and off=1.
  EXPECT_EQ(Value("a") + Value("b") + Value("bx") + Value("c") + Value("off"), "10231");
  EXPECT_EQ(Errors(), Lines{});
}

TEST_F(EngineStateCommandsTest, ExtensionLeavesTheLabelAndHoldsTheStep) {
  // \s sets the label and holds the step, so \put,after does not run.
  Run("\\scp,ext\n\\s,\"@@there\"\n\\put,after\n");
  EXPECT_EQ(script_->RequestLabel(), "@@there");
  EXPECT_EQ(Trace(), Lines{});
  Step();
  EXPECT_EQ(script_->RequestLabel(), "");
}

TEST_F(EngineStateCommandsTest, StoppedReadLogRecordsNothing) {
  for (const bool stopped : {false, true}) {
    Run(std::string("\\scp,llog\n\\lk,") + (stopped ? "1" : "0") +
        "\n\\cc\n\\jmp,@@next\n@@next\n\\scp,llog\n\\?lk\n");
    EXPECT_EQ(readLog_.Count() == 0, stopped);
    EXPECT_EQ(Value("ResultInt"), stopped ? "1" : "0");
  }
}

TEST_F(EngineStateCommandsTest, FileLogCommandsKeepLoweredNames) {
  // "CG\A.png" is stored with 5 and found again as "cg\a.PNG"; an unknown name gives -1.
  Run("\\svar,int,count,none\n\\scp,flog\n\\a,\"CG\\\"\n\\s,\"CG\\A.png\",5\n"
      "\\g,\"cg\\a.PNG\"\n\\cal,count=ResultInt\n\\g,\"x\"\n\\cal,none=ResultInt\n"
      "\\lk,1\n");
  EXPECT_EQ(Value("count") + "," + Value("none"), "5,-1");
  EXPECT_EQ(fileLogWatch_.Fragments()[0], "cg\\");
  // \lk,1 stops the file log.
  EXPECT_TRUE(fileLog_.Stopped());
}

}  // namespace
}  // namespace nax::testing
