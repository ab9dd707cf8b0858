/*
 * Tests the system-key table `TNaxSystemKey` against an `InputRig`, where a key press is seen only
 * after the rig runs a frame. The cases cover action-name lookup and the rule that the earliest
 * added binding wins among those triggered. They also cover refusal of a duplicate code, locking,
 * and clearing. The save format is pinned to fixed bytes, every shorter prefix of it must fail to
 * load, and a hand-written stream checks that duplicates are dropped while loading.
 */
#include "services/system_keys.h"

#include <gtest/gtest.h>

#include "data/memory_stream.h"
#include "tests/data/byte_digest.h"
#include "tests/services/input_rig.h"

namespace nax::testing {
namespace {

namespace vk = platform::vk;
using namespace key_code;

class SystemKeyTest : public ::testing::Test {
 protected:
  void SetUp() override { rig_.PassDeadTime(); }
  // Polls while the key is still down, then releases it and runs another frame, so the next call
  // starts from a key that is up again.
  std::optional<SystemKeyTrigger> PressAndPoll(int key) {
    rig_.Key(key, true);
    rig_.Frame();
    std::optional<SystemKeyTrigger> trigger = keys_.Poll();
    rig_.Key(key, false);
    rig_.Frame();
    return trigger;
  }

  InputRig rig_;
  TNaxSystemKey keys_{rig_.input};
};

TEST_F(SystemKeyTest, ActionNamesGiveTheirNumbersInAnyCase) {
  struct Case {
    const char* name;
    int number;
  };
  // Names match regardless of letter case; names the table does not know, and the empty string,
  // give 0.
  for (Case c : {Case{"click", 1}, Case{"KeyClick", 2}, Case{"MENU", 4}, Case{"quickload", 20},
                 Case{"selectload", 21}, Case{"scenereturn", 24}, Case{"selectdown", 28},
                 Case{"custom", 29}, Case{"configvolume", 0}, Case{"", 0}}) {
    EXPECT_EQ(TNaxSystemKey::ActionNumber(c.name), c.number) << c.name;
  }
}

TEST_F(SystemKeyTest, TheFirstTriggeredBindingInInsertionOrderWins) {
  // Only bindings that fire during the press frame compete. The released-flag binding does not, so
  // the plain binding wins over the held one because it was added first.
  EXPECT_TRUE(keys_.Add(kReleased | vk::kReturn, "menu", "", "0"));
  EXPECT_TRUE(keys_.Add(vk::kReturn, "custom", "@@pause", "6"));
  EXPECT_TRUE(keys_.Add(kHeld | vk::kReturn, "keyclick", "", "0"));
  // Refused because the plain code is bound already; the same key with a different flag counts as
  // a different code.
  EXPECT_FALSE(keys_.Add(vk::kReturn, "menu", "", "0")) << "the code is bound already";
  std::optional<SystemKeyTrigger> trigger = PressAndPoll(vk::kReturn);
  ASSERT_TRUE(trigger);
  EXPECT_EQ(trigger->action, 29);
  EXPECT_EQ(trigger->label, "@@pause");
  EXPECT_EQ(trigger->value, 6);
  keys_.Remove(vk::kReturn);
  // With the plain binding gone, the held binding is the first left that fires on a press, giving
  // action 2 ("keyclick").
  EXPECT_EQ(PressAndPoll(vk::kReturn)->action, 2);
}

TEST_F(SystemKeyTest, ALockedTableTriggersNothingAndClearingUnlocks) {
  keys_.Add(vk::kEscape, "menu", "", "0");
  keys_.Lock(true);
  EXPECT_FALSE(PressAndPoll(vk::kEscape));
  keys_.Clear();
  EXPECT_FALSE(keys_.Locked());
  EXPECT_TRUE(keys_.Bindings().empty());
}

TEST_F(SystemKeyTest, TheTableSurvivesASaveAndLoadAndATruncatedStreamChangesNothing) {
  keys_.Add(kReleased | vk::kLeftButton, "click", "", "0");
  keys_.Add(vk::kEscape, "custom", "@@menu", "3");
  keys_.Lock(true);
  MemoryStream saved;
  keys_.SaveToStream(saved);
  // Saved games of earlier builds must still load: these bytes never change.
  EXPECT_EQ(ByteDigest(saved.Bytes()), "48:a8ad5549045db283");
  const std::vector<uint8_t> bytes = saved.TakeBytes();

  TNaxSystemKey loaded(rig_.input);
  MemoryStream whole(bytes);
  ASSERT_TRUE(loaded.LoadFromStream(whole));
  EXPECT_EQ(loaded.Bindings(), keys_.Bindings());
  EXPECT_TRUE(loaded.Locked());
  EXPECT_TRUE(whole.AtEnd());

  // Every prefix, from 0 bytes to one byte short of the full stream, must fail.
  for (size_t size = 0; size < bytes.size(); ++size) {
    MemoryStream cut(std::vector<uint8_t>(bytes.begin(), bytes.begin() + size));
    EXPECT_FALSE(loaded.LoadFromStream(cut)) << size;
  }
  // The failed loads left the table from the full load unchanged.
  EXPECT_EQ(loaded.Bindings(), keys_.Bindings());
}

TEST_F(SystemKeyTest, ALoadedTableKeepsTheFirstBindingOfACode) {
  MemoryStream stream;
  // A stream built by hand: one leading byte, a count of 2, and for each binding a code followed
  // by four strings, the last of which becomes `extra`. Both bindings use `kEscape`.
  stream.WriteU8(0);
  stream.WriteI32(2);
  for (const char* action : {"menu", "save"}) {
    stream.WriteI32(vk::kEscape);
    for (std::string_view text : {std::string_view(action), {}, {}, std::string_view("x")}) {
      stream.WriteString16(text);
    }
  }
  stream.Seek(0);
  ASSERT_TRUE(keys_.LoadFromStream(stream));
  ASSERT_EQ(keys_.Bindings().size(), 1u);
  EXPECT_EQ(keys_.Bindings()[0].action, "menu");
  EXPECT_EQ(keys_.Bindings()[0].extra, "x");
}

}  // namespace
}  // namespace nax::testing
