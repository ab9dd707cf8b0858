/*
 * Tests the message window commands on a window with no picture, where text is drawn straight onto
 * the scene. Each test declares a window, makes it the scope object and sets its text area. It
 * then feeds text and queries, and checks the lines that \put adds to the trace. Trace() gives
 * only the lines added since its last call. Step() advances the interpreter one step.
 */
#include <gtest/gtest.h>

#include "tests/script/display_objects/display_rig.h"

namespace nax::testing {
namespace {

using MessageCommandsTest = DisplayObjectsTest;

// A window without a picture: its text is drawn straight onto the scene.
constexpr uint32_t kWindow = CameraStage::kBackground;
// These lines declare the msg variable m, scope it and give it a 320 x 40 text area at the origin
// before \e.
constexpr std::string_view kWindowLines = "\\var,msg,m\n\\scp,m\n\\ts,0,0,320,40\n\\e\n";

TEST_F(MessageCommandsTest, AWindowTypesJapaneseTextUntilAClickCompletesIt) {
  Begin("@@top\n" + std::string(kWindowLines) +
        "\\t,こんにちは世界\n\\?mc\n\\put,ResultInt\n\\msg\n\\?mc\n\\put,\"typed\","
        "ResultInt\n\\halt");
  // The first step runs \?mc while the text is still being typed, so it puts 1 and then stops at
  // \msg.
  Step();
  EXPECT_EQ(Trace(), Lines{"1"});
  Step();
  EXPECT_EQ(Routine().waitKind, WaitKind::kMessageTyping);
  // 6 * 32 + 4 probes inside the seventh and last character of こんにちは世界, given the 32-pixel advance
  // the test relies on.
  const uint32_t lastCharacter = Pixel(6 * 32 + 4, 4);
  EXPECT_EQ(lastCharacter, kWindow);  // not typed yet
  // The click completes the typing, so the next step passes \msg and \?mc now answers 0.
  script_->Click(5, 5, false);
  Step();
  EXPECT_EQ(Trace(), (Lines{"typed", "0"}));
  EXPECT_NE(Pixel(4, 4), kWindow);
  // The last character is now drawn in the same colour as the first.
  EXPECT_EQ(Pixel(6 * 32 + 4, 4), Pixel(4, 4));
  EXPECT_EQ(Errors(), Lines{});
}

TEST_F(MessageCommandsTest, ValuesCodesAndSettingsGoIntoTheWindow) {
  Begin("@@top\n" + std::string(kWindowLines) +
        "\\o,12\n\\o,\"ab\"\n\\t,{x,y}\n\\n,2\n\\tp,3,4\n\\mc\n\\?tp\n\\put,ResultInt[0],ResultInt["
        "1]\n"
        "\\gt\n\\put,ResultInt\n\\cc\n\\gt\n\\put,ResultInt\n"
        "\\ap,1\n\\as,2\n\\ns,6\n\\nsw,\"「（\"\n"
        "\\?ap\n\\put,ResultInt\n\\?as\n\\put,ResultInt\n\\?ns\n\\put,ResultInt\n"
        "\\?nsw\n\\put,ResultStr\n\\o,m\n\\halt");
  Step();
  // \?tp gives 3 and 4, the two \gt calls give 1 and then 0 around \cc, and the last four values
  // come from \?ap, \?as, \?ns and \?nsw.
  EXPECT_EQ(Trace(), (Lines{"3", "4", "1", "0", "1", "0", "6", "「（"}));
  // \o refuses m because it names an object rather than a value.
  EXPECT_TRUE(Reported("\\o：不正な値が入力されました：m"));
  EXPECT_EQ(Object("0_m,0").DescribeState().substr(0, 5), "xyza(");
}

TEST_F(MessageCommandsTest, TheBacklogGetsTheMessageWithItsSpeakerAndVoice) {
  Begin("@@top\n" + std::string(kWindowLines) +
        "\\ac,\"Ann\"\n\\wv,200\n\\sv,3\n\\sk,1500\n\\agc,2\n\\wf,\"voice\\a01.ogg\",0\n"
        "\\t,はい\n\\mc\n\\lg\n\\lg\n\\halt");
  Step();
  // Each \lg call needs a finished message, and \mc finished only one.
  ASSERT_EQ(backlog_.entries.size(), 1u);  // the second had nothing left to hand on
  const test::LogEntry& entry = backlog_.entries[0];
  EXPECT_TRUE(text::Cp932ToUtf8(entry.text).ends_with("]はい"));
  EXPECT_EQ(entry.name, "Ann");
  EXPECT_EQ(entry.voice, "voice\\a01.ogg");
  // Each field traces back to a command: gain from \agc 2, volume from \wv 200, skip threshold
  // from \sv 3 and start from \sk 1500.
  EXPECT_EQ((std::array{entry.gain, entry.volume, entry.skipThreshold, entry.startMs}),
            (std::array{2, 200, 3, 1500}));
}

TEST_F(MessageCommandsTest, AButtonCaptionIsTypedAtOnceAndHoldsNoWait) {
  Begin(
      "@@top\n\\var,btn,b\n\\scp,b\n\\fr,0,0,320,40,$FF000080\n\\ts,0,0,320,40\n\\e\n"
      "\\t,はい\n\\?mc\n\\put,ResultInt\n\\msg\n\\put,\"on\"\n\\halt");
  Step();
  Step();
  // The caption is complete straight after \t, so \?mc answers 0 and \msg falls through to "on".
  EXPECT_EQ(Trace(), (Lines{"0", "on"}));
}

}  // namespace
}  // namespace nax::testing
