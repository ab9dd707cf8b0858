/*
 * Tests of the script reader and the preprocessing it uses: comment stripping, splitting lines
 * into pieces, flattening includes with their label table, load errors, jumps and reloads,
 * text-line prefixes, the replacement table, the line-entered callback, rewinds and saved state.
 * Script text is CP932. ReaderTest builds a TNaxReader on the ScriptGameTest folder, and Pieces
 * turns what it reads into UTF-8 for comparing.
 */
#include "script/reader.h"

#include <gtest/gtest.h>

#include "data/data_lookup.h"
#include "data/memory_stream.h"
#include "engine/error_log.h"
#include "plugins/regexp/regexp.h"
#include "tests/data/byte_digest.h"
#include "tests/platform/temp_folder.h"
#include "tests/script/script_game_test.h"
#include "text/encoding.h"

namespace nax {
namespace {

using platform::testing::TempFolder;
using platform::testing::WriteFixture;
using testing::Lines;

// A line comment starts at "//" outside quotes and braces, and the space before it is kept:
// "\\go,x // note" keeps "\\go,x ".
TEST(ReaderPreprocess, LineCommentsRespectQuotesAndBraces) {
  struct Row {
    std::string_view line;
    std::string_view kept;
  };
  const Row rows[] = {
      {"\\go,x // note", "\\go,x "}, {"\\t,\"http://x\"//c", "\\t,\"http://x\""},
      {"{a//b}//c", "{a//b}"},       {"}}//c", "}}"},  // the depth never goes below 0
      {"\t\\a,\t1", "\\a,1"},                          // tabs go everywhere
      {"\x83\x2F/x", "\x83\x2F/x"},                    // a pair's second byte starts no comment
  };
  for (const Row& row : rows) EXPECT_EQ(StripLineComment(row.line), row.kept) << row.line;
}

TEST(ReaderPreprocess, BlockCommentsSpanLinesAndIgnoreQuotes) {
  BlockCommentStripper stripper;
  EXPECT_EQ(stripper.Strip("a/*b*/c/*d"), "ac");
  EXPECT_EQ(stripper.Strip("still \"inside\""), "");
  EXPECT_EQ(stripper.Strip("e*/f \"/*\" g"), "f \"");  // "/*" in quotes still opens
  EXPECT_EQ(stripper.Strip("*/h"), "h");
}

// The reader on a game folder with scripts in data0.
class ReaderTest : public testing::ScriptGameTest {
 protected:
  void SetUp() override {
    ScriptGameTest::SetUp();
    reader_ = std::make_unique<TNaxReader>(*lookup_, log_);
  }

  // Every non-empty piece up to the end, in UTF-8.
  Lines Pieces(int limit = 64) {
    Lines pieces;
    for (int i = 0; i < limit; ++i) {
      const std::string piece(reader_->NextPiece());
      if (!piece.empty()) pieces.push_back(text::Cp932ToUtf8(piece));
    }
    return pieces;
  }

