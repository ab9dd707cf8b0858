// The "list" and "file" objects through scripts: edits and their edges, queries and their
// range errors, lines read through the path list and written to files, and the state a
// saved game keeps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/memory_stream.h"
#include "script/data_objects/file_object.h"
#include "script/data_objects/string_list_object.h"
#include "tests/script/data_objects/data_objects_fixture.h"

namespace nax::testing {
namespace {

namespace fs = std::filesystem;

// One edit case: the commands run on a fresh list holding "a" and "b", and the lines expected
// afterwards, joined by "|".
struct ListCase {
  std::string commands;  // on the list "a", "b"
  std::string lines;     // afterwards, joined by "|"
};

// "\sort" orders b, A, a, B by letter without regard to case and keeps equal lines in their order,
// giving A, a, b, B. "\ad" with both flags 1 drops what follows "//" and trims spaces. "\v"
// replaces the first line whose name matches without regard to case, spelled as given ("b" becomes
// "B=2", "k=1" becomes "K=2"), and appends when none matches.
TEST_F(DataObjectsTest, ListEditsKeepDuplicatesAndStayInRange) {
  // Indices out of range are clamped for "\aa" (-3 goes to the front, 9 to the end) and ignored by
  // "\dd" and "\sw". "\d" on an empty list does nothing. "\c" pads with empty lines or cuts, and
  // its huge count is capped at 1048576 lines, printed before "\c,0" empties the list again.
  const std::vector<ListCase> cases = {
      {"\\aa,0,\"x\"", "x|a|b"},
      {"\\aa,-3,\"x\"", "x|a|b"},
      {"\\aa,9,\"x\"", "a|b|x"},
      {"\\a,\"a\"", "a|b|a"},
      {"\\s,1,\"y\"", "a|y"},
      {"\\d\n\\d\n\\d", ""},
      {"\\dd,0", "b"},
      {"\\dd,2\n\\dd,-1", "a|b"},
      {"\\c,4", "a|b||"},
      {"\\c,1", "a"},
      {"\\c,-1", ""},
      {"\\c,2147483647\n\\?c\n\\put,ResultInt\n\\c,0", "1048576 "},
      {"\\sw,0,1", "b|a"},
      {"\\sw,0,2", "a|b"},
      {"\\i\n\\a,\"b\"\n\\a,\"A\"\n\\a,\"a\"\n\\a,\"B\"\n\\sort", "A|a|b|B"},
      {"\\ad,\",\",\"c, d//e,f\",1,1", "a|b|c|d"},
      {"\\ad,\",\",\"c//e,f\",0,0", "a|b|c//e|f"},
      {"\\v,\"B\",\"2\"\n\\v,\"k\",\"3\"", "a|B=2|k=3"},
      {"\\i\n\\a,\"k=1\"\n\\a,\"K=5\"\n\\v,\"K\",\"2\"", "K=2|K=5"},
  };
  // Each case starts from a fresh list and must report no errors.
  for (const ListCase& c : cases) {
    EXPECT_EQ(Shown("\\var,list,l\n\\scp,l\n\\a,\"a\"\n\\a,\"b\"\n" + c.commands +
                    "\n\\txt,\"|\"\n\\put,ResultStr"),
              c.lines)
        << c.commands;
    EXPECT_EQ(Errors(), Lines{}) << c.commands;
  }
}

// The list is "", "Key=v=w", "plain", "ア=1", so the empty line counts in "\?c". A name is the text
// before the first "=", or the whole line when there is none; the value is the rest, "v=w" here.
// "\?v" and "\idxn" match names without regard to case, while "\idx" matches whole lines, so "key"
// is not found by "\idx".
TEST_F(DataObjectsTest, ListQueriesReadNamesAndValues) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\\?c\n\\put,ResultInt", "4"},
      {"\\?s,1\n\\put,ResultStr", "Key=v=w"},
      {"\\?n,1\n\\put,ResultStr", "Key"},
      {"\\?n,2\n\\put,ResultStr", "plain"},
      {"\\?v,\"kEY\"\n\\put,ResultStr", "v=w"},
      {"\\?v,\"none\"\n\\put,ResultStr", ""},
      {"\\idx,\"PLAIN\"\n\\put,ResultInt", "2"},
      {"\\idx,\"key\"\n\\put,ResultInt", "-1"},
      {"\\idxn,\"key\"\n\\put,ResultInt", "1"},
      {"\\idxn,\"ア\"\n\\put,ResultInt", "3"},
      {"\\txt,\"+\"\n\\put,ResultStr", "Key=v=w+plain+ア=1"},
  };
  for (const auto& [query, answer] : cases) {
    EXPECT_EQ(Shown("\\var,list,l\n\\scp,l\n\\a,\"\"\n\\a,\"Key=v=w\"\n\\a,\"plain\"\n"
                    "\\a,\"ア=1\"\n" +
                    query),
              answer)
        << query;
  }
  // ヂ (83 61) folds to nothing: ア (83 41) is not found under it.
  EXPECT_EQ(Shown("\\var,list,l\n\\scp,l\n\\a,\"ア\"\n\\idx,\"ヂ\"\n\\put,ResultInt"), "-1");
}

