// "clip" on the in-memory clipboard of headless runs: Japanese text both ways, a picture
// that takes the clipboard, list lines put and pasted.
#include <gtest/gtest.h>

#include <string>

#include "data/memory_stream.h"
#include "graphics/core/argb_image.h"
#include "tests/script/data_objects/data_objects_fixture.h"

namespace nax::testing {
namespace {

// The BMP saved from a 3x2 picture goes under the pic folder, which the script adds to the path
// object before loading it.
TEST_F(DataObjectsTest, ClipboardCarriesJapaneseTextAndPictures) {
  TARGB8888 picture;
  ASSERT_TRUE(picture.SetSize(3, 2));
  picture.FillRect({0, 0, 3, 2}, 0xFF336699u);
  MemoryStream bmp;
  ASSERT_TRUE(picture.SaveBmpToStream(bmp));
  platform::testing::WriteFixture(
      game() / "GameData/data0/pic/p.bmp",
      std::string(reinterpret_cast<const char*>(bmp.Bytes().data()), bmp.Bytes().size()));

  // Each \gt result follows a clipboard change: loading a missing bitmap leaves the text, the
  // found one replaces it, and pasting text while the picture is held shows an empty string.
  EXPECT_EQ(
      Shown("\\scp,clip\n\\gt\n\\put,ResultInt\n\\ct,\"日本語の文\"\n\\gt\n"
            "\\put,ResultInt\n\\pt\n\\put,ResultStr\n\\cb,\"none.bmp\"\n\\gt\n\\put,ResultInt\n"
            "\\scp,path\n\\a,\"pic\"\n\\scp,clip\n\\cb,\"p.bmp\"\n\\gt\n\\put,ResultInt\n"
            "\\pt\n\\put,ResultStr\n\\ci\n\\gt\n\\put,ResultInt\n\\ct,\"x\"\n\\gt\n"
            "\\put,ResultInt"),
      "0 1 日本語の文 1 2  2 1");
  EXPECT_EQ(Errors(), Lines{});
}

TEST_F(DataObjectsTest, ListLinesGoToTheClipboardAndComeBack) {
  // \cl joins the list lines with CRLF, keeping the empty one, so pasting back into m gives 3
  // lines.
  EXPECT_EQ(Shown("\\var,list,l\n\\var,list,m\n\\scp,l\n\\a,\"a\"\n\\a,\"\"\n\\a,\"ソ\"\n"
                  "\\scp,clip\n\\cl,l\n\\pt\n\\put,ResultStr\n\\pl,m\n"
                  "\\scp,m\n\\?c\n\\put,ResultInt\n\\?s,2\n\\put,ResultStr"),
            "a\r\n\r\nソ 3 ソ");
  // CRLF, a lone LF and a lone CR each end a line, so three lines arrive.
  clipboard_.SetText(text::Utf8ToCp932("x\r\ny\nz\r"));
  EXPECT_EQ(Shown("\\var,list,m\n\\scp,clip\n\\pl,m\n\\pl,math\n\\scp,m\n\\txt,\"|\"\n"
                  "\\put,ResultStr"),
            "x|y|z");
  // While the clipboard holds a picture, pasting lines leaves the list as it was.
  clipboard_.SetPicture({1, 1, {0}});
  EXPECT_EQ(Shown("\\var,list,m\n\\scp,m\n\\a,\"kept\"\n\\scp,clip\n\\pl,m\n\\scp,m\n"
                  "\\txt,\"|\"\n\\put,ResultStr"),
            "kept");
}

}  // namespace
}  // namespace nax::testing
