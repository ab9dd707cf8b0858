/*
 * Tests TScriptReplaceDLL against fixture libraries built into the folder NAX_FIXTURE_DLL_DIR
 * names. A loaded library rewrites each line in place through its entry point. The answer read
 * back is bounded by the 1024-byte buffer and never ends inside a double-byte character. Every
 * failed load leaves an error message starting with a known text, and Rewrite then returns lines
 * untouched.
 */
#include "plugins/replace/script_replace.h"

#include <gtest/gtest.h>

#include "text/encoding.h"

namespace nax {
namespace {

const std::filesystem::path kDllFolder = NAX_FIXTURE_DLL_DIR;

TEST(ScriptReplace, RewritesThroughTheGamesLibrary) {
  TScriptReplaceDLL library;
  ASSERT_TRUE(library.Load(kDllFolder)) << library.LoadError();
  EXPECT_TRUE(library.IsLoaded());
  EXPECT_EQ(library.FileName(), "SCRREP.dll");
  EXPECT_EQ(library.Rewrite("foo and foo"), "BAR and BAR");
  EXPECT_EQ(library.Rewrite(""), "");
}

TEST(ScriptReplace, AnswerStaysInsideTheBuffer) {
  TScriptReplaceDLL library;
  ASSERT_TRUE(library.Load(kDllFolder));
  // The plug-in fills all 1024 bytes and leaves no terminator.
  EXPECT_EQ(library.Rewrite("#fill"), std::string(1023, 'x'));
  // 1023 bytes would end inside the 512th ア: the line is cut before it.
  std::string line;
  for (int i = 0; i < 1000; ++i) line += "\x83\x41";
  // The 1000 pairs are 2000 bytes; keeping 1022 bytes gives 511 whole pairs rather than 1023 bytes
  // ending on a lead byte.
  EXPECT_EQ(library.Rewrite(line), line.substr(0, 1022));
}

TEST(ScriptReplace, MissingOrIncompleteLibraryLeavesLinesAlone) {
  struct Row {
    std::filesystem::path folder;
    std::string name;
    std::string errorStart;
  };
  // Covers a missing file, a library without SRReplace, a folder given only by its last name and a
  // file name that climbs out of the folder.
  const Row rows[] = {
      {kDllFolder, "MISSING.dll", "Not Found SCRREP.DLL"},
      {kDllFolder, "NOENTRY.dll", text::Utf8ToCp932("関数(SRReplace)の所得に失敗しました")},
      {std::filesystem::path(NAX_FIXTURE_DLL_DIR).filename(), "SCRREP.dll", "Not Found"},
      {kDllFolder, "../DLL/SCRREP.dll", "Not Found"},
  };
  for (const Row& row : rows) {
    TScriptReplaceDLL library;
    EXPECT_FALSE(library.Load(row.folder, row.name)) << row.name;
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.LoadError().substr(0, row.errorStart.size()), row.errorStart) << row.name;
    EXPECT_EQ(library.Rewrite("foo"), "foo");
  }
}

}  // namespace
}  // namespace nax