  std::unique_ptr<TNaxReader> reader_;
};

// A second backslash starts a new piece unless it sits inside quotes or braces. The blank line
// gives no piece, and the spaces around "\\last" are trimmed.
TEST_F(ReaderTest, PiecesEndAtTheSecondBackslashOutsideBracesAndQuotes) {
  Script("main.s",
         "@@top\n"
         "\\jmp,\"@@a\"\\go,\"a\\b\"\n"  // a backslash in quotes does not split
         "text\\cmd,1\\next\n"           // text before a command joins its piece
         "\\t,ソ\\u\n"                   // ソ is 83 5C: its second byte is no syntax
         "\\if,{\\a\\b}\\fi\n"
         "\n"
         "  \\last  ");
  // "@@TOP" finds @@top, so label lookup ignores ASCII case.
  ASSERT_TRUE(reader_->JumpTo("main.s", "@@TOP"));
  EXPECT_EQ(Pieces(), (Lines{"@@top", "\\jmp,\"@@a\"", "\\go,\"a\\b\"", "text\\cmd,1", "\\next",
                             "\\t,ソ", "\\u", "\\if,{\\a\\b}", "\\fi", "\\last"}));
  EXPECT_EQ(reader_->NextPiece(), "");  // past the last line
  EXPECT_TRUE(Errors().empty());
}

// The line is 4 bytes. The lone lead byte stays in the piece, and the column stops at 4, the end
// of the line, not past it.
TEST_F(ReaderTest, LeadByteInTheLastPlaceLeavesTheColumnAtTheEnd) {
  WriteFixture(game() / "GameData/data0/cut.s", "\\a,\x83");
  ASSERT_TRUE(reader_->LoadFile("cut.s", false));
  EXPECT_EQ(reader_->NextPiece(), "\\a,\x83");
  EXPECT_EQ(reader_->Column(), 4);
  EXPECT_EQ(reader_->NextPiece(), "");
}

// Each include line is replaced by the included file's lines and the comment line by an empty one.
// The "@@@!" include adds no lines here.
TEST_F(ReaderTest, IncludesFlattenAndLabelsKeepTheirOwnFileAndLine) {
  Script("main.s", "// head\n@@@sub.s\n@@@!sub.s\n@@main\n\\a");
  Script("sub.s", "\n\n@@Sub\n\\b\n\\c");
  ASSERT_TRUE(reader_->LoadFile("Main.s", false));
  EXPECT_EQ(reader_->Lines(), (Lines{"", "", "", "@@Sub", "\\b", "\\c", "@@main", "\\a"}));
  ASSERT_TRUE(reader_->GoToLabel("@@sub", 1, 0));
  EXPECT_EQ(reader_->CurrentLabelFile(), "sub.s");
  EXPECT_EQ(reader_->NextPiece(), "\\b");
  EXPECT_EQ(reader_->PositionText(), text::Utf8ToCp932("sub.s @@sub(4行,2桁)"));
  const LabelEntry* main = reader_->FindLabel("@@MAIN");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->file, "main.s");
  // fileLine counts from 0 in main.s, where @@main is its fourth line. start is the label's index
  // among the eight flattened lines.
  EXPECT_EQ(main->fileLine, 3);
  EXPECT_EQ(main->start, 6);
  auto before = reader_->LabelBeforeLine(4);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->label, "@@main");
  EXPECT_EQ(before->offset, 1);
  EXPECT_FALSE(reader_->LabelBeforeLine(2));  // sub.s's label is not a line of main.s
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ReaderTest, LoadProblemsAreReported) {
  // A file that includes itself has that line reported and skipped, and the rest loads. An a.s↔b.s
  // cycle fails the load. "@@D " still duplicates @@d: each duplicate is reported and the first
  // keeps its place. A missing include is reported, but the load succeeds.
  Script("self.s", "@@x\n@@@SELF.S\n\\a");
  Script("a.s", "@@@b.s");
  Script("b.s", "@@@a.s");
  Script("dup.s", "@@d\n@@D \n@@d");
  Script("holes.s", "@@@gone.s\n@@h");

  EXPECT_TRUE(reader_->LoadFile("self.s", false));
  EXPECT_EQ(reader_->Lines(), (Lines{"@@x", "\\a"}));
  EXPECT_EQ(Errors(),
            Lines{"[ERROR]:ScriptLoad:自分のファイルをインクルードしようとしました:SELF.S"});

  EXPECT_FALSE(reader_->LoadFile("a.s", false));
  EXPECT_EQ(Errors(), Lines{"[ERROR]:ScriptLoad:インクルードファイルの無限循環エラーです。"});

  EXPECT_TRUE(reader_->LoadFile("dup.s", false));
  EXPECT_EQ(Errors(), Lines(2, "[ERROR]:ScriptLoad:ラベルが重複しています：@@d"));
  EXPECT_EQ(reader_->FindLabel("@@d")->start, 0);

  EXPECT_TRUE(reader_->LoadFile("holes.s", false));
  EXPECT_EQ(Errors(), Lines{"[ERROR]:ScriptLoad:指定されたファイルが見つかりません:gone.s"});

  // A 2 MB file included 100 times: refused once the files read pass the load's bound,
  // before the include cycle limit is reached.
  Script("big.s", "//" + std::string(2 << 20, ' '));  // a comment: cheap to read
  std::string bomb;
  for (int i = 0; i < 100; ++i) bomb += "@@@big.s\n";
  Script("bomb.s", bomb);
  EXPECT_FALSE(reader_->LoadFile("bomb.s", false));
  EXPECT_EQ(Errors(),
            Lines{"[ERROR]:ScriptLoad:インクルードしたファイルの合計が大きすぎます：bomb.s"});

  // A file that is not found logs two errors and leaves no lines, and the position then reads
  // "EOF".
  EXPECT_FALSE(reader_->JumpTo("none.s", "@@x"));
  EXPECT_EQ(Errors(), (Lines{"[ERROR]:ScriptLoad:指定されたファイルが見つかりません:none.s",
                             "[ERROR]:ScriptLoad:ファイル読み込みに失敗しました。"}));
  EXPECT_TRUE(reader_->Lines().empty());
  EXPECT_EQ(reader_->PositionText(), "EOF");
}

