/*
 * Tests of the script interpreter through the InterpreterTest fixture. Each test writes a main.s,
 * starts at @@top and runs one or more Steps. It then compares the lines \put traced and the error
 * log. Table-driven tests reset script_ before each row, so Start builds a fresh interpreter with
 * no variables or routines left from the row before. The tests cover control flow, errors with
 * their position, subroutine calls and returns, the runaway limits, the per-step piece budget,
 * object naming and swapping, Reset, and a failing Init.
 */
#include <gtest/gtest.h>

#include "tests/script/interpreter_fixture.h"

namespace nax::testing {
namespace {

// One row: a name printed on failure, a body placed after the "@@top" line, and the \put output
// expected in order.
struct FlowCase {
  std::string_view name;
  std::string_view body;  // after "@@top"
  Lines trace;
};

// Traced rows: with i counting, the \cnt row puts 0, skips 1 because \next still steps i, and puts
// 2 and 3. The \case row runs every matching \ans (a, b and d) but not its \else. The last row
// matches "a'''b" against "A'''B", so case values compare regardless of ASCII letter case.
TEST_F(InterpreterTest, ControlFlowRunsTheBranchesAndLoopsItShould) {
  const FlowCase cases[] = {
      {"an if of 2 runs neither branch",
       "\\if,2\n\\put,\"then\"\n\\else\n\\put,\"else\"\n\\fi\n\\put,\"after\"",
       {"after"}},
      {"an if of 0 runs its else",
       "\\if,0\n\\put,\"then\"\n\\else\n\\put,\"else\"\n\\fi",
       {"else"}},
      {"a nested if in a false branch stays closed",
       "\\if,0\n\\if,1\n\\put,\"inner\"\n\\else\n\\put,\"inner else\"\n\\fi\n"
       "\\put,\"outer then\"\n\\else\n\\put,\"outer else\"\n\\fi\n\\put,\"after\"",
       {"outer else", "after"}},
      {"for without arguments loops until brk",
       "\\var,int,i\n\\for\n\\cal,i=i+1\n\\if,i==3\n\\brk\n\\fi\n\\next\n\\put,i",
       {"3"}},
      {"cnt skips to next, which steps and tests again",
       "\\var,int,i\n\\for,i=0,i<4,i=i+1\n\\if,i==1\n\\cnt\n\\fi\n\\put,i\n\\next",
       {"0", "2", "3"}},
      {"a condition alone is a while loop",
       "\\var,int,n\n\\for,n<2\n\\cal,n=n+1\n\\put,n\n\\next",
       {"1", "2"}},
      {"every matching ans runs and the else does not",
       "\\case,2\n\\ans,2\n\\put,\"a\"\n\\ans,1,2\n\\put,\"b\"\n\\ans,3\n\\put,\"c\"\n"
       "\\ans,2\n\\put,\"d\"\n\\else\n\\put,\"e\"\n\\end\n\\put,\"after\"",
       {"a", "b", "d", "after"}},
      {"a case of a string without a match runs its else",
       "\\case,\"x\"\n\\ans,\"y\"\n\\put,\"y\"\n\\else\n\\put,\"none\"\n\\end",
       {"none"}},
      {"a case value holding a double quote still compares",
       "\\case,\"a'''b\"\n\\ans,\"A'''B\"\n\\put,\"matched\"\n\\end",
       {"matched"}},
  };
  // Resetting script_ makes Start call Build again. The appended \halt ends the body, so a single
  // default 16 ms Step runs it all.
  for (const FlowCase& flow : cases) {
    script_.reset();
    Start("@@top\n" + std::string(flow.body) + "\n\\halt");
    Step();
    EXPECT_EQ(Trace(), flow.trace) << flow.name;
    EXPECT_EQ(Errors(), Lines{}) << flow.name;
  }
}

// The expected message is written without the "[ERROR]:" prefix that the test adds.
struct ErrorCase {
  std::string_view body;
  std::string_view error;
};

TEST_F(InterpreterTest, MisplacedCommandsReportTheirErrorAndThePosition) {
  const ErrorCase cases[] = {
      {"\\else", "\\else：対となる\\if,\\caseがみつかりません"},
      {"\\then", "\\then：対となる\\ifがみつかりません"},
      {"\\fi", "\\end : 対となる制御命令(\\if,\\for,\\swit)が見つかりません"},
      {"\\ans,1", "\\ans：対応する\\caseが見つかりません"},
      {"\\brk", "\\brkは\\for～\\nextの中でしか使用できません"},
      {"\\cnt", "\\cntは\\for～\\nextの中でしか使用できません"},
      {"\\if,\"1\"", "if：評価式が間違っています：\"1\""},
      {"\\go,@@nowhere", "\\go：ジャンプ先が見つかりません：@@nowhere:"},
      {"\\jmp,@@top,\"missing.s\"", "\\jmp：ジャンプ先が見つかりません：@@top:\"missing.s\""},
      {"\\sub,@@nowhere", "\\sub：不明なファイル名かラベル：@@nowhere:"},
      {"\\ret", "\\ret : 対となる\\subが見つかりません : "},
      {"\\unknown,1", "\\scpでオブジェクトを指定してください：\\unknown,1"},
  };
  for (const ErrorCase& error : cases) {
    script_.reset();
    Start("@@top\n" + std::string(error.body) + "\n\\put,\"not reached\"");
    Step();
    const Lines errors = Errors();
    ASSERT_EQ(errors.size(), 2u) << error.body;
    EXPECT_EQ(errors[0], "[ERROR]:" + std::string(error.error));
    // The column equals the body's byte length: for "\\brk" it is 4, and for "\\go,@@nowhere" it
    // is 13.
    EXPECT_EQ(errors[1], "[位置]:main.s @@top(2行," + std::to_string(error.body.size()) + "桁)");
    EXPECT_EQ(Trace(), Lines{}) << error.body;
  }
}

TEST_F(InterpreterTest, ALabelInsideAnIfIsAnErrorButBecomesTheCurrentLabel) {
  Start("@@top\n\\if,1\n@@inner\n\\put,\"x\"");
  Step();
  EXPECT_EQ(Errors(), (Lines{"[ERROR]:\\if～\\fi/\\for～\\next間にラベルを設置しないでください",
                             "[位置]:main.s @@inner(3行,7桁)"}));
  EXPECT_EQ(script_->Reader().CurrentLabelName(), "@@inner");
}

// The empty first argument is not counted, so ParamCount[0] is 2. "1+1" gives 2 as an int and "11"
// as a string, and name gives 0 and "name". After \ret the run continues in main.s.
TEST_F(InterpreterTest, SubHandsOverItsArgumentsAndRetComesBack) {
  Start(
      "@@top\n"
      "\\sub,@@s,,1+1,name\n"
      "\\put,\"back\",SelfFileName\n"
      "\\halt\n"
      "@@s\n"
      "\\var,int,local\n"
      "\\put,ParamInt[0],ParamStr[0],ParamInt[1],ParamStr[1],ParamCount[0]\n"
      "\\ret");
  Step();
  EXPECT_EQ(Trace(), (Lines{"2", "11", "0", "name", "2", "back", "main.s"}));
  EXPECT_EQ(Errors(), Lines{});
  // \ret popped the sub's routine, and its local and parameter variables went with it.
  EXPECT_EQ(script_->Thread().Count(), 1u);
  EXPECT_FALSE(script_->Calculation().Exists("local", 1));
  EXPECT_FALSE(script_->Calculation().Exists("ParamInt", 1));
}

// \ret,@@top from @@b skips the return into @@a, so "a" is never put and one routine is left.
TEST_F(InterpreterTest, RetWithALabelReturnsPastEveryCallMadeBelowIt) {
  Start(
      "@@top\n\\sub,@@a\n\\put,\"top\"\n\\halt\n"
      "@@a\n\\sub,@@b\n\\put,\"a\"\n\\halt\n"
      "@@b\n\\ret,@@top");
  Step();
  EXPECT_EQ(Trace(), Lines{"top"});
  EXPECT_EQ(script_->Thread().Count(), 1u);
}

TEST_F(InterpreterTest, GoInsideASubDiscardsTheCallsSoRetFails) {
  Script("other.s", "@@far\n\\ret");
  Start("@@top\n\\sub,@@s\n\\put,\"not here\"\n@@s\n\\go,@@far,\"other.s\"");
  Step();
  EXPECT_EQ(script_->Thread().Count(), 1u);
  EXPECT_EQ(Errors(), (Lines{"[ERROR]:\\ret : 対となる\\subが見つかりません : ",
                             "[位置]:other.s @@far(2行,4桁)"}));
  EXPECT_EQ(Trace(), Lines{});
}

// Runaway scripts end in a script error, never in a call stack or a text that grows until
// memory runs out.
TEST_F(InterpreterTest, EndlessRecursionStopsAtTheCallDepthLimit) {
  // The loop steps up to four times, stopping once an error appears. The thread stays at 1024
  // routines when the call is refused.
  Start("@@top\n\\sub,@@r\n@@r\n\\sub,@@r");
  Lines errors;
  for (int i = 0; i < 4 && errors.empty(); ++i) {
    Step();
    errors = Errors();
  }
  EXPECT_EQ(script_->Thread().Count(), 1024u);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(), "[ERROR]:サブルーチンの呼び出しが深すぎます：@@r:");
}

TEST_F(InterpreterTest, EndlessDoublingStopsAtTheTextLimit) {
  // The for without arguments doubles s with no end; the run stops with an error once s reaches
  // kMaxTextBytes.
  Start("@@top\n\\var,str,s\n\\cal,s=\"ab\"\n\\for\n\\cal,s=s+s\n\\next");
  Step();
  EXPECT_FALSE(Errors().empty());
  EXPECT_EQ(script_->Evaluate("s").text.size(), kMaxTextBytes);
}

// The \jmp leaves an open \if and \for. After it the run goes on without errors, and the routine
// counts 1 again.
TEST_F(InterpreterTest, JmpDiscardsTheOpenBlocksOfTheRoutine) {
  Start("@@top\n\\if,1\n\\for\n\\jmp,@@next\n@@next\n\\put,\"clean\"\n\\halt");
  Step();
  EXPECT_EQ(Errors(), Lines{});
  EXPECT_EQ(Trace(), Lines{"clean"});
  EXPECT_EQ(Routine().Count(), 1u);
}

TEST_F(InterpreterTest, AStepRunsAtMostThePieceBudget) {
  Start("@@top\n\\var,int,n\n\\for\n\\cal,n=n+1\n\\next");
  Step();
  // The label, the declaration and the for, then halves of 2045 pieces.
  EXPECT_EQ(Value("n"), "1023");
  // With a budget of 10, the \cal and \next pieces alternate, so n rises by 5, from 1023 to 1028.
  script_->State().pieceBudget = 10;
  Step();
  EXPECT_EQ(Value("n"), "1028");
  script_->State().pieceBudget = 0;  // at least one piece
  // Two steps of one piece each run one \cal and one \next, so n rises by just 1.
  Step();
  Step();
  EXPECT_EQ(Value("n"), "1029");
}

// The routine's depth prefixes each object's name: "0_" at top level and "1_" inside the sub. Find
// matches "0_BG,0" regardless of letter case.
TEST_F(InterpreterTest, ObjectsOfRoutinesAtDifferentDepthsGetDifferentNames) {
  Start("@@top\n\\var,img,bg\n\\put,bg\n\\sub,@@s\n\\halt\n@@s\n\\var,img,bg\n\\put,bg\n\\halt");
  Step();
  EXPECT_EQ(Trace(), (Lines{"0_bg,0", "1_bg,0"}));
  EXPECT_NE(script_->Objects().Find("0_BG,0"), nullptr);
  EXPECT_NE(script_->Objects().Find("1_bg,0"), nullptr);
}

// The queued answer handles the box raised for "stray", and the run goes on to put "on". "again"
// is then reported as an undefined command, and "stopped" never runs.
TEST_F(InterpreterTest, TextOutsideACommandIsDroppedOnlyWhenTheAuthorSaysSo) {
  dialogs_.QueueAnswer({1});
  Start("@@top\nstray\n\\put,\"on\"\nagain\n\\put,\"stopped\"");
  Step();
  EXPECT_EQ(Trace(), Lines{"on"});
  const Lines errors = Errors();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0], "[ERROR]:未定義の命令：again");
  EXPECT_NE(boxes_.str().find("命令外の文字を検出:stray"), std::string::npos);
}

