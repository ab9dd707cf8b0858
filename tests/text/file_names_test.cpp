/*
 * Tests the Shift-JIS file-name helpers with pairs whose trail byte is 0x5C, the backslash's code,
 * so that a separator counts only where it is a single-byte character.
 */
#include "text/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace nax::text {
namespace {

// ソ 83 5C and 表 95 5C end in the backslash's code.
const std::string kSo = "\x83\x5C";
const std::string kHyo = "\x95\x5C";

TEST(FileNames, TheLastCharacterIsASingleByteOnlyOutsideAPair) {
  struct Row {
    std::string text;
    char byte;
    bool ends;
  };
  // In "a\x83]" the 0x83 leads a pair that takes in the ']', while a 0x83 in the last place stands
  // alone and counts as a single byte.
  const Row rows[] = {
      {"image\\", '\\', true}, {"image\\" + kSo, '\\', false},
      {kHyo, '\\', false},     {kSo + "\\", '\\', true},
      {"", '\\', false},       {"a[1]", ']', true},
      {"a\x83]", ']', false},  {"a\x83", '\x83', true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(EndsWithSingleByte(row.text, row.byte), row.ends) << row.text;
  }
}

TEST(FileNames, FolderFileAndExtensionParts) {
  struct Row {
    std::string name;
    std::string folder;
    std::string file;
    std::string extension;
  };
  // The folder part keeps its separator and the extension keeps its dot, so "name." gives "." and
  // "dir\\" gives an empty file name and extension.
  const Row rows[] = {
      {"bg01.png", "", "bg01.png", ".png"},
      {"image\\bg\\BG01.PNG", "image\\bg\\", "BG01.PNG", ".PNG"},
      {"image/bg01.jpg", "image/", "bg01.jpg", ".jpg"},
      {"c:bg.bmp", "c:", "bg.bmp", ".bmp"},
      {"a.b\\c", "a.b\\", "c", ""},  // a dot in a folder is no extension
      {"data.tar.b", "", "data.tar.b", ".b"},
      {"dir\\", "dir\\", "", ""},
      {kSo + ".s", "", kSo + ".s", ".s"},  // the trail 5C is no separator
      {"x\\" + kHyo + kSo, "x\\", kHyo + kSo, ""},
      {kHyo + "\\" + kSo + "\\a.b", kHyo + "\\" + kSo + "\\", "a.b", ".b"},
      {"name.", "", "name.", "."},
      {"", "", "", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FolderPart(row.name), row.folder) << row.name;
    EXPECT_EQ(FileNamePart(row.name), row.file) << row.name;
    EXPECT_EQ(ExtensionOf(row.name), row.extension) << row.name;
  }
}

}  // namespace
}  // namespace nax::text
