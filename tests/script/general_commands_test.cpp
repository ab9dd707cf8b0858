/*
 * Tests the general commands. Most tests run single lines at once through ExecutePiece; tests of
 * waits run a script with Start and Step. The fixture connects a fake sound whose playing channel
 * and position the test sets, a real regexp facility, messages and system data. It also installs
 * factories so that img variables create Swappable objects and msg variables create FakeWindow
 * objects. Values are read back through Value(), Pieces() and the error lines.
 */
#include <gtest/gtest.h>

#include "engine/system_data.h"
#include "plugins/regexp/regexp.h"
#include "tests/script/interpreter_fixture.h"

namespace nax::testing {
namespace {

// Stream channels whose state and position the test sets.
class FakeSound final : public ScriptSound {
 public:
  int StreamState(int32_t channel) const override {
    // Only playingChannel reports playing; the default of -1 matches no channel.
    return channel == playingChannel ? kPlayingOnce : 0;
  }
  double StreamPositionSeconds(int32_t) const override { return seconds; }
  bool VoicePlaying() const override { return false; }
  void SuspendUpdates(bool) override {}
  void SaveChannels(MemoryStream&) const override {}
  bool LoadChannels(MemoryStream&) override { return true; }

  int32_t playingChannel = -1;
  double seconds = 0;
};

// A message window whose typing state the test sets.
class FakeWindow final : public TNaxObjectDataCustom {
 public:
  using TNaxObjectDataCustom::TNaxObjectDataCustom;
  int MessageState() const override { return state; }
  int state = 0;
};

// An image that can exchange what it holds with another image.
class Swappable final : public TNaxObjectDataCustom {
 public:
  Swappable(std::string_view name, uint8_t typeId, uint8_t kind)
      : TNaxObjectDataCustom(name, typeId, kind), content(name) {}
  bool SwapContents(TNaxObjectDataCustom& other) override {
    std::swap(content, static_cast<Swappable&>(other).content);
    return true;
  }
  std::string content;
};

class GeneralCommandTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    services_.regexp = &regexp_;
    services_.sound = &sound_;
    services_.messages = &messages_;
    services_.systemData = &systemData_;
    Build();
    script_->Types().SetFactory(object_type::kImage,
                                [](const ObjectType& type, std::string_view name) {
                                  return std::make_unique<Swappable>(name, type.typeId, type.kind);
                                });
    script_->Types().SetFactory(object_type::kMessage,
                                [](const ObjectType& type, std::string_view name) {
                                  return std::make_unique<FakeWindow>(name, type.typeId, type.kind);
                                });
    // The halted script gives Run a routine in which to execute lines.
    Start("@@top\n\\halt");
  }

  // One command line (UTF-8) run at once; false when it was refused or failed.
  bool Run(std::string_view utf8) { return script_->ExecutePiece(text::Utf8ToCp932(utf8)); }
  // "ResultInt:ResultStr[0]|ResultStr[1]|..." up to the last non-empty string.
  std::string Pieces() {
    std::string joined = Value("ResultInt") + ":";
    // All 16 slots are scanned first, so empty pieces before the last non-empty one are still
    // joined. For example, 3 with "a", "(b,c)" and "d" gives "3:a|(b,c)|d".
    int last = -1;
    for (int i = 0; i < 16; ++i) {
      if (!Value("ResultStr[" + std::to_string(i) + "]").empty()) last = i;
    }
    for (int i = 0; i <= last; ++i) {
      joined += (i ? "|" : "") + Value("ResultStr[" + std::to_string(i) + "]");
    }
    return joined;
  }
  bool HasError(std::string_view utf8) {
    for (const std::string& line : Errors()) {
      // An error counts when its line contains the text anywhere.
      if (line.find(utf8) != std::string::npos) return true;
    }
    return false;
  }

  TBRegExp regexp_;
  FakeSound sound_;
  TSystemData systemData_;
};

struct ResultCase {
  std::string_view line;
  std::string_view result;  // the expression that shows the result
  std::string_view expected;
};