// An error names its command, and the "\txt" and "\put" after it print nothing. Only "\s" shows
// the offending index here, and "\asn,math" is refused because math is another type of object.
TEST_F(DataObjectsTest, ListErrorsNameTheCommand) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\\s,5,\"y\"", "[ERROR]:\\s:範囲外の行にアクセスしました：5"},
      {"\\?s,2", "[ERROR]:\\?s:範囲外の行にアクセスしました："},
      {"\\?n,-1", "[ERROR]:\\?n:範囲外の行にアクセスしました："},
      {"\\asn,\"nothing\"", "[ERROR]:\\asn:オブジェクトが存在しません：nothing"},
      {"\\asn,math", "[ERROR]:\\asn:異なるオブジェクトはAssignできません："},
      {"\\l,\"none.txt\"", "[ERROR]:\\l:ファイルの読み込みに失敗：none.txt"},
  };
  for (const auto& [command, error] : cases) {
    EXPECT_EQ(Shown("\\var,list,l\n\\scp,l\n\\a,\"a\"\n\\a,\"b\"\n" + command +
                    "\n\\txt,\"|\"\n\\put,ResultStr"),
              "")
        << command;
    EXPECT_THAT(Errors().front(), ::testing::StartsWith(error)) << command;
  }
}

// The path list entry "text" lets "\l" find text/lines.txt, and CR, LF and CRLF each end a line.
// "\stf" writes only below the write root: the "..\" path and the absolute path outside are
// skipped with no reported error. "\asn" copies the lines into m.
TEST_F(DataObjectsTest, ListsLoadThroughThePathListAndWriteOnlyWhereAllowed) {
  GameFile("text/lines.txt", "one\r\ntwo\nthree\rfour\r\n");
  EXPECT_EQ(Shown("\\var,list,l\n\\var,list,m\n\\scp,path\n\\a,\"text\"\n\\scp,l\n"
                  "\\l,\"lines.txt\"\n\\stf,\"out\\copy.txt\"\n\\stf,\"..\\up.txt\"\n"
                  "\\stf,\"" +
                  (temp_.path() / "outside.txt").string() +
                  "\"\n"
                  "\\scp,m\n\\asn,l\n\\txt,\"|\"\n\\put,ResultStr"),
            "one|two|three|four");
  EXPECT_EQ(Errors(), Lines{});
  // Written lines end with CRLF, whatever they ended with when read.
  EXPECT_EQ(platform::testing::ReadFixture(WriteRoot() / "out/copy.txt"),
            "one\r\ntwo\r\nthree\r\nfour\r\n");
  EXPECT_FALSE(fs::exists(temp_.path() / "up.txt"));
  EXPECT_FALSE(fs::exists(temp_.path() / "outside.txt"));
  // An absolute path in the writable root is written there.
  Run("\\var,list,l\n\\scp,l\n\\a,\"x\"\n\\stf,\"" + (WriteRoot() / "abs.txt").string() + "\"");
  EXPECT_EQ(platform::testing::ReadFixture(WriteRoot() / "abs.txt"), "x\r\n");
}