// A failed forced reload clears the file name, so the next LoadFile reads the file again instead
// of treating it as loaded.
TEST_F(ReaderTest, FailedLoadForgetsTheFileName) {
  Script("x.s", "@@x\n\\a");
  ASSERT_TRUE(reader_->LoadFile("x.s", false));
  std::filesystem::rename(game() / "GameData/data0/x.s", game() / "GameData/data0/y.s");
  EXPECT_FALSE(reader_->LoadFile("x.s", true));
  EXPECT_EQ(reader_->FileName(), "");
  std::filesystem::rename(game() / "GameData/data0/y.s", game() / "GameData/data0/x.s");
  ASSERT_TRUE(reader_->LoadFile("x.s", false));  // really loads, not "already there"
  EXPECT_EQ(reader_->Lines().size(), 2u);
}

// "SELF", in any letter case, jumps within the file already loaded without reading it again, so
// the edited text shows only after a jump that names main.s.
TEST_F(ReaderTest, OnlyJumpsThatNameAFileReloadIt) {
  Script("main.s", "@@a\n\\old");
  ASSERT_TRUE(reader_->JumpTo("main.s", "@@a"));
  Script("main.s", "@@a\n\\new");
  ASSERT_TRUE(reader_->JumpTo("SELF", "@@a"));
  EXPECT_EQ(Pieces(), (Lines{"@@a", "\\old"}));
  ASSERT_TRUE(reader_->JumpTo("main.s", "@@a"));
  EXPECT_EQ(Pieces(), (Lines{"@@a", "\\new"}));
  EXPECT_FALSE(reader_->JumpTo("self", "@@missing"));
  EXPECT_EQ(reader_->CurrentLabelName(), "@@a");  // position unchanged
}

// Plain text lines get the prefix, and an empty line gets its text and then the prefix. Lines
// starting with \, / or @ are left as they are, and an indented command is trimmed. Under @@!raw,
// "plain" gets no prefix and the blank lines give nothing.
TEST_F(ReaderTest, TextLinesGetThePrefixAndEmptyLinesTheirText) {
  Script("main.s", "@@a\nHello\n\n  \\indented\n/x\n@x\n\\y\n@@!raw\nplain\n\n");
  reader_->SetTextPrefix("\\t,");
  reader_->SetEmptyLineText("(empty)");
  ASSERT_TRUE(reader_->JumpTo("main.s", "@@a"));
  EXPECT_EQ(Pieces(), (Lines{"@@a", "\\t,Hello", "\\t,(empty)", "\\indented", "/x", "@x", "\\y",
                             "@@!raw", "plain"}));
}

// Plain keys match regardless of ASCII case. A prefix-on-match entry adds its text only when the
// pattern matches. A split-join entry splits on "," and puts "\\p," before each part.
TEST(ReplacementTable, AppliesEachKind) {
  struct Row {
    std::vector<ReplacementEntry> entries;
    std::string_view line;
    std::string_view replaced;
  };
  const Row rows[] = {
      {{{"ab", "X", kReplacePlain}, {"abc", "Y", kReplacePlain}}, "abcab", "YX"},  // longest first
      {{{"FOO", "bar", kReplacePlain}}, "Foo foo", "bar bar"},
      {{{"A", "x", kReplacePlain}},
       "\x83\x41"
       "A",
       "\x83\x41"
       "x"},  // ア's trail byte is no "A"
      {{{"m/^\x81\x75/", "\\t,", kReplacePrefixOnMatch}}, "\x81\x75q", "\\t,\x81\x75q"},
      {{{"m/^\x81\x75/", "\\t,", kReplacePrefixOnMatch}}, "q", "q"},
      {{{"s/a/b/g", "", kReplaceSubstitute}}, "aa", "bb"},
      {{{"s/a/b/g", "", kReplaceSubstituteAlso}}, "aa", "bb"},
      {{{"/,/", "\\p,", kReplaceSplitJoin}}, "x,y", "\\p,x\\p,y"},
  };
  TBRegExp regexp;
  for (const Row& row : rows) {
    ReplacementTable table;
    for (const ReplacementEntry& entry : row.entries) table.Set(entry.from, entry.to, entry.kind);
    EXPECT_EQ(table.Apply(std::string(row.line), &regexp), row.replaced) << row.line;
  }
  // With no regexp engine, a regular-expression entry leaves the line unchanged.
  ReplacementTable expressionsOnly;
  expressionsOnly.Set("s/a/b/", "", kReplaceSubstitute);
  EXPECT_EQ(expressionsOnly.Apply("aa", nullptr), "aa");
}

