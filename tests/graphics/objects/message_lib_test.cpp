/*
 * Tests the message window: where typed characters land, page-full waits and scrolling, typing
 * speed and waits, ruby, text codes, voices, the backlog, and saving. The fixture gives a 320 × 96
 * area, so with the solid test font a two-byte character fills 32 × 32, one-byte characters are
 * half as wide, and a page holds three lines of ten. Typed text is checked by finding the box or
 * runs of a colour in the window's text image. Typing either steps by Update with a time in
 * milliseconds or finishes at once through Flush or Advance.
 */
#include "graphics/objects/message_lib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/memory_stream.h"
#include "tests/graphics/objects/display_fixture.h"
#include "tests/graphics/objects/message_fixture.h"
#include "text/encoding.h"

namespace nax {
namespace {

using test::DisplayFixture;
using test::MessageWorld;
using text::operator""_sj;

// Text colours used by codes such as "[c,$ffff0000]".
constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00;

// Scaled glyphs come out a step below full strength (0xFEFEFEFE for white).
bool Near(uint32_t pixel, uint32_t colour) {
  for (int shift = 0; shift < 32; shift += 8) {
    // Each of the four channels may differ by up to 2, enough for the step lost in scaling.
    if (std::abs(int(pixel >> shift & 0xFF) - int(colour >> shift & 0xFF)) > 2) return false;
  }
  return true;
}

// The smallest rectangle holding every pixel of `colour`; empty when there is none.
Rect BoxOf(const TARGB8888& image, uint32_t colour) {
  // Starts inverted so the first matching pixel sets every edge; with no match left stays above
  // right and Rect{} is returned.
  Rect box{image.Width(), image.Height(), 0, 0};
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      if (!Near(image.Pixel(x, y), colour)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
             std::max(box.bottom, y + 1)};
    }
  }
  return box.left < box.right ? box : Rect{};
}

// The runs [start, end) of `colour` along row y.
std::vector<std::pair<int, int>> RunsOf(const TARGB8888& image, int y, uint32_t colour) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < image.Width(); ++x) {
    if (!Near(image.Pixel(x, y), colour)) continue;
    // A new run starts when the last one did not end just before x; otherwise the last run grows.
    if (runs.empty() || runs.back().second != x) runs.push_back({x, x});
    runs.back().second = x + 1;
  }
  return runs;
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct MessageTest : ::testing::Test, DisplayFixture, MessageWorld {
  TMessageLib window{Image(), Message()};
  MessageTest() {
    // 320 × 96: ten 32-pixel characters per line, three lines per page.
    window.SetArea(0, 0, 320, 96);
    window.Show();
  }
  const TARGB8888& Typed() { return window.TextImage(); }
  // Flush finishes typing at once, so a test can look at the result straight away.
  void Type(const std::string& text) {
    window.AddText(text);
    window.Flush();
  }
};

struct Placed {
  uint32_t colour;
  Rect box;
};