TEST_F(GeneralCommandTest, StringCommandsCountCharactersAndNeverMatchInsideAPair) {
  const ResultCase cases[] = {
      {R"(\len,"aあb")", "ResultInt", "3"},
      {R"(\hlen,"aあb")", "ResultInt", "4"},
      {R"(\copy,"aあb",2,1)", "ResultStr", "あ"},
      {R"(\cpy,"aあb",0,2)", "ResultStr", "aあ"},
      {R"(\copy,"aあb",3,-1)", "ResultStr", ""},
      {R"(\hcpy,"aあb",2,2)", "ResultStr", "あ"},
      {R"(\hcpy,"abc",3,100)", "ResultStr", "c"},
      {R"(\pos,"B","abc")", "ResultInt", "2"},
      {R"(\pos,"x","abc")", "ResultInt", "0"},
      {R"(\pos,"","abc")", "ResultInt", "0"},
      {R"(\pos,"C","あいc")", "ResultInt", "3"},
      {R"(\hpos,"C","あいc")", "ResultInt", "5"},
      // 表 ends in the byte of "\", ア lowered byte-wise would read as ヂ.
      {R"(\pos,"\","表")", "ResultInt", "0"},
      {R"(\hpos,"\","表\")", "ResultInt", "3"},
      {R"(\pos,"ヂ","ア")", "ResultInt", "0"},
      {R"(\rep,"AaA","a","b")", "ResultStr", "bbb"},
      {R"(\rep,"アa","ヂA","x")", "ResultStr", "アa"},
      {R"(\rep,"表\","\","/")", "ResultStr", "表/"},
      {R"(\lowc,"AbアC")", "ResultStr", "abアc"},
      {R"(\upc,"abアc")", "ResultStr", "ABアC"},
      {R"(\trim," a b ")", "ResultStr", "a b"},
      {R"(\zenc,"ｶﾞ")", "ResultStr", "ガ"},
      {R"(\zenc,"ﾊﾟ")", "ResultStr", "パ"},
      {R"(\zenc,",")", "ResultStr", "、"},
      {R"(\zenc,"\")", "ResultStr", "￥"},
      {R"(\zenc,"aZ9 ｳﾞ漢")", "ResultStr", "ａＺ９　ウ　漢"},
      {R"(\hanc,"ガ")", "ResultStr", "ｶﾞ"},
      {R"(\hanc,"漢")", "ResultStr", " "},
      {R"(\hanc,"ＡｂポＢ、x")", "ResultStr", "AbﾎﾟB,x"},
      {R"(\fmt,"%5d|",42,"%-4s|","ab")", "ResultStr", "   42|ab  |"},
      {R"(\fmt,"%.4d",-5,"%x",255,"%u",-1)", "ResultStr", "-0005FF4294967295"},
      {R"(\fmt,"%s",42,"",1,"tail")", "ResultStr", "tail"},
  };
  for (const ResultCase& row : cases) {
    EXPECT_TRUE(Run(row.line)) << row.line;
    EXPECT_EQ(Value(row.result), row.expected) << row.line;
  }
  EXPECT_EQ(Errors(), Lines{});
}

TEST_F(GeneralCommandTest, ResultsAreClearedOnlyAfterTheArgumentsAreRead) {
  Run(R"(\div,",","a,b,c")");
  // \len reads ResultStr[2], which is "c" from \div, so "cxy" gives 3; only after that are the
  // strings cleared.
  Run(R"(\len,ResultStr[2]+"xy")");
  EXPECT_EQ(Pieces(), "3:");
}