// An empty expected error means the command raised none.
TEST_F(InterpreterTest, ObjectCommandsGoToTheScopeListAndItsTypes) {
  const ErrorCase cases[] = {
      {"\\scp,sys\n\\zz,1", "[ERROR]:未定義の命令です：(sys)/\\zz"},
      {"\\var,img,bg\n\\scp,bg\n\\zz,1", "[ERROR]:未定義の命令：\\zz,1"},
      {"\\scp,tcp\n\\zz,1", ""},
  };
  for (const ErrorCase& error : cases) {
    script_.reset();
    Start("@@top\n" + std::string(error.body) + "\n\\halt");
    Step();
    const Lines errors = Errors();
    EXPECT_EQ(errors.empty() ? "" : errors[0], error.error) << error.body;
  }
}

// Reset restores lockMask to 0x0FFFFFFF after it was set to 0. It drops the script's own variable
// and leaves one routine. It defines the system variables and objects again, 25 + 15 + 14 = 54
// objects in all.
TEST_F(InterpreterTest, EverySystemVariableIsThereAfterAReset) {
  Start("@@top\n\\var,int,mine\n\\halt");
  Step();
  script_->State().lockMask = 0;
  script_->Reset();
  EXPECT_FALSE(script_->Calculation().Exists("mine", 0));
  EXPECT_EQ(script_->State().lockMask, 0x0FFFFFFF);
  EXPECT_EQ(script_->Thread().Count(), 1u);
  EXPECT_EQ(Value("_lkSkip"), "128");
  EXPECT_EQ(Value("_QuickSaveFilename"), "QuickSaveData.svd");
  EXPECT_EQ(Value("snd[15]"), "0_snd,15");
  const TNaxObjectDataCustom* skipLog = script_->Objects().Find("0_llog,0");
  ASSERT_NE(skipLog, nullptr);
  EXPECT_EQ(skipLog->TypeId(), object_type::kSkipLog);
  EXPECT_EQ(script_->Objects().Objects().size(), 25u + 15u + 14u);
  EXPECT_EQ(Errors(), Lines{});
}

