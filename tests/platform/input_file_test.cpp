/*
 * Checks the text format for scripted input. ParseInputFile turns lines of "frame action
 * arguments" into InputEntry values, each holding an Event, a DialogAnswer or a ClockStall, and
 * reports the first bad line through its error string. The tests cover each action's syntax, the
 * ordering of entries and the error messages. They also check that InputRecorder's output parses
 * back to the same actions, and that every virtual key name reads back as its key.
 */
#include "platform/input_file.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/input_recorder.h"
#include "platform/virtual_keys.h"
#include "text/encoding.h"

namespace nax::platform {
namespace {

using text::Utf8ToCp932;

// Parses against the base folder "/base", under which relative drop paths are resolved. On failure
// the error is printed and an empty list is returned, so the caller's comparison fails too.
std::vector<InputEntry> Parse(std::string_view text) {
  std::string error;
  auto entries = ParseInputFile(text, "/base", &error);
  EXPECT_TRUE(entries) << error;
  return entries.value_or(std::vector<InputEntry>{});
}

// A click expands to a press on its own frame and a release on the next, so "3 click 10 20" gives
// entries on frames 3 and 4. Buttons go by name or number, keys by name or hex code, and quoted
// texts take backslash escapes and come out in CP932.
TEST(InputFileTest, EachActionBecomesItsEntries) {
  struct Case {
    std::string_view line;
    std::vector<InputEntry> expected;
  };
  auto event = [](uint64_t frame, Event e) { return InputEntry{frame, e}; };
  const Case cases[] = {
      {"3 click 10 20",
       {event(3, {.kind = EventKind::kMouseDown, .x = 10, .y = 20}),
        event(4, {.kind = EventKind::kMouseUp, .x = 10, .y = 20})}},
      {"1 down -5 7 right",
       {event(1, {.kind = EventKind::kMouseDown, .x = -5, .y = 7, .button = kRightButton})}},
      {"1 up 5 7 2",
       {event(1, {.kind = EventKind::kMouseUp, .x = 5, .y = 7, .button = kMiddleButton})}},
      {"2 move 1 2", {event(2, {.kind = EventKind::kMouseMove, .x = 1, .y = 2})}},
      {"2 wheel -3", {event(2, {.kind = EventKind::kWheel, .wheel = -3})}},
      {"5 key return down", {event(5, {.kind = EventKind::kKeyDown, .key = vk::kReturn})}},
      {"5 key Control up", {event(5, {.kind = EventKind::kKeyUp, .key = vk::kControl})}},
      {"5 key 0x1c down", {event(5, {.kind = EventKind::kKeyDown, .key = vk::kConvert})}},
      {"6 text \"あ\\\"b\\\\\"",
       {event(6, {.kind = EventKind::kText, .text = Utf8ToCp932("あ\"b\\")})}},
      {"7 answer -1", {{7, DialogAnswer{.result = -1}}}},
      {"7 answer \"名前\"", {{7, DialogAnswer{.text = Utf8ToCp932("名前")}}}},
      {"8 close", {event(8, {.kind = EventKind::kCloseRequested})}},
      {"9 drop save/開始.s",
       {event(9, {.kind = EventKind::kFileDropped, .text = Utf8ToCp932("/base/save/開始.s")})}},
      {"9 drop \"/a b/c.s\"", {event(9, {.kind = EventKind::kFileDropped, .text = "/a b/c.s"})}},
      {"10 focus 0", {event(10, {.kind = EventKind::kFocusLost})}},
      {"10 focus 1", {event(10, {.kind = EventKind::kFocusGained})}},
      {"11 stall 6000", {{11, ClockStall{6000}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.line), c.expected) << c.line;
}

// Entries sort by frame and keep file order within a frame. The click on frame 1 puts its release
// on frame 2, between key A and key B, which lie above and below it in the file. CRLF endings,
// blank or space-only lines and "#" comments are all accepted.
TEST(InputFileTest, OrderedByFrameThenFileOrderAndCommentsSkipped) {
  auto entries = Parse("# a comment\n\n2 key A down\r\n1 click 0 0\n  \n2 key B down\n");
  std::vector<std::pair<uint64_t, EventKind>> order;
  for (const InputEntry& entry : entries)
    order.emplace_back(entry.frame, std::get<Event>(entry.action).kind);
  std::vector<std::pair<uint64_t, EventKind>> expected = {{1, EventKind::kMouseDown},
                                                          {2, EventKind::kKeyDown},
                                                          {2, EventKind::kMouseUp},
                                                          {2, EventKind::kKeyDown}};
  EXPECT_EQ(order, expected);
}

TEST(InputFileTest, MalformedLinesAreReportedWithTheirNumber) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"0 click 1 1", "line 1: expected a frame number"},
      {"x click 1 1", "line 1: expected a frame number"},
      {"18446744073709551615 click 1 1", "line 1: expected a frame number"},
      {"# ok\n1 jump", "line 2: unknown action \"jump\""},
      {"1", "line 1: expected an action"},
      {"1 click 1", "line 1: expected the position"},
      {"1 down 1 2 side", "line 1: unknown mouse button"},
      {"1 move 1 2 3", "line 1: unexpected text"},
      {"1 key Hyper down", "line 1: unknown key name"},
      {"1 key A pressed", "line 1: expected down or up"},
      {"1 text hello", "line 1: expected a quoted text"},
      {"1 text \"a\"b\"", "line 1: expected a quoted text"},
      {"1 answer yes", "line 1: expected a number or a quoted text"},
      {"1 focus 2", "line 1: expected focus 0 or 1"},
      {"1 stall -5", "line 1: expected the stall's milliseconds"},
      {"1 drop", "line 1: expected the dropped file's path"},
  };
  for (auto [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(ParseInputFile(text, "/", &error)) << text;
    // Only the start of the message is compared, so the parser may add detail after it.
    EXPECT_EQ(error.substr(0, message.size()), message) << text;
  }
}

// The recorder's output must parse back to the same actions, with two exceptions: of two moves on
// one frame only the last is written, and a minimised event is dropped.
TEST(InputFileTest, RecordedSessionParsesBackToTheSameActions) {
  std::vector<InputEntry> session = {
      {1, Event{.kind = EventKind::kMouseMove, .x = 1, .y = 1}},
      {1,
       Event{.kind = EventKind::kMouseMove, .x = 3, .y = 4}},  // same frame: only the last is kept
      {2, Event{.kind = EventKind::kMouseDown, .x = 3, .y = 4, .button = kRightButton}},
      {3, Event{.kind = EventKind::kMouseUp, .x = 3, .y = 4, .button = kRightButton}},
      {3, Event{.kind = EventKind::kWheel, .wheel = 2}},
      {4, Event{.kind = EventKind::kKeyDown, .key = vk::kConvert}},
      {4, Event{.kind = EventKind::kKeyUp, .key = 0xE7}},
      {5, Event{.kind = EventKind::kText, .text = Utf8ToCp932("漢字 \"x\\")}},
      {5, Event{.kind = EventKind::kMinimised}},  // not carried by the format
      {6, Event{.kind = EventKind::kFileDropped, .text = Utf8ToCp932("/tmp/a b.s")}},
      {6, Event{.kind = EventKind::kFocusLost}},
      {7, DialogAnswer{.result = 1}},
      {7, DialogAnswer{.text = Utf8ToCp932("入力")}},
      {7, DialogAnswer{.text = Utf8ToCp932("一行\n\\n二行")}},
      {8,
       Event{.kind = EventKind::kMouseMove, .x = 9, .y = 9}},  // written when the recorder closes
  };
  std::ostringstream out;
  {
    InputRecorder recorder(out);
    for (const InputEntry& entry : session) recorder.Record(entry);
  }
  std::vector<InputEntry> expected = session;
  // Index 8 is the minimised event; it is erased before index 0 so that removing the first move
  // does not shift it.
  expected.erase(expected.begin() + 8);
  expected.erase(expected.begin());
  EXPECT_EQ(Parse(out.str()), expected) << out.str();
}

// Every key below vk::kCount has a name that reads back as itself. Names ignore case, so "f12"
// gives the twelfth function key, "Esc" reads as kEscape, and a hex code above the key range is
// refused.
TEST(VirtualKeysTest, EveryKeyNameReadsBackAsItsKey) {
  for (int key = 0; key < vk::kCount; ++key)
    EXPECT_EQ(VirtualKeyFromName(VirtualKeyName(key)), key) << key;
  EXPECT_EQ(VirtualKeyFromName("f12"), vk::kF1 + 11);
  EXPECT_EQ(VirtualKeyFromName("Esc"), vk::kEscape);
  EXPECT_FALSE(VirtualKeyFromName("0x100"));
  EXPECT_FALSE(VirtualKeyFromName(""));
}

}  // namespace
}  // namespace nax::platform
