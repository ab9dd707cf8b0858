/*
 * Tests how command names pack into a code word and how a command line splits into arguments, then
 * the save format of the script thread and of the fixed-size state record. Round trips must give
 * back identical bytes, damaged data must fail and leave a fresh thread, and byte digests pin both
 * layouts.
 */
#include "script/script_thread.h"

#include <gtest/gtest.h>

#include "data/memory_stream.h"
#include "script/interpreter_state.h"
#include "script/objects/command_piece.h"
#include "tests/data/byte_digest.h"

namespace nax {
namespace {

TEST(CommandPiece, PacksTheLoweredNameIntoAWord) {
  // The first character goes into the lowest byte: "go" gives 0x6F67 and "case" fills all four
  // bytes.
  static_assert(PackCommandCode("go") == 0x6F67);
  static_assert(PackCommandCode("case") == 0x65736163);
  // A leading backslash, upper case and any blank, even one inside the name, do not change the
  // code.
  EXPECT_EQ(PackCommandCode("\\GO"), 0x6F67);
  EXPECT_EQ(PackCommandCode(" \\g o\t"), 0x6F67);
  EXPECT_EQ(PackCommandCode("?lk"), 0x6B6C3F);
  // Names longer than four characters all share one code.
  EXPECT_EQ(PackCommandCode("\\while"), kLongCommandCode);
  // Bytes outside ASCII are packed in order too, lowest byte first.
  EXPECT_EQ(PackCommandCode("\x83\x5C\x83\x41"), static_cast<int32_t>(0x41835C83));
}

TEST(CommandPiece, SplitsAtCommasOutsideBracketsAndQuotes) {
  // Commas inside brackets, parentheses, braces and quotes do not split; blanks around an argument
  // are trimmed.
  const CommandPiece line = CommandPiece::Parse("\\Put, a ,(b,c),\"x,y\",{p,q},,[1,2]");
  EXPECT_EQ(line.code, PackCommandCode("put"));
  // written counts the name as well as the six arguments; args is then padded with empty strings.
  EXPECT_EQ(line.written, 7u);
  EXPECT_EQ(line.args, (std::vector<std::string>{"\\Put", "a", "(b,c)", "\"x,y\"", "{p,q}", "",
                                                 "[1,2]", "", ""}));
  // An index past the end answers an empty string.
  EXPECT_EQ(line.Arg(20), "");
}

TScriptThread SampleThread() {
  // A new thread already holds one routine, so AddNew makes a second one.
  TScriptThread thread;
  TScriptRoutine& routine = thread.AddNew();
  TScriptBlock& base = routine.AddNew();
  base.kind = BlockKind::kSub;
  base.position = {"main.s", "@@top", 3, 7};
  TScriptBlock& loop = routine.AddNew();
  loop.kind = BlockKind::kForThen;
  // Only the first two and the last values are set, so empty slots between them are saved too.
  loop.values = {"i<3", "i=i+1", "", "", "", "", "", "kept"};
  routine.objects[0] = "0_bg,0";
  // Every field gets a value other than its default, so a field the save skips would show in the
  // round trip.
  routine.waitKind = WaitKind::kClick;
  routine.waitTimer = -1;
  routine.catchUp = 500;
  routine.jumpLabel = "@@j";
  routine.soundChannel = 2;
  routine.stopLabel = "@@s";
  routine.handlerData = "data";
  return thread;
}

TEST(ScriptThread, SavesAndLoadsEveryRoutineBlockAndField) {
  MemoryStream saved;
  SampleThread().Save(saved);
  saved.Seek(0);
  TScriptThread loaded;
  ASSERT_TRUE(loaded.Load(saved));
  // Load must read exactly what Save wrote, no more and no less.
  EXPECT_TRUE(saved.AtEnd());
  ASSERT_EQ(loaded.Count(), 2u);
  // The label matches regardless of case and is found on routine 1, the one added.
  EXPECT_EQ(loaded.TopmostRoutineLabelled("@@TOP"), 1);
  const TScriptRoutine& routine = loaded.Current();
  EXPECT_EQ(routine.TopmostBlockOf(BlockKind::kForThen), 1);
  EXPECT_FALSE(routine.Skipping());
  MemoryStream again;
  loaded.Save(again);
  // Saving the loaded thread again must give the same bytes.
  EXPECT_EQ(again.Bytes(), saved.Bytes());
}

TEST(ScriptThread, ADamagedThreadDoesNotLoadAndLeavesAFreshOne) {
  MemoryStream saved;
  SampleThread().Save(saved);
  std::vector<uint8_t> bytes = saved.Bytes();
  TScriptThread withoutBase = SampleThread();
  // A thread whose bottom block is not a sub is saved in order to be refused on load.
  withoutBase.Current().At(0)->kind = BlockKind::kIfThen;
  MemoryStream unbased;
  withoutBase.Save(unbased);
  // The damaged inputs are the save missing its last byte, two bare four-byte words and the thread
  // without its sub base.
  for (std::vector<uint8_t> damaged :
       {std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), std::vector<uint8_t>{0, 0, 0, 0},
        std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F}, unbased.Bytes()}) {
    MemoryStream stream(damaged);
    TScriptThread thread;
    EXPECT_FALSE(thread.Load(stream));
    // After a failed load the thread holds one routine with a single sub block.
    ASSERT_EQ(thread.Count(), 1u);
    ASSERT_EQ(thread.Current().Count(), 1u);
    EXPECT_EQ(thread.Current().Base().kind, BlockKind::kSub);
  }
}