// Keys compare regardless of ASCII case, so "AB" takes over the "ab" entry with Z and two entries
// remain. "abcab" becomes "YZ", while the line under @@!raw is left alone.
TEST_F(ReaderTest, ReplacementsSkipRawLabelsAndCanBeSwitchedOff) {
  Script("main.s", "@@a\nabcab\n@@!raw\nabcab");
  reader_->SetReplacement("ab", "X", kReplacePlain);
  reader_->SetReplacement("abc", "Y", kReplacePlain);
  reader_->SetReplacement("AB", "Z", kReplacePlain);  // replaces the "ab" entry
  ASSERT_EQ(reader_->Replacements().Entries().size(), 2u);
  ASSERT_TRUE(reader_->JumpTo("main.s", "@@a"));
  EXPECT_EQ(Pieces(), (Lines{"@@a", "YZ", "@@!raw", "abcab"}));
  reader_->SetReplacementsOn(false);
  ASSERT_TRUE(reader_->GoToLabel("@@a", 1, 0));
  EXPECT_EQ(reader_->NextPiece(), "abcab");
  EXPECT_TRUE(reader_->RemoveReplacement("ab"));
  // ResetReplacements empties the table and switches replacements back on.
  reader_->ResetReplacements();
  EXPECT_TRUE(reader_->Replacements().Empty());
  EXPECT_TRUE(reader_->ReplacementsOn());
}

// Entered lines are kept prepared; entering one again shows every change made since.
TEST_F(ReaderTest, LinesEnteredAgainFollowEveryChange) {
  // Each change that follows — replacements, prefix, switch, empty-line text, reset and a forced
  // reload — must show the next time the same line is entered.
  Script("main.s", "@@a\nab\n\n");
  ASSERT_TRUE(reader_->JumpTo("main.s", "@@a"));
  auto enter = [&](int32_t offset) {
    EXPECT_TRUE(reader_->GoToLabel("@@a", offset, 0));
    return std::string(reader_->LineText());
  };
  EXPECT_EQ(enter(1), "ab");
  reader_->SetReplacement("a", "x", kReplacePlain);
  EXPECT_EQ(enter(1), "xb");
  reader_->SetTextPrefix("\\t,");
  EXPECT_EQ(enter(1), "\\t,xb");
  reader_->SetReplacementsOn(false);
  EXPECT_EQ(enter(1), "\\t,ab");
  reader_->SetReplacementsOn(true);
  EXPECT_TRUE(reader_->RemoveReplacement("a"));
  reader_->SetReplacement("b", "y", kReplacePlain);
  EXPECT_EQ(enter(1), "\\t,ay");
  reader_->ClearReplacements();
  reader_->SetEmptyLineText("e");
  EXPECT_EQ(enter(2), "\\t,e");
  reader_->SetEmptyLineText("f");
  EXPECT_EQ(enter(2), "\\t,f");
  reader_->ResetReplacements();
  EXPECT_EQ(enter(1), "ab");
  Script("main.s", "@@a\ncd\n");
  ASSERT_TRUE(reader_->LoadFile("main.s", true));
  EXPECT_EQ(enter(1), "cd");
}

TEST_F(ReaderTest, EnteredLinesAreReportedOutsideRawLabels) {
  Script("main.s", "@@a\n\\x\n@@!r\n\\y\n@@b\n\\z");
  std::vector<std::pair<std::string, int32_t>> entered;
  reader_->lineEntered = [&](std::string_view where, int32_t offset) {
    entered.emplace_back(where, offset);
  };
  ASSERT_TRUE(reader_->JumpTo("main.s", "@@a"));
  Pieces();
  using Entry = std::pair<std::string, int32_t>;
  EXPECT_EQ(entered, (std::vector<Entry>{
                         {"main.s@@a", 0}, {"main.s@@a", 1}, {"main.s@@a", 2}, {"main.s@@b", 1}}));
}

TEST_F(ReaderTest, RewindRunsTheFailedPieceAgainAfterAnEdit) {
  Script("main.s", "@@a\n\\one\n\\two\n\\three\\four");
  ASSERT_TRUE(reader_->JumpTo("main.s", "@@a"));
  EXPECT_EQ(Pieces(3), (Lines{"@@a", "\\one", "\\two"}));
  EXPECT_EQ(reader_->NextPiece(), "\\three");  // the first piece of a new line; say it failed
  Script("main.s", "@@a\n\\one\n\\two\n\\fixed\\four");
  ASSERT_TRUE(reader_->Rewind());
  EXPECT_EQ(reader_->NextPiece(), "\\fixed");
  EXPECT_EQ(reader_->LineInLabel(), 3);

  // Reload keeps the column after "\\fixed", so the next piece is the edited second command.
  Script("main.s", "@@a\n\\one\n\\two\n\\fixed\\five");
  ASSERT_TRUE(reader_->Reload());  // same label, offset and column
  EXPECT_EQ(reader_->NextPiece(), "\\five");
}