TEST_F(GeneralCommandTest, DivSplitsOutsideQuotesAndBracketsAndKeepsSixteenPieces) {
  const ResultCase cases[] = {
      {R"(\div,",","a,(b,c),d")", "", "3:a|(b,c)|d"},
      {R"(\div,",","0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19")", "",
       "20:0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15"},
      {R"(\div,"/","a/")", "", "2:a"},
      {"\\div,\";\",\"a b;\tc d\",1", "", "2:ab|cd"},
      {R"(\div,";","a b;c")", "", "2:a b|c"},
      {R"(\div,",","a,b//c,d")", "", "2:a|b"},
      {R"(\div,",","'''x,y''',z")", "", R"(2:"x,y"|z)"},
      {"\\div,\",\",\"'''a\r\nb'''\"", "", R"(2:"a|b")"},
      {R"(\div,"、","a、b")", "", "2:a|b"},
      {R"(\div,"\","表\x")", "", "2:表|x"},
      {R"(\div,",","")", "", "1:"},
  };
  for (const ResultCase& row : cases) {
    Run(row.line);
    EXPECT_EQ(Pieces(), row.expected) << row.line;
  }
}

TEST_F(GeneralCommandTest, PatternsMatchAndSubstituteThroughTheExpressionFacility) {
  const ResultCase cases[] = {
      {R"(\bmat,{m/(\w+),(\w+)/},"ab,cd")", "", "3:ab,cd|ab|cd"},
      {R"(\bmat,{m/a{2},b/},"xaa,b")", "", "1:aa,b"},
      {R"(\bspl,{split/,/},"a,b,c")", "", "3:a|b|c"},
      {R"(\bmat,"m/"+"x/","abc")", "", "0:"},
      {R"(\bmat,"m/(/","abc")", "", "0:"},
      {R"(\bsub,{s/a/b/g},"aXa")", "", "0:bXb"},
      {R"(\btra,{tr/a-c/A-C/},"abcd")", "", "0:ABCd"},
      {R"(\bsub,"s/q/z/","abc")", "", "0:abc"},
      {R"(\bsub,"s/(/z/","abc")", "", "0:abc"},
  };
  for (const ResultCase& row : cases) {
    Run(row.line);
    EXPECT_EQ(Pieces(), row.expected) << row.line;
  }
}

TEST_F(GeneralCommandTest, DeclarationsTakeTheirStoreKindAndAccess) {
  // The type name is matched whatever its case, and the empty name between the commas is skipped.
  Run(R"(\var,INT,a,,b[3])");
  Run(R"(\var,str,s)");
  Run(R"(\var,img,pic[2])");
  Run(R"(\var,obj,r)");
  Run(R"(\gvar,int,g)");
  Run(R"(\svar,str,kept)");
  // r takes the name of pic's second object, and each object is named "0_<variable>,<index>".
  EXPECT_TRUE(Run(R"(\cal,a=1+2,s=1+2,r=pic[1],g=7,kept="k")"));
  EXPECT_EQ(Value("a"), "3");
  EXPECT_EQ(Value("s"), "12");
  EXPECT_EQ(Value("r"), "0_pic,1");
  EXPECT_NE(script_->Objects().Find("0_pic,1"), nullptr);
  TNaxCalculation& calculation = script_->Calculation();
  EXPECT_NE(calculation.Store(StoreId::kLocal).Find("b", 0), nullptr);
  EXPECT_NE(calculation.Store(StoreId::kGlobal).Find("g", 0), nullptr);
  EXPECT_NE(calculation.Store(StoreId::kShared).Find("kept", 0), nullptr);
  // b[3] declares an array of three elements.
  EXPECT_EQ(calculation.FindVariable("b", 0)->Array().Count(), 3u);
  EXPECT_EQ(calculation.FindVariable("r", 0)->Array().IsReference(), true);
  EXPECT_EQ(Errors(), Lines{});

  EXPECT_FALSE(Run(R"(\cal,pic=r)"));  // owned objects are not written over
  EXPECT_TRUE(HasError("変数に書き込みロックがかかっています"));
  EXPECT_FALSE(Run(R"(\var,unknowntype,u)"));
  EXPECT_TRUE(HasError("Objectの生成に失敗しました：0_u,0"));
}

TEST_F(GeneralCommandTest, VariablesAreDeletedReinitialisedAndQueried) {
  Run(R"(\var,int,a,b[2])");
  Run(R"(\var,img,pic)");
  Run(R"(\cal,a=5,b[1]=6)");
  Run(R"(\vexs,a)");
  EXPECT_EQ(Value("ResultInt"), "1");
  Run(R"(\vexs,"b")");
  EXPECT_EQ(Value("ResultInt"), "1");
  // fobj gives an object variable's name, and gives an empty result for a value variable.
  Run(R"(\fobj,"pic")");
  EXPECT_EQ(Value("ResultObj"), "0_pic,0");
  Run(R"(\fobj,"a")");
  EXPECT_EQ(Value("ResultObj"), "");
  EXPECT_TRUE(Run(R"(\init,b)"));
  EXPECT_EQ(Value("b[1]"), "0");
  // The empty argument is skipped, and ResultInt survives \del.
  EXPECT_TRUE(Run(R"(\del,a,,ResultInt)"));
  Run(R"(\vexs,a)");
  EXPECT_EQ(Value("ResultInt"), "0");
  EXPECT_TRUE(script_->Calculation().Exists("ResultInt", 0));  // not deletable
  EXPECT_EQ(Errors(), Lines{});
  // _lkSkip refuses \init and keeps 128.
  EXPECT_FALSE(Run(R"(\init,_lkSkip)"));
  EXPECT_EQ(Value("_lkSkip"), "128");
}

TEST_F(GeneralCommandTest, SwapExchangesValuesOrObjectContentsOfOneKind) {
  Run(R"(\var,int,a,n[2])");
  Run(R"(\var,str,s,t)");
  Run(R"(\var,img,p,q)");
  Run(R"(\var,msg,m)");
  Run(R"(\cal,a=1,n[1]=2,s="x",t="y")");
  // An element of an array can be swapped with a plain variable of the same kind.
  EXPECT_TRUE(Run(R"(\swap,a,n[1])"));
  EXPECT_TRUE(Run(R"(\swap,s,t)"));
  EXPECT_EQ(Value("a") + Value("n[1]") + Value("s") + Value("t"), "21yx");
  EXPECT_TRUE(Run(R"(\swap,p,q)"));
  // Image objects keep their names and exchange only their contents, so p now holds what was q's.
  EXPECT_EQ(static_cast<Swappable*>(script_->Objects().Find("0_p,0"))->content, "0_q,0");
  EXPECT_EQ(Errors(), Lines{});
  EXPECT_FALSE(Run(R"(\swap,a,s)"));
  EXPECT_TRUE(HasError("[ERROR]:型が異なります:a"));
  // The image and message objects cannot exchange contents.
  EXPECT_FALSE(Run(R"(\swap,p,m)"));
  EXPECT_TRUE(HasError("[ERROR]:オブジェクトのスワップに失敗しました:p/m"));
}

TEST_F(GeneralCommandTest, CalEvaluatesEveryArgumentAndReportsTheOnesThatFail) {
  Run(R"(\var,int,a)");
  // The failing middle argument does not stop the third, so a goes 1 and then 2.
  EXPECT_FALSE(Run(R"(\cal,a=1,nothing+1,a=a+1)"));
  EXPECT_EQ(Value("a"), "2");
  EXPECT_TRUE(HasError("[ERROR]:計算に失敗しました：nothing+1"));
}

TEST_F(GeneralCommandTest, ScpKeepsSixteenObjectsAndRefusesOtherValues) {
  Run(R"(\var,img,o[20])");
  std::string line = R"(\scp)";
  for (int i = 0; i < 20; ++i) line += ",o[" + std::to_string(i) + "]";
  // Twenty objects are given, but the scope keeps only sixteen.
  EXPECT_TRUE(Run(line));
  EXPECT_EQ(Routine().objects[0], "0_o,0");
  EXPECT_EQ(Routine().objects[15], "0_o,15");
  EXPECT_FALSE(Run(R"(\scp,"named",,5)"));
  EXPECT_TRUE(HasError("[ERROR]:オブジェクト型以外の変数はスコープ出来ません：5"));
  // A plain name is accepted, the empty argument clears slot 1, and the refused 5 does not stop
  // the earlier arguments from taking effect.
  EXPECT_EQ(Routine().objects[0], "named");
  EXPECT_EQ(Routine().objects[1], "");
}

TEST_F(GeneralCommandTest, AClickWaitTellsTheRestOfItsTimeOrZero) {
  systemData_.settings.autoPlayClickTime = 1234;
  Start(
      "@@top\n\\clk,1000\n\\put,ResultClkInt\n\\clk,1000\n\\put,ResultClkInt\n"
      "\\clk\n\\put,\"clicked\"\n\\halt");
  Step(0);
  Step(400);
  // The click arrives 400 ms into the 1000 ms wait, so ResultClkInt is 1000 − 400 = 600.
  script_->Click(TNaxScript::kNoPosition, TNaxScript::kNoPosition, false);
  Step(0);
  EXPECT_EQ(Trace(), Lines{"600"});
  Step(999);
  EXPECT_EQ(Trace(), Lines{});
  // The uninterrupted wait ends after exactly 1000 ms with nothing left, so the result is 0.
  Step(1);
  EXPECT_EQ(Trace(), Lines{"0"});
  // \clk with no time has no timer, takes the auto-read delay from autoPlayClickTime, and waits
  // even 100000 ms for a click.
  EXPECT_EQ(Routine().waitTimer, -1);
  EXPECT_EQ(script_->AutoReadDelay(), 1234);
  Step(100000);
  EXPECT_EQ(Trace(), Lines{});
}

TEST_F(GeneralCommandTest, WaitOfZeroAndTimeWithoutArgumentsDoNotWait) {
  Start("@@top\n\\wait,0\n\\put,\"on\"\n\\wait,50\n\\time\n\\put,\"reset\"\n\\time,0\n\\halt");
  Step(0);
  EXPECT_EQ(Trace(), Lines{"on"});
  // \wait,0 falls through, but \wait,50 holds the routine.
  EXPECT_EQ(Routine().waitKind, WaitKind::kWait);
  Step(50);
  EXPECT_EQ(Trace(), Lines{"reset"});
  // After the 50 ms have passed, the running time reads 0.
  EXPECT_EQ(script_->State().runningTime, 0);
}

TEST_F(GeneralCommandTest, SoundWaitsFollowTheirChannel) {
  sound_.playingChannel = 15;
  Start("@@top\n\\sndt,20,1500,@@there\n\\put,\"position\"\n\\wav,15\n\\put,\"ended\"\n\\halt");
  Step();
  EXPECT_EQ(Routine().soundChannel, 15);
  EXPECT_EQ(Routine().waitKind, WaitKind::kSoundTime);
  // Moving to 1.5 s reaches the 1500 ms mark, so the routine continues and \wav then waits on
  // channel 15.
  sound_.seconds = 1.5;
  Step();
  EXPECT_EQ(Trace(), Lines{"position"});
  EXPECT_EQ(Routine().waitKind, WaitKind::kSoundEnd);
  // When the channel stops playing, the wait ends.
  sound_.playingChannel = -1;
  Step();
  EXPECT_EQ(Trace(), Lines{"ended"});
}

TEST_F(GeneralCommandTest, MsgWaitsWhileAWindowTypesOrHoldsAPage) {
  Start("@@top\n\\var,msg,m\n\\msg\n\\put,\"read\"\n\\halt");
  Step();
  auto* window = static_cast<FakeWindow*>(script_->Objects().Find("0_m,0"));
  // A window state of 1 holds the routine while text is typed, 2 holds it on a page, and 0 lets it
  // go.
  window->state = 1;
  Step();
  EXPECT_EQ(Routine().waitKind, WaitKind::kMessageTyping);
  window->state = 2;
  Step();
  EXPECT_EQ(Routine().waitKind, WaitKind::kMessagePage);
  window->state = 0;
  Step();
  EXPECT_EQ(Trace(), Lines{"read"});
}

TEST_F(GeneralCommandTest, StopCallsItsLabelUntilPlayResumesIt) {
  Start(
      "@@top\n\\gvar,int,n\n\\stop,@@h,0\n\\put,n,ResultStopInt\n\\halt\n"
      "@@h\n\\cal,n=n+1\n\\play\n\\if,n<3\n\\stop\n\\fi\n\\ret");
  // The handler runs once a step while the routine stays stopped.
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(Trace(), Lines{});
  // At n = 3 the handler does not stop again, so the main routine resumes with n = 3 and
  // ResultStopInt = −1.
  Step();
  EXPECT_EQ(Trace(), (Lines{"3", "-1"}));
  EXPECT_EQ(Errors(), Lines{});
}

TEST_F(GeneralCommandTest, DrawHoldsTheNextTwoSteps) {
  Start("@@top\n\\put,\"a\"\n\\draw\n\\put,\"b\"\n\\halt");
  Step();
  EXPECT_EQ(Trace(), Lines{"a"});
  // \draw holds the routine for one whole step before "b".
  Step();
  EXPECT_EQ(Trace(), Lines{});
  Step();
  EXPECT_EQ(Trace(), Lines{"b"});
}

TEST_F(GeneralCommandTest, SystemCommandsRaiseTheirRequests) {
  Run(R"(\dbrk)");
  EXPECT_EQ(script_->Request(), request::kDebugStop);
  Run(R"(\thrd,0)");
  EXPECT_EQ(script_->Request(), request::kGameThread);
  Run(R"(\thrd,1,"@@"+"sys")");
  EXPECT_EQ(script_->Request(), request::kSystemThread);
  EXPECT_EQ(script_->RequestLabel(), "@@sys");
  Run(R"(\srct,1)");
  EXPECT_TRUE(script_->State().sharedObjects);
}

TEST_F(GeneralCommandTest, DebugOutputGoesToTheLogAndABoxShowsThePosition) {
  messages_.LoadMessages(text::Utf8ToCp932("OK=了解"));
  Run(R"(\ddlg,"確認"+1)");
  // The box shows the file, the label, the line and column, and the text. Its button caption comes
  // from the loaded "OK" message.
  EXPECT_NE(boxes_.str().find(R"(text="main.s @@top(1行,0桁)\n確認1" buttons=["了解"=1])"),
            std::string::npos)
      << boxes_.str();

  // A second interpreter writes through an ErrorLog on the files, so its output lands in
  // ERRORLOG.txt.
  ErrorLog fileLog(files_.get());
  TNaxScript script(*lookup_, fileLog, services_);
  ASSERT_TRUE(script.Init());
  EXPECT_TRUE(script.ExecutePiece(text::Utf8ToCp932(R"(\dout,"こんにちは")")));
  EXPECT_TRUE(script.ExecutePiece(R"(\dout,"n="+5)"));
  EXPECT_FALSE(fileLog.ScriptErrorFlag());
  // Each \dout line is prefixed with "output:" and ends in CRLF, and it does not set the script
  // error flag.
  EXPECT_EQ(platform::testing::ReadFixture(temp_.path() / "write/ERRORLOG.txt"),
            text::Utf8ToCp932("output:こんにちは\r\noutput:n=5\r\n"));
}

TEST_F(GeneralCommandTest, FilesAndLabelsAreFoundHereOrInTheParentWhenRedirected) {
  Script("sub/x.txt", "x");
  const ResultCase cases[] = {
      {R"(\fexs,"main.s")", "ResultInt", "1"},   {R"(\fexs,"x.txt")", "ResultInt", "0"},
      {R"(\fexs,"")", "ResultInt", "0"},         {R"(\lexs,@@top)", "ResultInt", "1"},
      {R"(\lexs,"@@TO"+"P")", "ResultInt", "1"}, {R"(\lexs,@@nowhere)", "ResultInt", "0"},
  };
  for (const ResultCase& row : cases) {
    Run(row.line);
    EXPECT_EQ(Value(row.result), row.expected) << row.line;
  }
  // Adding "sub" to the path list makes x.txt findable.
  script_->PathList().Add("sub");
  Run(R"(\fexs,"x.txt")");
  EXPECT_EQ(Value("ResultInt"), "1");

  ScriptCollaborators childServices = services_;
  childServices.parent = script_.get();
  TNaxScript child(*lookup_, log_, childServices);
  ASSERT_TRUE(child.Init());
  // The child does not see its parent's labels until \srct,1; after that both labels and files are
  // looked up through the parent.
  child.ExecutePiece(R"(\lexs,@@top)");
  EXPECT_EQ(child.Evaluate("ResultInt").integer, 0);
  child.ExecutePiece(R"(\srct,1)");
  child.ExecutePiece(R"(\lexs,@@top)");
  EXPECT_EQ(child.Evaluate("ResultInt").integer, 1);
  child.ExecutePiece(R"(\fexs,"x.txt")");
  EXPECT_EQ(child.Evaluate("ResultInt").integer, 1);
}

TEST_F(GeneralCommandTest, VgetAndVsetCarryValuesBetweenTheTwoInterpreters) {
  Run(R"(\gvar,int,game)");
  Run(R"(\cal,game=7)");
  ScriptCollaborators childServices = services_;
  childServices.parent = script_.get();
  TNaxScript child(*lookup_, log_, childServices);
  ASSERT_TRUE(child.Init());
  child.ExecutePiece(R"(\var,int,mine)");
  // game*2 is evaluated in the parent and gives 14, and \vset then writes mine+1, which is 15,
  // back to the parent's game.
  EXPECT_TRUE(child.ExecutePiece(R"(\vget,mine,game*2)"));
  EXPECT_EQ(child.Evaluate("mine").integer, 14);
  EXPECT_TRUE(child.ExecutePiece(R"(\vset,game,mine+1)"));
  EXPECT_EQ(Value("game"), "15");
  EXPECT_EQ(Errors(), Lines{});
}

}  // namespace
}  // namespace nax::testing