TEST_F(MessageTest, PlacesCharactersAtExactPens) {
  const std::string red = "[c,$ffff0000]", green = "[c,$ff00ff00]", eight = Repeat("あ"_sj, 8);
  struct Row {
    const char* name;
    int indent;
    bool vertical;
    std::string text;
    std::vector<Placed> placed;
    TextPen pen;
  } rows[] = {
      {"the size code and its previous value",
       0,
       false,
       "[s,16,16]あ[s]"_sj + red + "い"_sj,
       {{kWhite, {0, 0, 16, 16}}, {kRed, {16, 0, 48, 32}}},
       {48, 0}},
      {"one closer hangs, the second breaks",
       0,
       false,
       eight + red + "」"_sj + green + "」"_sj,
       {{kRed, {256, 0, 288, 32}}, {kGreen, {0, 32, 32, 64}}},
       {32, 32}},
      {"an opener never ends a line",
       0,
       false,
       eight + red + "「"_sj,
       {{kRed, {0, 32, 32, 64}}},
       {32, 32}},
      {"a hanging opener pulls the line start back",
       32,
       false,
       red + "「"_sj + green + "あ"_sj,
       {{kRed, {0, 0, 32, 32}}, {kGreen, {32, 0, 64, 32}}},
       {64, 0}},
      {"vertical columns run leftwards",
       0,
       true,
       red + "あ[n]"_sj + green + "い"_sj,
       {{kRed, {288, 0, 320, 32}}, {kGreen, {256, 0, 288, 32}}},
       {256, 32}},
      {"lead bytes whose trail is a bracket or a backslash",
       0,
       false,
       "[pc,ソー]"_sj + red + "ー"_sj,
       {{kWhite, {128, 0, 192, 32}}, {kRed, {192, 0, 224, 32}}},
       {224, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    window.Reset();
    window.SetIndent(row.indent);
    window.SetVertical(row.vertical);
    // Reset clears the window, and the area is set again after the indent and direction.
    window.SetArea(0, 0, 320, 96);  // the new page starts where the new area says
    Type(row.text);
    // Every colour named in the row must be found in exactly the box given.
    for (const Placed& placed : row.placed) EXPECT_EQ(BoxOf(Typed(), placed.colour), placed.box);
    EXPECT_EQ(window.PenPosition(), row.pen);
    EXPECT_EQ(window.State(), TMessageLib::kIdle);
  }
}

TEST_F(MessageTest, FullPageWaitsForTheReaderAndScrollsOneLine) {
  // Three newlines put the pen at y = 96, past the bottom, before the character is typed.
  window.AddText("[n][n][n][c,$ffff0000]あ"_sj);
  window.Update(255, 1000);
  EXPECT_EQ(window.State(), TMessageLib::kPageFull);
  EXPECT_EQ(window.PenPosition(), (TextPen{0, 96}));
  // A page-full wait adds the host's auto-play click time, 2000 ms, to the auto-read delay.
  EXPECT_EQ(host.autoReadDelay, host.autoPlayClickTime);
  EXPECT_EQ(BoxOf(Typed(), kRed), Rect{});
  // Advance with mask 0 matches nothing, so the page stays full.
  window.Advance(0);  // the mask does not match
  EXPECT_EQ(window.State(), TMessageLib::kPageFull);
  window.Advance(255);
  EXPECT_EQ(window.State(), TMessageLib::kTyping);
  window.Update(255, 50);
  // After one line of scrolling the character is typed on the last line, y 64 to 96.
  EXPECT_EQ(BoxOf(Typed(), kRed), (Rect{0, 64, 32, 96}));
  EXPECT_EQ(window.State(), TMessageLib::kTyping);  // until a step finds the text used up
  window.Update(255, 50);
  EXPECT_EQ(window.State(), TMessageLib::kIdle);
}

TEST_F(MessageTest, ScrollingMovesTheTypedLinesBack) {
  // あ scrolls out; [c] goes back to the colour before green.
  const std::string text = "[c,$ffff0000]あ[n][c,$ff00ff00]い[n][n][c]う"_sj;
  struct Row {
    bool vertical;
    std::string text;
    Rect green, red;
  } rows[] = {
      {false, text, {0, 0, 32, 32}, {0, 64, 32, 96}},
      {true,
       "[c,$ffff0000]あ[n][c,$ff00ff00]い"_sj + Repeat("[n]", 9) + "[c]う"_sj,
       {288, 0, 320, 32},
       {0, 0, 32, 32}},  // a full vertical page moves right
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.vertical);
    window.SetVertical(row.vertical);
    window.SetAutoScroll(true);
    Type(row.text);
    EXPECT_EQ(BoxOf(Typed(), kGreen), row.green);
    EXPECT_EQ(BoxOf(Typed(), kRed), row.red);
  }
}

TEST_F(MessageTest, PageScrollingByItselfBringsThePenBackAtOnce) {
  struct Row {
    const char* name;
    std::string text;
    TextPen pen;
  } rows[] = {
      {"many lines past the page", "[n,1000000]あ"_sj, {32, 64}},
      {"lines that go backwards", "[pi,0,-50][n,200]あ"_sj, {32, 64}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // NewPage clears the text and pen between rows.
    window.NewPage();
    Type(row.text);
    EXPECT_EQ(window.State(), TMessageLib::kIdle);
    EXPECT_EQ(window.PenPosition(), row.pen);
    EXPECT_EQ(BoxOf(Typed(), kWhite), (Rect{0, 64, 32, 96}));
  }
}

TEST_F(MessageTest, TypesOneCharacterPerInterval) {
  window.AddText("あいう"_sj);
  EXPECT_EQ(window.State(), TMessageLib::kTyping);
  // One character per 50 ms: after 49 ms nothing is typed yet.
  window.Update(255, 49);
  EXPECT_EQ(window.PenPosition(), (TextPen{0, 0}));
  window.Update(255, 1);
  EXPECT_EQ(window.PenPosition(), (TextPen{32, 0}));
  // 100 ms more types the last two characters, but the state stays typing.
  window.Update(255, 100);
  EXPECT_EQ(window.PenPosition(), (TextPen{96, 0}));
  EXPECT_EQ(window.State(), TMessageLib::kTyping);
  // The next step finds nothing left and the window goes idle.
  window.Update(255, 50);
  EXPECT_EQ(window.State(), TMessageLib::kIdle);
}

TEST_F(MessageTest, IntervalZeroShowsTheTextWithinAddText) {
  // Following the player's speed with speed 0 types everything inside AddText itself.
  window.SetFollowPlayerSpeed(true);
  host.messageSpeed = 0;
  window.AddText("あいう"_sj);
  EXPECT_EQ(window.State(), TMessageLib::kIdle);
  EXPECT_EQ(window.PenPosition(), (TextPen{96, 0}));
  // A speed code overrides the player's speed once it is typed.
  window.AddText("[spd,50]え"_sj);
  EXPECT_EQ(window.State(), TMessageLib::kIdle);
  window.AddText("お"_sj);
  EXPECT_EQ(window.State(), TMessageLib::kTyping);
}

TEST_F(MessageTest, WaitCodeHoldsTypingButNotAFlush) {
  window.AddText("あ[w,500]い"_sj);
  // The first step types あ and the second reads the wait code.
  window.Update(255, 50);
  window.Update(255, 50);
  EXPECT_EQ(window.PenPosition(), (TextPen{32, 0}));
  // 500 ms of waiting, then the step that types い still has to come.
  window.Update(255, 499);
  window.Update(255, 1);
  EXPECT_EQ(window.PenPosition(), (TextPen{32, 0}));
  window.Update(255, 50);
  EXPECT_EQ(window.PenPosition(), (TextPen{64, 0}));

  window.AddText("[w,500]う"_sj);
  // Flush ignores the wait code and types う at once.
  window.Flush();
  EXPECT_EQ(window.PenPosition(), (TextPen{96, 0}));
  EXPECT_EQ(window.State(), TMessageLib::kIdle);
}

TEST_F(MessageTest, AdvanceWhileTypingShowsTheRestWithoutScrolling) {
  window.AddText("あいう[n]え"_sj);
  window.Update(255, 50);
  // Advance shows everything left, including the second line, without waiting or scrolling.
  window.Advance(255);
  EXPECT_EQ(window.State(), TMessageLib::kIdle);
  EXPECT_EQ(window.PenPosition(), (TextPen{32, 32}));
  EXPECT_EQ(BoxOf(Typed(), kWhite), (Rect{0, 0, 96, 64}));
  // The fade also jumps to full.
  EXPECT_EQ(window.FadeLevel(), TMessageLib::kFadeFull);
}

TEST_F(MessageTest, RubyIsSpreadOverItsBaseAtOnce) {
  window.AddText("[n][rc,$ffff0000][rb,漢字,かんじ]"_sj);
  // One step handles the codes and places all three ruby characters over the two-character base.
  window.Update(255, 50);  // one step: the codes and the whole ruby
  // Row 24, near the bottom of the first line, crosses the three ruby characters spread evenly
  // over the 64-pixel base on the second line.
  EXPECT_EQ(RunsOf(Typed(), 24, kRed),
            (std::vector<std::pair<int, int>>{{7, 19}, {26, 38}, {45, 57}}));
  // The base itself is not typed until the following steps.
  EXPECT_EQ(BoxOf(Typed(), kWhite), Rect{});  // the base is typed after
  window.Flush();
  EXPECT_EQ(BoxOf(Typed(), kWhite), (Rect{0, 32, 64, 64}));
  EXPECT_EQ(window.PenPosition(), (TextPen{64, 32}));

  // A ruby wider than its base is centred over it, spaced by the ruby pitch.
  window.NewPage();
  // Ruby characters 20 wide with a 4-pixel pitch make a row wider than the two one-byte base
  // characters, so it is centred and overhangs on both sides.
  Type("[p,64,32][rs,20,12][rpi,4,0][rb,ab,かなな]"_sj);
  EXPECT_EQ(RunsOf(Typed(), 24, kRed),
            (std::vector<std::pair<int, int>>{{44, 64}, {68, 88}, {92, 112}}));
}

TEST_F(MessageTest, FlushFinishesLongTextsAndTooWideCharacters) {
  window.SetAutoScroll(true);
  // 6000 one-byte characters with auto-scroll: Flush gets through all of them.
  Type(std::string(6000, 'a'));
  EXPECT_EQ(window.State(), TMessageLib::kIdle);
  // The text also holds the codes placed before the first 'a'; nothing is dropped.
  EXPECT_EQ(window.Text().size(), 6000u + window.Text().find('a'));

  // A character wider than the area is drawn at the line start, clipped.
  window.SetArea(0, 0, 20, 96);
  Type("あいう"_sj);
  EXPECT_EQ(window.State(), TMessageLib::kIdle);
  EXPECT_EQ(window.PenPosition(), (TextPen{32, 64}));
}

TEST_F(MessageTest, SettersAppendTheirCodes) {
  struct Row {
    std::function<void(TMessageLib&)> set;
    std::string code;
  } rows[] = {
      {[](TMessageLib& w) { w.SetPos(3, -4); }, "[p,3,-4]"},
      {[](TMessageLib& w) { w.SetColour(0x0000FF00); }, "[c,$0000ff00]"},
      {[](TMessageLib& w) { w.SetRubyColour(0xFF000001); }, "[rc,$ff000001]"},
      {[](TMessageLib& w) { w.SetWait(20); }, "[w,20]"},
      {[](TMessageLib& w) { w.SetRubyOffset(1, 2); }, "[rp,1,2]"},
  };
  for (const Row& row : rows) {
    row.set(window);
    EXPECT_TRUE(window.Text().ends_with(row.code)) << row.code;
    EXPECT_TRUE(window.LogText().ends_with(row.code)) << row.code;
  }
  window.Flush();
  Type("あ"_sj);
  // The colour 0x0000FF00 has alpha zero, so the typed character leaves no green pixels.
  EXPECT_EQ(BoxOf(Typed(), 0xFF00FF00), Rect{});  // the zero-padded colour was read
}

TEST_F(MessageTest, DisabledCodesAreSkippedWithTheirArguments) {
  // With this set, the position and wait codes are skipped along with their arguments, but the
  // colour code is kept: the red character is typed at (0, 0) at once.
  window.SetDisabledCodes({0xA0, 0x11, 0});
  Type("[p,100,40][c,$ffff0000][w,5000]あ"_sj);
  EXPECT_EQ(BoxOf(Typed(), kRed), (Rect{0, 0, 32, 32}));
  // This set skips the colour code instead, so nothing is typed in green.
  window.SetDisabledCodes({0x08, 0, 0});
  Type("[c,$ff00ff00]い"_sj);
  EXPECT_EQ(BoxOf(Typed(), kGreen), Rect{});
}

TEST_F(MessageTest, CountsTheAutoReadDelayPerCharacter) {
  host.messageSpeed = 150;
  window.SetAutoWaitCounting(true);
  Type("あい[n]う"_sj);
  // With auto-wait counting, each of the three characters adds the message speed, 150 ms, and the
  // newline adds nothing.
  EXPECT_EQ(host.autoReadDelay, 3 * 150);
}

TEST_F(MessageTest, PlaysTheSpeakersVoiceAtTheActorsVolume) {
  voice.calls.clear();
  window.SetSpeakerName("Ann");
  window.SetVoiceVolume(200);
  window.SetVoiceSkipThreshold(5);
  window.SetVoiceStart(700);
  window.SetVoiceGainControl(2);
  // The channel is stopped and then played, and the path is handed over with its slash turned into
  // a backslash.
  window.SetVoice("voice/a01.ogg", true);
  const std::string channel = std::to_string(window.LipSyncChannel());
  EXPECT_EQ(voice.calls,
            (std::vector<std::string>{"stop " + channel, "play " + channel + " voice\\a01.ogg"}));
  EXPECT_EQ(voice.played.actor, 3);
  // The window's volume of 200 is scaled by actor 3's volume of 128 out of 255.
  EXPECT_EQ(voice.played.volume, 128 * 200 / 255);
  EXPECT_EQ(voice.played.skipThreshold, 5);
  EXPECT_EQ(voice.played.startMs, 700);
  EXPECT_EQ(voice.played.gainControl, 2);

  struct Row {
    const char* name;
    bool play, muted, skipping;
  } silent[] = {{"not asked to play", false, false, false},
                {"muted", true, true, false},
                {"skipping", true, false, true}};
  for (const Row& row : silent) {
    voice.calls.clear();
    host.actor3Muted = row.muted;
    host.skipping = row.skipping;
    window.SetVoice("b.ogg", row.play);
    EXPECT_EQ(voice.calls, (std::vector<std::string>{"stop " + channel})) << row.name;
    EXPECT_EQ(window.VoiceFile(), "b.ogg");
  }
  voice.calls.clear();
  // A new page fades the voices of the speaker's actor, 3.
  window.NewPage();
  EXPECT_EQ(voice.calls, (std::vector<std::string>{"fade 3"}));
}

TEST_F(MessageTest, SendsOnlyVisibleMessagesToTheBacklog) {
  window.SetSpeakerName("Ann");
  window.SetVoiceVolume(90);
  window.SetVoiceSkipThreshold(5);
  window.SetVoiceStart(700);
  window.SetVoiceGainControl(2);
  window.SetVoice("v.ogg", false);
  window.AddText("[n]");
  // A message with no visible text sends nothing, yet the log text is cleared.
  window.SendToLog();
  EXPECT_TRUE(log.entries.empty());
  EXPECT_EQ(window.LogText(), "");
  window.AddText("Hi\r\nyou");
  window.SendToLog();
  ASSERT_EQ(log.entries.size(), 1u);
  // CR LF becomes "[n]", and the speaker and voice settings go with the entry.
  EXPECT_EQ(log.entries[0], (test::LogEntry{"Hi[n]you", "Ann", 2, 90, 5, 700, "v.ogg"}));
  EXPECT_EQ(window.LogText(), "");
}

TEST_F(MessageTest, SaveAndLoadKeepPensStateAndPixels) {
  // Saved part way through typing at 50 ms and again after typing has run 1000 ms into the
  // page-full wait.
  for (int typed : {50, 1000}) {
    SCOPED_TRACE(typed);
    window.NewPage();
    window.SetHangingOpeners("「"_sj);
    window.SetAutoWaitCounting(true);
    window.AddText("[c,$ffff0000]あい[n][s,16,16]う[n][n][n]えお"_sj);
    window.Update(255, typed);
    MemoryStream stream;
    ASSERT_TRUE(window.SaveState(stream));

    TMessageLib copy{Image(), Message()};
    stream.Seek(0);
    voice.calls.clear();
    ASSERT_TRUE(copy.LoadState(stream));
    // Loading restores the state but makes no voice calls.
    EXPECT_TRUE(voice.calls.empty());  // restoring leaves the voices alone
    EXPECT_EQ(copy.PenPosition(), window.PenPosition());
    EXPECT_EQ(copy.State(), window.State());
    EXPECT_EQ(copy.Text(), window.Text());
    EXPECT_EQ(copy.LogText(), window.LogText());
    EXPECT_EQ(copy.HangingOpeners(), "「"_sj);
    EXPECT_TRUE(copy.AutoWaitCounting());
    ASSERT_EQ(copy.TextImage().Width(), 320);
    for (int y = 0; y < 96; ++y) {
      // The restored text image matches the original pixel for pixel.
      for (int x = 0; x < 320; ++x) ASSERT_EQ(copy.TextImage().Pixel(x, y), Typed().Pixel(x, y));
    }
    // Both go on the same way.
    window.Advance(255);
    copy.Advance(255);
    window.Flush();
    copy.Flush();
    EXPECT_EQ(copy.PenPosition(), window.PenPosition());
  }
}

TEST_F(MessageTest, TheBlockFollowsTheImageBlock) {
  window.SetSpeakerName("Ann");
  window.AddText("ab");
  MemoryStream stream;
  ASSERT_TRUE(window.SaveState(stream));
  MemoryStream image;
  TImageLib plain{Image()};
  plain.Show();
  ASSERT_TRUE(plain.SaveState(image));
  // Each of the two texts is saved with a 2-byte length before it.
  const size_t texts = 2 + window.Text().size() + 2 + window.LogText().size();
  ASSERT_EQ(stream.Size(), image.Size() + TMessageLib::kBlockBytes + texts);
  const uint8_t* block = stream.Bytes().data() + image.Size();
  // The message block follows the image block; its first byte is the window state.
  EXPECT_EQ(block[0], TMessageLib::kTyping);
  // The speaker name's length is at offset 118 of the block, with the name at 119.
  EXPECT_EQ(block[118], 3);  // the speaker name's length
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block) + 119, 3), "Ann");

  // One byte short of the full save.
  MemoryStream cut(std::vector<uint8_t>(stream.Bytes().begin(), stream.Bytes().end() - 1));
  TMessageLib copy{Image(), Message()};
  // The failed load leaves the copy with no text.
  EXPECT_FALSE(copy.LoadState(cut));
  EXPECT_EQ(copy.Text(), "");
}