// An object of a class that can exchange what it holds.
class Swappable final : public TNaxObjectDataCustom {
 public:
  using TNaxObjectDataCustom::TNaxObjectDataCustom;
  // Exchanges the content strings of the two objects and reports success.
  bool SwapContents(TNaxObjectDataCustom& other) override {
    std::swap(content, static_cast<Swappable&>(other).content);
    return true;
  }
  std::string content;
};

// A plugin host that makes an object of the plugin type only for the keyword "myplug" and returns
// null for any other keyword.
class OnePlugin final : public ObjectPluginHost {
 public:
  std::unique_ptr<TNaxObjectDataCustom> CreateObject(std::string_view keyword,
                                                     std::string_view name) override {
    if (keyword != "myplug") return nullptr;
    return std::make_unique<TNaxObjectDataCustom>(name, kPluginObjectType.typeId, 0);
  }
};

// The image factory is replaced after Build, so each image holds its own name as content. A swap
// is refused for a msg partner, for the same object named in another letter case, and for a
// missing object. A swap of two images exchanges their contents.
TEST_F(InterpreterTest, ObjectsAreMadeByKeywordAndSwappedOnlyWithTheirOwnType) {
  OnePlugin plugins;
  services_.plugins = &plugins;
  Build();
  script_->Types().SetFactory(
      object_type::kImage, [](const ObjectType& type, std::string_view name) {
        auto object = std::make_unique<Swappable>(name, type.typeId, type.kind);
        object->content = std::string(name);
        return object;
      });
  EXPECT_EQ(script_->CreateObject("IMG", "x")->Kind(), 1);
  // "MyPlug" reaches the host, which only accepts "myplug", so the keyword is lowered before the
  // host is asked.
  EXPECT_EQ(script_->CreateObject("MyPlug", "x")->TypeId(), object_type::kPlugin);
  EXPECT_EQ(script_->CreateObject("nothing", "x"), nullptr);

  Start("@@top\n\\var,img,a\n\\var,img,b\n\\var,msg,m\n\\var,myplug,p\n\\halt");
  Step();
  EXPECT_EQ(Errors(), Lines{});
  EXPECT_FALSE(script_->SwapObjects("0_a,0", "0_m,0"));
  EXPECT_FALSE(script_->SwapObjects("0_a,0", "0_A,0"));
  EXPECT_FALSE(script_->SwapObjects("0_a,0", "0_gone,0"));
  ASSERT_TRUE(script_->SwapObjects("0_a,0", "0_b,0"));
  EXPECT_EQ(static_cast<Swappable*>(script_->Objects().Find("0_a,0"))->content, "0_b,0");
  EXPECT_NE(script_->Objects().Find("0_p,0"), nullptr);
}

TEST_F(InterpreterTest, InitFailsWithABoxWhenTheSaveFolderCannotBeMade) {
  // A file where the SaveData folder should go makes creating the folder fail. Init then returns
  // false and shows the loaded SaveDirectoryERROR text in a box.
  platform::testing::WriteFixture(temp_.path() / "write/SaveData", "a file in the way");
  messages_.LoadMessages(text::Utf8ToCp932("SaveDirectoryERROR=保存できません\r\nOK=はい"));
  TNaxScript script(*lookup_, log_, services_);
  EXPECT_FALSE(script.Init());
  EXPECT_NE(boxes_.str().find("保存できません"), std::string::npos);
}

}  // namespace
}  // namespace nax::testing