TEST_F(DataObjectsTest, FileValuesReadAsNumbersAndLinesStayInRange) {
  GameFile("conf.txt", "Size=$10\r\nName=あい\r\n42\r\n");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\\g,\"size\"", "$10 16"},
      {"\\g,\"name\"", "あい 0"},
      {"\\g,\"none\"", " 0"},
      {"\\gl,2", "42 42"},
      {"\\gl,3", " 0"},
      {"\\gl,-1", " 0"},
      {"\\c\n\\cal,ResultStr=\"\"", " 3"},
  };
  for (const auto& [query, answer] : cases) {
    EXPECT_EQ(
        Shown("\\var,file,f\n\\scp,f\n\\l,\"conf.txt\"\n" + query + "\n\\put,ResultStr,ResultInt"),
        answer)
        << query;
  }
  // A failed load reports and keeps what was read.
  EXPECT_EQ(Shown("\\var,file,f\n\\scp,f\n\\l,\"conf.txt\"\n\\l,\"gone.txt\"\n"), "");
  // The failed second load is reported under the "\l" command with the file's name.
  EXPECT_EQ(Errors().front(), "[ERROR]:\\l:ファイルの読み込みに失敗：gone.txt");
}

TEST_F(DataObjectsTest, SavedListsAndFilesComeBackAndSwap) {
  GameFile("a.txt", "first\r\n");
  GameFile("b.txt", "second\r\nmore\r\n");
  TNaxObjectDataStringList list("l", 27, 0);
  // Duplicate lines and Shift-JIS text must survive the round trip.
  list.Lines() = {"x", "x", text::Utf8ToCp932("ソ表")};
  MemoryStream saved;
  ASSERT_TRUE(list.SaveToStream(saved));
  // 16 bytes: four, then three for each one-byte "x" and six for the four bytes of ソ表, so two
  // bytes go with every line besides its text.
  EXPECT_EQ(saved.Size(), 4u + 3 + 3 + 2 + 4);
  saved.Seek(0);
  TNaxObjectDataStringList loaded("m", 27, 0);
  ASSERT_TRUE(loaded.LoadFromStream(saved));
  EXPECT_EQ(loaded.Lines(), list.Lines());
  EXPECT_EQ(loaded.DescribeState(), "Lines(3)");

  // Both file objects read through the fixture's lookup_.
  TNaxObjectDataFile a("a", 20, 0, *lookup_);
  TNaxObjectDataFile b("b", 20, 0, *lookup_);
  ASSERT_TRUE(a.File().Load("a.txt"));
  ASSERT_TRUE(b.File().Load("b.txt"));
  MemoryStream file;
  // Only b is saved; the reloaded object c gets b's second line back.
  ASSERT_TRUE(b.SaveToStream(file));
  file.Seek(0);
  TNaxObjectDataFile reloaded("c", 20, 0, *lookup_);
  ASSERT_TRUE(reloaded.LoadFromStream(file));
  EXPECT_EQ(reloaded.File().Line(1), "more");

  // Swapping moves the file name along with the lines, so b now describes a.txt.
  ASSERT_TRUE(a.SwapContents(b));
  EXPECT_EQ(a.File().Line(0), "second");
  EXPECT_EQ(b.DescribeState(), "file(a.txt)");
  // A file and a list cannot swap. Two lists can, and swapping with the empty "other" leaves
  // "list" empty.
  EXPECT_FALSE(a.SwapContents(list));
  TNaxObjectDataStringList other("o", 27, 0);
  ASSERT_TRUE(other.SwapContents(list));
  EXPECT_EQ(other.Lines().size(), 3u);
  EXPECT_TRUE(list.Lines().empty());
}

}  // namespace
}  // namespace nax::testing
