/*
 * Feeds JPEG streams to TJpegLoader and records what it reports to a JpegRowSink: first the
 * header, then the rows one at a time. A grey row has one byte per pixel and a colour row has
 * three. One loader object is reused after failed decodes to show that it can still decode a good
 * stream.
 */
#include "graphics/core/jpeg_loader.h"

#include <gtest/gtest.h>

#include "data/memory_stream.h"
#include "image_test_support.h"

namespace nax {
namespace {

struct RecordingSink : JpegRowSink {
  int width = 0, height = 0, format = 0, greyRows = 0, colourRows = 0;
  std::vector<uint8_t> firstRow;

  void OnJpegHeader(int w, int h, int f) override {
    width = w;
    height = h;
    format = f;
  }
  // A grey row holds width bytes and a colour row holds width × 3.
  void OnGreyRow(const uint8_t* row, int index) override { Record(row, index, width, greyRows); }
  void OnColourRow(const uint8_t* row, int index) override {
    Record(row, index, width * 3, colourRows);
  }
  void Record(const uint8_t* row, int index, int bytes, int& count) {
    // Rows must arrive in order, starting at 0.
    EXPECT_EQ(index, count);
    if (index == 0) firstRow.assign(row, row + bytes);
    ++count;
  }
};

MemoryStream RedJpeg() {
  MemoryStream out;
  // A 16 × 4 opaque red image, saved at quality 90 and rewound for decoding.
  testing::MakeImage(16, 4, 0xFFFF0000)->SaveJpegToStream(out, 90);
  out.Seek(0);
  return out;
}

TEST(JpegLoader, StreamsGreyRowsAsGreyAndColourRowsAsRgb) {
  TJpegLoader loader;
  RecordingSink grey;
  MemoryStream greyFile(testing::ReadFixture("grey.jpg"));
  ASSERT_TRUE(loader.Decode(&greyFile, grey));
  EXPECT_EQ(grey.format, JpegRowSink::kGreyFormat);
  EXPECT_EQ(grey.greyRows, 8);
  EXPECT_EQ(grey.colourRows, 0);

  RecordingSink colour;
  MemoryStream red = RedJpeg();
  ASSERT_TRUE(loader.Decode(&red, colour));
  EXPECT_EQ(colour.format, JpegRowSink::kColourFormat);
  EXPECT_EQ(colour.colourRows, 4);
  // 16 pixels × 3 bytes, with red in the first byte.
  ASSERT_EQ(colour.firstRow.size(), 48u);
  EXPECT_GT(colour.firstRow[0], 240);  // R first
  EXPECT_LT(colour.firstRow[2], 16);
}

TEST(JpegLoader, RejectsMissingOrBrokenDataAndStaysUsable) {
  TJpegLoader loader;
  RecordingSink sink;
  MemoryStream empty;
  EXPECT_FALSE(loader.Decode(nullptr, sink));
  EXPECT_FALSE(loader.Decode(&empty, sink));
  MemoryStream broken(std::string_view("\xFF\xD8\xFF\xE0 broken"));
  EXPECT_FALSE(loader.Decode(&broken, sink));
  MemoryStream red = RedJpeg();
  EXPECT_TRUE(loader.Decode(&red, sink));
  EXPECT_EQ(sink.colourRows, 4);
}

}  // namespace
}  // namespace nax