TEST_F(MessageTest, DrawsTheTypedPartAsACellAboveTheWindow) {
  window.MoveTo(5, 7, 0, 0);
  // The object is at (5, 7) and the area starts at (10, 20), so text starts at (15, 27).
  window.SetArea(10, 20, 330, 116);
  window.Show();
  window.Update(255, 0);
  Type("あ"_sj);
  window.Show();
  auto draw = [&](TARGB8888CellDraw& cells) { window.Draw(cells, 255, 0, 0); };
  EXPECT_TRUE(Near(Pixel(15, 27, draw), kWhite));
  // The 32-pixel character covers x 15 to 46; x 47 is outside.
  EXPECT_TRUE(Near(Pixel(46, 58, draw), kWhite));
  EXPECT_EQ(Pixel(47, 58, draw), 0xFF000000u);
  // Hiding the window hides its text too.
  window.Hide();
  EXPECT_EQ(Pixel(15, 27, draw), 0xFF000000u);
}

TEST_F(MessageTest, FullPageSwitchesToTheScrollMotions) {
  files["w.b"] = test::LabelledAnimation({"*OffScroll", "*OnScroll"});
  ASSERT_TRUE(window.SetImage("w.b"));
  window.Show();
  window.AddText("[n][n][n]あ"_sj);
  // A full page switches to "*OnScroll", and Advance to "*OffScroll".
  window.Update(255, 50);
  EXPECT_EQ(window.MotionLabel(window.CurrentMotion()), "*OnScroll");
  window.Advance(255);
  window.Update(255, 0);
  EXPECT_EQ(window.MotionLabel(window.CurrentMotion()), "*OffScroll");
}

}  // namespace
}  // namespace nax
