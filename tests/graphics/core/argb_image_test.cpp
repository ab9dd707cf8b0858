/*
 * Checks the life cycle of TARGB8888 images through their public calls: sizing, clearing, external
 * pixel stores as drawing targets, copying, loading 24-bit bitmap rows, the global byte total and
 * serial counter, and the frame-refresh and transparency hooks. Images come from MakeImage or
 * default construction and are read back through Pixels. The registry tests compare against values
 * read at their own start, since other live images share the byte total and the serial counter.
 */
#include "graphics/core/argb_image.h"

#include <gtest/gtest.h>

#include "image_test_support.h"

namespace nax {
namespace {

using testing::MakeImage;
using testing::Pixels;

TEST(ImageLifeCycle, SetSizeGivesTransparentBlackAndRecomputesTheFlag) {
  TARGB8888 image;
  EXPECT_TRUE(image.Empty());
  EXPECT_FALSE(image.HasTransparency());
  ASSERT_TRUE(image.SetSize(3, 2));
  EXPECT_EQ(Pixels(image), std::vector<uint32_t>(6, 0));
  EXPECT_TRUE(image.HasTransparency());
  // A zero side is refused, and the failed call also leaves the image empty, dropping the earlier
  // 3 × 2 pixels.
  EXPECT_FALSE(image.SetSize(0, 5));
  EXPECT_TRUE(image.Empty());
  EXPECT_FALSE(image.SetSize(kMaxImageSide + 1, 1));
  // Each side may reach kMaxImageSide alone, but two maximal sides together are refused as well.
  EXPECT_FALSE(image.SetSize(kMaxImageSide, kMaxImageSide));
}

TEST(ImageLifeCycle, ClearDropsStoreHooksAndTargetAndTakesANewSerial) {
  auto image = MakeImage(2, 2, 0xFF000000);
  uint32_t outside[4] = {};
  PixelStore store{outside, 2, 2};
  image->SetTarget(&store);
  image->SetTransparencyHook([] { return true; });
  // The serial is read before Clear so that the new one can be told apart; afterwards
  // HasTransparency is false although the hook set above answered true.
  const uint32_t serial = image->Serial();
  image->Clear();
  EXPECT_TRUE(image->Empty());
  EXPECT_FALSE(image->HasTransparency());
  EXPECT_NE(image->Serial(), serial);
}

TEST(ImageLifeCycle, ExternalTargetReceivesTheDrawingAndDefinesTheSize) {
  auto image = MakeImage(4, 4, 0xFF000000);
  uint32_t outside[6] = {};
  PixelStore store{outside, 3, 2};
  image->SetTarget(&store);
  // The width comes from the target store (3), not from the image's own 4 × 4 pixels.
  EXPECT_EQ(image->Width(), 3);
  image->FillRect({0, 0, 3, 2}, 0xFF123456);
  EXPECT_EQ(outside[0], 0xFF123456u);
  EXPECT_EQ(outside[2], 0u);  // odd width: the last column is not part of a pair
  // Dropping the target restores the image's own size, and its black pixels show that the fill
  // went only into outside.
  image->SetTarget(nullptr);
  EXPECT_EQ(image->Width(), 4);
  EXPECT_EQ(image->Pixel(0, 0), 0xFF000000u);
}

TEST(ImageLifeCycle, AssignCopiesPixelsAndTheTransparencyAnswer) {
  auto source = MakeImage(2, 1, 0xFF0000FF);
  source->SetTransparencyHook([] { return true; });
  TARGB8888 copy;
  copy.Assign(source.get());
  EXPECT_EQ(Pixels(copy), Pixels(*source));
  EXPECT_TRUE(copy.HasTransparency());
  // Assigning null leaves the copy as it was, still 2 pixels wide.
  copy.Assign(nullptr);
  EXPECT_EQ(copy.Width(), 2);
}

TEST(ImageLifeCycle, AssignBitmapGivesTwentyFourBitPicturesOpaqueAlpha) {
  const uint8_t bgr[] = {1, 2, 3, 4, 5, 6, 0, 0};  // two pixels and row padding
  TARGB8888 image;
  // Bytes run blue, green, red, so 1, 2, 3 becomes 0xFF030201; a 24-bit picture has no alpha byte,
  // so each pixel gets 0xFF.
  image.AssignBitmap({bgr, 2, 1, 8, 24});
  EXPECT_EQ(Pixels(image), (std::vector<uint32_t>{0xFF030201, 0xFF060504}));
  EXPECT_FALSE(image.HasTransparency());
}

TEST(ImageRegistry, TotalBytesFollowsLiveImages) {
  // The total is compared with its value here, because other live images count towards it too.
  const int64_t before = TotalImageBytes();
  {
    auto image = MakeImage(10, 10, 0);
    // 10 × 10 pixels at 4 bytes each add 400 bytes, and leaving the block frees them again.
    EXPECT_EQ(TotalImageBytes(), before + 400);
  }
  EXPECT_EQ(TotalImageBytes(), before);
}

TEST(ImageRegistry, SerialsAdvanceAndStayWithin24Bits) {
  const uint32_t first = NextImageSerial();
  const uint32_t second = NextImageSerial();
  // The counter is masked to 24 bits, so the serial after 0xFFFFFF is 0.
  EXPECT_EQ(second, (first + 1) & 0xFFFFFF);
  TARGB8888 image;
  const uint32_t serial = image.Serial();
  // MarkChanged takes a new serial, which also stays within 24 bits.
  image.MarkChanged();
  EXPECT_NE(image.Serial(), serial);
  EXPECT_LE(image.Serial(), 0xFFFFFFu);
}

TEST(ImageHooks, FrameRefreshAndTransparencyHooksAreCalled) {
  TARGB8888 image;
  int seen = -1;
  image.SetFrameRefreshHook([&seen](int frame) { seen = frame; });
  image.RefreshFrame(7);
  EXPECT_EQ(seen, 7);
  image.SetTransparencyHook([] { return true; });
  EXPECT_TRUE(image.HasTransparency());
}

TEST(Interlace, HalfFrameTakesTheParityOfAFrameNumber) {
  EXPECT_EQ(HalfFrame(0), RowParity::kEven);
  EXPECT_EQ(HalfFrame(7), RowParity::kOdd);
  // A negative frame keeps its parity: −3 is odd.
  EXPECT_EQ(HalfFrame(-3), RowParity::kOdd);
}

}  // namespace
}  // namespace nax