TEST(ScriptStateRecord, IsAFixedRecordThatKeepsTheUnnamedSettings) {
  // AfterReset sets the defaults checked after loading: a piece budget of 2048, the lock mask and
  // a 10000 ms cursor delay.
  ScriptStateRecord record = ScriptStateRecord::AfterReset();
  record.saveNames[2] = "third";
  record.sceneReturnLabel = "@@scene";
  // settings has no named fields; its first and last bytes checked here show that it is saved as
  // it stands.
  record.settings[0] = 0x5A;
  record.settings[273] = 0xA5;
  record.navigationWeightB = 7;
  MemoryStream stream;
  record.Save(stream);
  // The record always has kSize bytes, whatever its strings hold.
  ASSERT_EQ(stream.Size(), ScriptStateRecord::kSize);
  EXPECT_EQ(stream.Bytes()[925 + 1], 1);  // cursor shown
  EXPECT_EQ(stream.Bytes()[927], 0x10);   // 10000 ms, low byte
  EXPECT_EQ(stream.Bytes()[935], 7);
  stream.Seek(0);
  ScriptStateRecord loaded;
  ASSERT_TRUE(loaded.Load(stream));
  EXPECT_EQ(loaded.pieceBudget, 2048);
  EXPECT_EQ(loaded.lockMask, 0x0FFFFFFF);
  EXPECT_EQ(loaded.saveNames[2], "third");
  EXPECT_EQ(loaded.sceneReturnLabel, "@@scene");
  EXPECT_EQ(loaded.cursorHideDelay, 10000);
  EXPECT_EQ(loaded.navigationWeightB, 7);
  EXPECT_EQ(loaded.settings[0], 0x5A);
  EXPECT_EQ(loaded.settings[273], 0xA5);
  MemoryStream shortStream(std::string(ScriptStateRecord::kSize - 1, '\0'));
  // A stream one byte short fails, and the record keeps the values it had.
  EXPECT_FALSE(loaded.Load(shortStream));
  EXPECT_EQ(loaded.saveNames[2], "third");
}

// Saved games of earlier builds must still load: the bytes of these records never change.
TEST(RecordBytes, ThreadAndStateRecordKeepTheirLayout) {
  MemoryStream thread;
  SampleThread().Save(thread);
  // The digest fixes the exact bytes of the saved thread, so any change to field order or width
  // fails here.
  EXPECT_EQ(testing::ByteDigest(thread.Bytes()), "240:9458125c0cbd4820");
  ScriptStateRecord record = ScriptStateRecord::AfterReset();
  record.runningTime = 123456;
  record.readMode = ReadMode::kSkip;
  // The names include an empty one, a double-byte one and an 80-character one, so their encoding
  // is pinned as well.
  record.saveNames = {"one", "", "\x83\x5C", std::string(80, 'n')};
  record.layoutFiles[3] = "System\\FileSelect\\SaveLayout.dat";
  record.sceneReturnLabel = "@@scene";
  record.sharedObjects = true;
  record.navigationWeightA = -3;
  record.settings[0] = 0x5A;
  record.settings[273] = 0xA5;
  MemoryStream state;
  record.Save(state);
  EXPECT_EQ(testing::ByteDigest(state.Bytes()), "1199:adfde053a5cfff88");
}

}  // namespace
}  // namespace nax
