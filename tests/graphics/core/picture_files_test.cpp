/*
 * Checks the picture decoders and writers against fixture files and against pictures built in the
 * test. It covers the BMP, PNG, JPEG and icon readers and TARGB8888::LoadFromStream, which picks a
 * decoder by the name's extension. It also covers the ARGBSaveData container, which pairs a colour
 * file with an alpha source. Broken inputs are made by patching or truncating good files.
 * LargestAllocationDuring checks that oversized length claims fail before any large block is
 * reserved.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "data/memory_stream.h"
#include "graphics/core/argb_image.h"
#include "graphics/core/argb_save_data.h"
#include "graphics/core/bitmap_reader.h"
#include "graphics/core/icon_reader.h"
#include "graphics/core/jpeg_codec.h"
#include "graphics/core/png_reader.h"
#include "graphics/core/png_writer.h"
#include "image_test_support.h"
#include "tests/largest_allocation.h"
#include "text/encoding.h"

namespace nax {
namespace {

using testing::LargestAllocationDuring;
using testing::MakeImage;
using testing::Pixels;
using testing::ReadFixture;
using text::operator""_sj;

// The baseline start-of-frame marker, used to find the frame header inside a JPEG.
constexpr uint8_t kStartOfFrame[] = {0xFF, 0xC0};

// The 5 × 3 pattern the bitmap fixtures were made from.
const std::vector<uint32_t> kPattern = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000,
                                        0xFF808080, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFF102030,
                                        0xFF000000, 0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};

// Empty when the reader refuses the file, so a failure shows up as a mismatch.
std::vector<uint32_t> DecodedBitmap(const std::string& name) {
  auto picture = ReadBitmap(ReadFixture(name));
  return picture ? picture->pixels : std::vector<uint32_t>{};
}

// Compares all four bytes, alpha included, each within `tolerance`.
bool Near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  }
  return true;
}

// A picture of `width` × `height` with distinct, smoothly varying colours.
std::vector<uint32_t> Gradient(int width, int height, uint32_t alpha, int step = 16) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    // Red follows x and green follows y. x × step must stay at most 255, so 16 columns at step 16
    // top out at 240.
    for (int x = 0; x < width; ++x) pixels.push_back(MakeARGB(alpha, x * step, y * step, 128));
  }
  return pixels;
}

TEST(BitmapReader, DecodesEveryDepthOfTheFixtures) {
  EXPECT_EQ(DecodedBitmap("pattern24.bmp"), kPattern);
  EXPECT_EQ(DecodedBitmap("pattern4.bmp"), kPattern);
  EXPECT_EQ(DecodedBitmap("pattern8rle.bmp"), kPattern);
  EXPECT_EQ(DecodedBitmap("gradient8.bmp"), DecodedBitmap("gradient24.bmp"));
  EXPECT_EQ(DecodedBitmap("pattern1.bmp"), DecodedBitmap("pattern1_as24.bmp"));
  const auto rgb565 = DecodedBitmap("pattern565.bmp");
  ASSERT_EQ(rgb565.size(), kPattern.size());
  // Five or six bits per channel lose the low bits, hence the tolerance of 8.
  for (size_t i = 0; i < kPattern.size(); ++i) EXPECT_TRUE(Near(rgb565[i], kPattern[i], 8)) << i;
  const auto withAlpha = DecodedBitmap("pattern32a.bmp");
  ASSERT_EQ(withAlpha.size(), kPattern.size());
  // Only the first pixel of this fixture is half transparent.
  EXPECT_TRUE(Near(withAlpha[0], 0x80FF0000, 1));
  EXPECT_EQ(std::vector<uint32_t>(withAlpha.begin() + 1, withAlpha.end()),
            std::vector<uint32_t>(kPattern.begin() + 1, kPattern.end()));
}

TEST(BitmapReader, TopDownRowsFollowANegativeHeight) {
  std::vector<uint8_t> file = ReadFixture("pattern24.bmp");
  // A 54-byte header and three rows, where each row of 5 pixels × 3 bytes pads to 16.
  ASSERT_EQ(file.size(), 54u + 3 * 16);
  std::vector<uint8_t> flipped(file.begin(), file.begin() + 54);
  // Copies the bottom-up rows in reverse order, so the first stored row is the top one.
  for (int row = 2; row >= 0; --row) {
    flipped.insert(flipped.end(), file.begin() + 54 + row * 16, file.begin() + 54 + (row + 1) * 16);
  }
  const int32_t negative = -3;
  // Offset 22 holds the height, and a negative height means the rows run top down.
  std::memcpy(flipped.data() + 22, &negative, 4);
  auto picture = ReadBitmap(flipped);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixels, kPattern);
}

TEST(BitmapReader, SizesThatDoNotFitTheFileFail) {
  const std::vector<uint8_t> file = ReadFixture("pattern24.bmp");
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
  };
  // Header offsets: 10 is the pixel data offset, 14 the info header size, 18 the width, 22 the
  // height and 28 the bit depth. A width of 6 needs three rows of 20 bytes (60), and a height of 4
  // needs 64, against the 48 bytes present.
  const Case cases[] = {
      {"pixel offset past the end", 10, 5000},
      {"width beyond the data", 18, 6},
      {"height beyond the data", 22, 4},
      {"huge width", 18, 0x7FFFFFFF},
      {"negative width", 18, 0xFFFFFFFB},
      {"unknown header size", 14, 20},
      {"unsupported depth", 28, 7},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> broken = file;
    std::memcpy(broken.data() + c.offset, &c.value, 4);
    // The write at 28 spans the two-byte depth and half of the compression field, and compression
    // stays 0 so that depth 7 is the only fault.
    if (c.offset == 28) broken[30] = broken[31] = 0;  // keep compression 0
    EXPECT_FALSE(ReadBitmap(broken)) << c.what;
  }
  // One file ends one byte short of its last row, and the other is cut inside its header.
  EXPECT_FALSE(ReadBitmap(std::vector<uint8_t>(file.begin(), file.end() - 1)));
  EXPECT_FALSE(ReadBitmap(std::vector<uint8_t>(file.begin(), file.begin() + 20)));
}

TEST(BitmapWriter, RoundTripsEveryChannel) {
  auto image = MakeImage(3, 2, 0);
  const std::vector<uint32_t> pixels = {0x00000000, 0x80FF0000, 0xFF00FF00,
                                        0x120000FF, 0xFEDCBA98, 0xFFFFFFFF};
  // Six pixels × 4 bytes are copied in directly, with alphas from 0 to 0xFF.
  std::memcpy(image->Pixels(), pixels.data(), 24);
  MemoryStream out;
  ASSERT_TRUE(image->SaveBmpToStream(out));
  TARGB8888 loaded;
  ASSERT_TRUE(loaded.LoadFromStream(out, "save.bmp").Loaded());
  EXPECT_EQ(Pixels(loaded), pixels);
  EXPECT_TRUE(loaded.HasTransparency());
  TARGB8888 empty;
  // An image with no size has nothing to save.
  EXPECT_FALSE(empty.SaveBmpToStream(out));
}

TEST(PngReader, RoundTripsTheWriterAndSkipsAFourBytePrefix) {
  const auto pixels = Gradient(7, 5, 0x80);
  std::vector<uint8_t> file = EncodePng(pixels.data(), 7, 5);
  auto decoded = DecodePng(file);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixels, pixels);
  // Four bytes placed before the signature are skipped.
  file.insert(file.begin(), {'a', 'b', 'c', 'd'});
  decoded = DecodePng(file);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixels, pixels);
  // Removing five bytes takes away the prefix and the signature's first byte.
  file.erase(file.begin(), file.begin() + 5);  // neither a signature nor a whole file
  EXPECT_FALSE(DecodePng(file));
}

TEST(PngReader, OnlyAnAlphaChannelGivesAlpha) {
  auto palette = DecodePng(ReadFixture("palette_trns.png"));
  ASSERT_TRUE(palette);
  EXPECT_EQ(palette->pixels[0], 0xFFFF0000u);
  EXPECT_EQ(palette->pixels[1], 0xFF0000FFu);  // transparent in the palette, opaque here
  auto greyAlpha = DecodePng(ReadFixture("grey_alpha.png"));
  ASSERT_TRUE(greyAlpha);
  // Grey 0x80 with alpha 0x40, give or take 1.
  EXPECT_TRUE(Near(greyAlpha->pixels[0], 0x40808080, 1));
  auto interlaced = DecodePng(ReadFixture("interlaced16.png"));
  ASSERT_TRUE(interlaced);
  EXPECT_EQ(interlaced->pixels, kPattern);
}

TEST(PngReader, TruncatedDataFailsWithoutEndingTheProcess) {
  const auto pixels = Gradient(16, 16, 0xFF);
  std::vector<uint8_t> file = EncodePng(pixels.data(), 16, 16);
  // The cuts fall right after the signature, inside the first chunks, in the middle, and 13 bytes
  // short of the end.
  for (size_t keep : {size_t(8), size_t(40), file.size() / 2, file.size() - 13}) {
    EXPECT_FALSE(DecodePng(std::vector<uint8_t>(file.begin(), file.begin() + keep))) << keep;
  }
}

TEST(JpegCodec, EncodesBaselineColourAndDecodesWithOpaqueAlpha) {
  auto image = MakeImage(16, 8, 0);
  const auto pixels = Gradient(16, 8, 0x20, 4);  // smooth: little loss at quality 90
  std::memcpy(image->Pixels(), pixels.data(), pixels.size() * 4);
  MemoryStream out;
  ASSERT_TRUE(image->SaveJpegToStream(out, 90));
  TARGB8888 loaded;
  ASSERT_TRUE(loaded.LoadFromStream(out, "shot.JPG").Loaded());
  ASSERT_EQ(loaded.Width(), 16);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // The source alpha 0x20 is dropped: the decoded picture is opaque, and its colour is within 12
    // per channel.
    EXPECT_TRUE(Near(loaded.Pixels()[i], pixels[i] | 0xFF000000, 12)) << i;
  }
  EXPECT_FALSE(loaded.HasTransparency());
}

TEST(JpegCodec, GreyscaleDecodesToEqualChannels) {
  auto grey = DecodeJpeg(ReadFixture("grey.jpg"));
  ASSERT_TRUE(grey);
  ASSERT_EQ(grey->width, 8);
  for (uint32_t pixel : grey->pixels) {
    EXPECT_EQ(RedOf(pixel), BlueOf(pixel));
    EXPECT_EQ(AlphaOf(pixel), 255u);
  }
  // The fixture brightens from its first pixel to its last.
  EXPECT_LT(GreenOf(grey->pixels.front()), GreenOf(grey->pixels.back()));
}

// A header may claim a picture its file is far too short to hold; the decoders refuse it
// before allocating, while a picture that deflate packs to the limit still decodes.
TEST(PictureDecoders, SizesTheFileCannotHoldAreRefused) {
  std::vector<uint8_t> jpeg = ReadFixture("grey.jpg");
  const auto frame = std::search(jpeg.begin(), jpeg.end(), kStartOfFrame, kStartOfFrame + 2);
  ASSERT_NE(frame, jpeg.end());
  // Height and width sit 5 and 7 bytes after the marker, past the segment length and the
  // precision, so 0x2000 in each claims 8192 × 8192.
  for (int field : {5, 7}) frame[field] = 0x20, frame[field + 1] = 0x00;  // 8192 × 8192
  EXPECT_FALSE(DecodeJpeg(jpeg));

  // A flat 2048 × 2048 picture deflates to a small file and must still decode. A quarter of that
  // file still claims the full size and is refused.
  const std::vector<uint32_t> flat(2048 * 2048, 0xFF336699);
  const std::vector<uint8_t> png = EncodePng(flat.data(), 2048, 2048);
  auto decoded = DecodePng(png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->pixels, flat);
  EXPECT_FALSE(DecodePng(std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 4)));
}

std::vector<uint8_t> PngOf(uint32_t colour) { return EncodePng(*MakeImage(8, 8, colour)); }

// PNG lengths and CRCs are big-endian.
void AppendBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// A PNG of 8 × 8 pixels with a chunk of `type` after its header. The chunk holds `data`
// and its length field says `claimed`; when the two differ the file ends with the data.
std::vector<uint8_t> PngWithChunk(const char* type, std::vector<uint8_t> data, uint32_t claimed) {
  const std::vector<uint8_t> png = PngOf(0xFF336699);
  // 8 signature bytes plus the header chunk, whose length, type, 13 data bytes and CRC make 25
  // bytes.
  constexpr size_t kAfterHeader = 8 + 25;
  std::vector<uint8_t> file(png.begin(), png.begin() + kAfterHeader);
  AppendBigEndian(file, claimed);
  const size_t typeAt = file.size();
  file.insert(file.end(), type, type + 4);
  file.insert(file.end(), data.begin(), data.end());
  // A false length leaves no CRC and no later chunks, so the file ends inside the chunk's data.
  if (claimed != data.size()) return file;
  // The CRC covers the chunk type and its data, as PNG requires.
  AppendBigEndian(file, uint32_t(crc32(0, file.data() + typeAt, uInt(file.size() - typeAt))));
  file.insert(file.end(), png.begin() + kAfterHeader, png.end());
  return file;
}

std::vector<uint8_t> IconHolding(const std::vector<uint8_t>& png) {
  // The icon directory: reserved 0, type 1 and one entry. The entry gives 8 × 8, no palette, 1
  // plane and 32 bits.
  std::vector<uint8_t> file = {0, 0, 1, 0, 1, 0, 8, 8, 0, 0, 1, 0, 32, 0};
  // Next come the picture's byte count and its offset, 22, just past the 6 + 16 byte directory,
  // both little-endian.
  for (uint32_t field : {uint32_t(png.size()), 22u}) {
    for (int shift = 0; shift < 32; shift += 8) file.push_back(uint8_t(field >> shift));
  }
  file.insert(file.end(), png.begin(), png.end());
  return file;
}

// libpng sizes a text, palette or profile chunk by its length field before reading it. A
// claim of hundreds of megabytes in a few hundred bytes is refused without that block, on
// every path a PNG takes: alone, in an icon, in a saved-image container.
TEST(PngReader, ChunkLengthsAreNeverAllocatedBeforeTheFileHoldsThem) {
  // 337 million bytes are claimed, and a largest allocation under 1 MiB shows that no block of
  // that size was reserved.
  constexpr uint32_t kClaim = 337'000'000;
  constexpr size_t kSmall = 1 << 20;
  const std::vector<uint8_t> text(200, 'x');
  for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "iCCP", "eXIf", "pCAL", "sCAL"}) {
    const std::vector<uint8_t> png = PngWithChunk(type, text, kClaim);
    const auto largest = LargestAllocationDuring([&] {
      EXPECT_FALSE(DecodePng(png)) << type;
      EXPECT_FALSE(ReadIcon(IconHolding(png))) << type;
    });
    // Without the hooks no size is measured, so the rest of the test is skipped.
    if (!largest) GTEST_SKIP() << "needs the sanitizers' allocation hooks";
    EXPECT_LT(*largest, kSmall) << type;
  }
  for (const char* finding : {"png_text_claims_337mb", "png_text_claims_337mb_minimised"}) {
    // Container files from fuzzing that make the same kind of claim through DecodeArgbSaveData.
    const std::vector<uint8_t> file = testing::ReadSourceFile(
        std::string("fuzz/graphics/core/findings/fuzz_argb_save_data/") + finding);
    ASSERT_FALSE(file.empty()) << finding;
    const auto largest = LargestAllocationDuring([&] {
      EXPECT_EQ(DecodeArgbSaveData(file).status, ArgbSaveDataStatus::kFailed) << finding;
    });
    EXPECT_LT(*largest, kSmall) << finding;
  }
  // Chunks the file does hold are read past, and the picture decodes.
  for (const char* type : {"tEXt", "zTXt", "iTXt"}) {
    // With the true length, the chunk is read past and the first pixel decodes.
    auto decoded = DecodePng(PngWithChunk(type, text, uint32_t(text.size())));
    ASSERT_TRUE(decoded) << type;
    EXPECT_EQ(decoded->pixels.front(), 0xFF336699u) << type;
  }
}

// Both fixtures: left half red, top right quarter blue, the rest transparent.
TEST(IconReader, TakesTheLargestPictureWithItsAlphaOrItsMask) {
  struct Case {
    const char* file;
    int side;
  };
  // Each fixture's expected side is that of the picture the reader must pick from it.
  for (const Case& c : {Case{"sizes32.ico", 32}, Case{"masked4.ico", 16}}) {
    const auto icon = ReadIcon(ReadFixture(c.file));
    ASSERT_TRUE(icon) << c.file;
    ASSERT_EQ(icon->width, c.side);
    ASSERT_EQ(icon->height, c.side);
    auto at = [&](int x, int y) { return icon->pixels[size_t(y) * size_t(c.side) + size_t(x)]; };
    // The sample points at quarter and three-quarter positions fall inside each region.
    const int quarter = c.side / 4;
    EXPECT_EQ(at(quarter, quarter), 0xFFFF0000u) << c.file;
    EXPECT_EQ(at(quarter, 3 * quarter), 0xFFFF0000u) << c.file;
    EXPECT_EQ(at(3 * quarter, quarter), 0xFF0000FFu) << c.file;
    EXPECT_EQ(AlphaOf(at(3 * quarter, 3 * quarter)), 0u) << c.file;
  }
  std::vector<uint8_t> file = ReadFixture("masked4.ico");
  EXPECT_FALSE(ReadIcon(std::vector<uint8_t>(file.begin(), file.end() - 40)));  // entry cut short
  file[2] = 2;                                                                  // a cursor file
  EXPECT_FALSE(ReadIcon(file));
  EXPECT_FALSE(ReadIcon(ReadFixture("pattern24.bmp")));
}

TEST(LoadFromStream, ReportsEachFailureAsItsCallerShowsIt) {
  TARGB8888 image;
  // The extension chooses the decoder, so bytes named .jpg that are not a JPEG get their own
  // status and message.
  LoadResult result = image.LoadFromStream(MemoryStream(std::string_view("not a jpeg")), "a.jpg");
  EXPECT_EQ(result.status, LoadStatus::kJpegRejected);
  EXPECT_EQ(result.message, "規格外のJPEGを読み込みました。読み込みを中断します。"_sj);
  // A BMP header that breaks off gives the general failure, whose message starts with the name
  // exactly as given.
  result = image.LoadFromStream(MemoryStream(std::string_view("BMxx")), "dir\\pic.bmp");
  EXPECT_EQ(result.status, LoadStatus::kFailed);
  EXPECT_EQ(result.message, "dir\\pic.bmp" + "の読み込みに失敗しました"_sj);
  MemoryStream png(EncodePng(*MakeImage(2, 2, 0xFFFFFFFF)));
  // PNG bytes under a .gif name find no decoder and leave the image empty. Under .PNG, in
  // capitals, they load, and the all-opaque picture reports no transparency.
  EXPECT_EQ(image.LoadFromStream(png, "anim.gif").status, LoadStatus::kNoDecoder);
  EXPECT_TRUE(image.Empty());
  EXPECT_TRUE(image.LoadFromStream(png, "PIC.PNG").Loaded());
  EXPECT_FALSE(image.HasTransparency());
}

// An "ARGBSaveData1" container around one or two embedded files.
std::vector<uint8_t> Container(std::string_view magic, uint8_t kind,
                               const std::vector<uint8_t>& first,
                               const std::vector<uint8_t>& second, int32_t firstLength = -1) {
  // The magic is padded with zeros to 16 bytes, followed by a kind byte, the two lengths as 32-bit
  // integers, and then both files. firstLength, when given, replaces the real first length.
  MemoryStream out;
  std::string field(magic);
  field.resize(16, '\0');
  out.WriteBytes(field);
  out.WriteU8(kind);
  out.WriteI32(firstLength >= 0 ? firstLength : int32_t(first.size()));
  out.WriteI32(int32_t(second.size()));
  out.Write(first);
  out.Write(second);
  return out.Bytes();
}

std::vector<uint8_t> JpegOf(uint32_t colour) {
  auto image = MakeImage(8, 8, colour);
  MemoryStream out;
  // Quality 100 keeps the colour within the tolerance of 3 used below.
  image->SaveJpegToStream(out, 100);
  return out.Bytes();
}

std::vector<uint8_t> BmpOf(uint32_t colour) {
  MemoryStream out;
  MakeImage(8, 8, colour)->SaveBmpToStream(out);
  return out.Bytes();
}

TEST(ArgbSaveData, EachKindTakesAlphaFromWhereItsTableSays) {
  struct Case {
    uint8_t kind;
    std::vector<uint8_t> first, second;
    uint32_t expected;
  };
  // Kinds 0 and 1 are one BMP or PNG carrying its own alpha. Kinds 2 to 4 take colour from one
  // file and alpha from the other. Kind 3's PNG has green 0x90 and kind 4's JPEG has green 0xC0,
  // and these become the alpha, while kind 4's own PNG alpha of 0x10 is not used.
  const Case cases[] = {
      {0, BmpOf(0x80102030), {}, 0x80102030},
      {1, PngOf(0x40102030), {}, 0x40102030},
      {2, JpegOf(0xFF204060), ReadFixture("grey.jpg"), 0x00204060},  // grey.jpg starts black
      {3, JpegOf(0xFF204060), PngOf(0x00FF90FF), 0x90204060},
      {4, PngOf(0x10204060), JpegOf(0xFF00C000), 0xC0204060},
  };
  for (const Case& c : cases) {
    auto result = DecodeArgbSaveData(Container("ARGBSaveData1", c.kind, c.first, c.second));
    ASSERT_EQ(result.status, ArgbSaveDataStatus::kDecoded) << int(c.kind);
    EXPECT_TRUE(Near(result.picture.pixels[0], c.expected, 3))
        << int(c.kind) << ": " << std::hex << result.picture.pixels[0];
  }
}

TEST(ArgbSaveData, ForeignMagicAndKindsGiveNoPictureAndBadLengthsFail) {
  const auto png = PngOf(0xFF000000);
  // The lower-case magic still decodes.
  EXPECT_EQ(DecodeArgbSaveData(Container("argbsavedata1", 1, png, {})).status,
            ArgbSaveDataStatus::kDecoded);
  EXPECT_EQ(DecodeArgbSaveData(Container("ARGBSaveData2", 1, png, {})).status,
            ArgbSaveDataStatus::kNotContainer);
  EXPECT_EQ(DecodeArgbSaveData(Container("ARGBSaveData1", 5, png, {})).status,
            ArgbSaveDataStatus::kNotContainer);
  // A first length of 1 << 30 runs far past the data.
  EXPECT_EQ(DecodeArgbSaveData(Container("ARGBSaveData1", 1, png, {}, 1 << 30)).status,
            ArgbSaveDataStatus::kFailed);
  EXPECT_EQ(DecodeArgbSaveData(Container("ARGBSaveData1", 1, {}, {})).status,
            ArgbSaveDataStatus::kFailed);
  auto truncated = Container("ARGBSaveData1", 3, JpegOf(0xFF000000), png);
  truncated.resize(truncated.size() - 1);
  EXPECT_EQ(DecodeArgbSaveData(truncated).status, ArgbSaveDataStatus::kFailed);
  // 20 bytes end inside the 25-byte header of magic, kind and lengths.
  truncated.resize(20);
  EXPECT_EQ(DecodeArgbSaveData(truncated).status, ArgbSaveDataStatus::kFailed);

  TARGB8888 image;
  // A file with a foreign magic finds no decoder under the .argb name.
  EXPECT_EQ(image.LoadFromStream(MemoryStream(Container("Other", 1, png, {})), "x.argb").status,
            LoadStatus::kNoDecoder);
}

}  // namespace
}  // namespace nax