// The place a rewind goes back to follows the reader across labels and files.
TEST_F(ReaderTest, RewindFollowsLabelsAndFiles) {
  // After the reader crosses into @@b, and later into other.s, a rewind returns to the line just
  // read there.
  Script("main.s", "@@a\n\\one\n@@b\n\\two");
  Script("other.s", "@@c\n\\three");
  ASSERT_TRUE(reader_->JumpTo("main.s", "@@a"));
  EXPECT_EQ(Pieces(4), (Lines{"@@a", "\\one", "@@b", "\\two"}));
  ASSERT_TRUE(reader_->Rewind());
  EXPECT_EQ(reader_->NextPiece(), "\\two");
  ASSERT_TRUE(reader_->JumpTo("other.s", "@@c"));
  EXPECT_EQ(Pieces(2), (Lines{"@@c", "\\three"}));
  ASSERT_TRUE(reader_->Rewind());
  EXPECT_EQ(reader_->FileName(), "other.s");
  EXPECT_EQ(reader_->NextPiece(), "\\three");
}

TEST_F(ReaderTest, StateRoundTripsThroughASave) {
  Script("main.s", "@@a\n\\one\nline\n\\three");
  reader_->SetTextPrefix("\\t,");
  reader_->SetEmptyLineText("e");
  reader_->SetReplacement("line", "LINE", kReplacePlain);
  ASSERT_TRUE(reader_->JumpTo("main.s", "@@a"));
  Pieces(3);
  MemoryStream stream;
  reader_->Save(stream);

  TNaxReader restored(*lookup_, log_);
  stream.Seek(0);
  ASSERT_TRUE(restored.Load(stream));
  EXPECT_TRUE(stream.AtEnd());
  EXPECT_EQ(restored.FileName(), "main.s");
  EXPECT_EQ(restored.CurrentLabelName(), "@@a");
  EXPECT_EQ(restored.LineInLabel(), 2);
  EXPECT_EQ(restored.LineText(), "\\t,LINE");
  EXPECT_EQ(restored.EmptyLineText(), "e");
  EXPECT_EQ(restored.NextPiece(), "\\three");

  // The fixed part is 521 bytes: three short strings of 128 before the line text start
  // at 0, 128 and 265.
  const std::string_view bytes = stream.View();
  EXPECT_EQ(bytes.substr(0, 7), "\x06main.s");
  EXPECT_EQ(bytes.substr(128, 4), "\x03@@a");
  EXPECT_EQ(bytes.substr(265, 4), "\x03\\t,");
  EXPECT_EQ(bytes.substr(521, 2), std::string_view("\x07\x00", 2));  // "\t,LINE"

  // 500 bytes fall short of the 521-byte fixed part, so the load fails before anything changes.
  MemoryStream shortStream(bytes.substr(0, 500));
  EXPECT_FALSE(restored.Load(shortStream));
  EXPECT_EQ(restored.CurrentLabelName(), "@@a");  // nothing changed
  EXPECT_TRUE(Errors().empty());
}

// The 128-byte fields hold at most 127 bytes. The pair would take bytes 127 and 128, so it is
// dropped whole and only the 126 'a's remain.
TEST_F(ReaderTest, LongNamesAreCutOnCharacterBoundaries) {
  reader_->SetTextPrefix(std::string(126, 'a') + "\x83\x41" + "b");
  EXPECT_EQ(reader_->TextPrefix(), std::string(126, 'a'));
}

// Saved games of earlier builds must still load: the bytes of the reader's part never change.
TEST_F(ReaderTest, SavedStateKeepsItsBytes) {
  // The state includes a key starting with a lead byte and switched-off replacements, so the
  // digest also pins how these are stored.
  Script("main.s", "@@a\n\\one\nline\n\\three");
  reader_->SetTextPrefix("\\t,");
  reader_->SetEmptyLineText("e");
  reader_->SetReplacement("line", "LINE", kReplacePlain);
  reader_->SetReplacement("\x83\x5C", "x", kReplacePlain);
  reader_->SetReplacementsOn(false);
  ASSERT_TRUE(reader_->JumpTo("main.s", "@@a"));
  Pieces(2);
  MemoryStream stream;
  reader_->Save(stream);
  EXPECT_EQ(testing::ByteDigest(stream.Bytes()), "558:3573b259ca5e2385");
}

}  // namespace
}  // namespace nax
