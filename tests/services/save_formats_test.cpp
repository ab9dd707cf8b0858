/*
 * Tests the save container and the two formats built on it: the checksum and wrapping of raw
 * content, the byte layout of a save file with its header, 16-bit BMP thumbnail and payload, round
 * trips under every scramble and pack setting, refusal of damaged or wrong-key files, and the
 * system data file. The helpers read and write 32-bit fields in host byte order. RepairChecksum
 * restores the container checksum after a test edits the content, so the damage has to be caught
 * by the inner checks. Save offsets are counted from the end of the kContainerHeaderSize header.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/byte_scrambler.h"
#include "data/memory_stream.h"
#include "graphics/core/argb_image.h"
#include "services/save_container.h"
#include "services/save_data.h"
#include "services/system_data_file.h"
#include "text/encoding.h"

namespace nax {
namespace {

using text::operator""_sj;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kCodeKey = 52846;

// Copies through memcpy, so any offset works as long as 4 bytes remain.
uint32_t U32At(const Bytes& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

void PutU32(Bytes& bytes, size_t at, uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }

// Makes the container sound again after a test changed its content.
void RepairChecksum(Bytes& file) {
  // The checksum sits at offset 4 and covers all bytes after the header.
  PutU32(file, 4, ContainerChecksum(std::span(file).subspan(kContainerHeaderSize)));
}

std::string HexOf(std::span<const uint8_t> bytes) {
  std::string hex;
  // Two hex digits plus the terminator, so snprintf never cuts a digit.
  char digits[3];
  for (uint8_t byte : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", byte);
    hex += digits;
  }
  return hex;
}

TEST(SaveContainer, ChecksumOfKnownBlocksSkipsTheTail) {
  Bytes counting(16);
  for (size_t i = 0; i < counting.size(); ++i) counting[i] = uint8_t(i);
  // The 16 counting bytes give 0x00080008, and 8 zero bytes give 0.
  EXPECT_EQ(ContainerChecksum(counting), 0x00080008u);
  EXPECT_EQ(ContainerChecksum(Bytes(8, 0)), 0u);
  Bytes withTail = counting;
  withTail.insert(withTail.end(), {1, 2, 3, 4, 5, 6, 7});
  // Seven extra bytes at the end leave the sum unchanged, while flipping one bit inside the first
  // 16 changes it.
  EXPECT_EQ(ContainerChecksum(withTail), 0x00080008u);
  withTail[3] ^= 1;
  EXPECT_NE(ContainerChecksum(withTail), 0x00080008u);
}

TEST(SaveContainer, KeyCheckBlockOfTheDemoKey) {
  // Pins the 32 bytes this key yields; the save and system files below embed the same block.
  EXPECT_EQ(HexOf(MakeKeyCheckBlock(kCodeKey)),
            "e388f4c7f08ee8c964e29e636ded8e68e0f9c5c1e0f5f6c96cfb93676df19571");
}

TEST(SaveContainer, WrapsPaddedAndRefusesDamage) {
  const Bytes content = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Bytes file = WrapContainer(content);
  // 9 bytes are padded to 16; that size is stored at offset 8, after the magic at 0 and the
  // checksum at 4.
  ASSERT_EQ(file.size(), kContainerHeaderSize + 16);
  EXPECT_EQ(U32At(file, 0), kContainerMagic);
  EXPECT_EQ(U32At(file, 8), 16u);
  Bytes padded = content;
  padded.resize(16);
  // Unwrapping gives all 16 bytes back, padding zeros included.
  EXPECT_EQ(UnwrapContainer(file), padded);

  struct Case {
    const char* what;
    void (*damage)(Bytes&);
  } cases[] = {
      {"content byte", [](Bytes& f) { f[kContainerHeaderSize + 2] ^= 0x40; }},
      {"magic", [](Bytes& f) { f[0] ^= 1; }},
      {"length too long", [](Bytes& f) { PutU32(f, 8, 24); }},
      {"length too short", [](Bytes& f) { PutU32(f, 8, 8); }},
      {"cut", [](Bytes& f) { f.pop_back(); }},
      {"header only", [](Bytes& f) { f.resize(kContainerHeaderSize - 1); }},
  };
  // A content flip fails the checksum; a wrong magic, a stored length of 24 or 8 where 16 are
  // present, a file one byte short or a file shorter than a header fails the header checks.
  for (const Case& c : cases) {
    Bytes damaged = file;
    c.damage(damaged);
    EXPECT_FALSE(UnwrapContainer(damaged)) << c.what;
  }
}

class SaveDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The arguments after the first two go excerpt, info3, info2: the layout test finds info2 at
    // 282 and info3 at 410.
    save.SetHeader("info0", "info1", "excerpt", "info3", "info2", 36526.5);
    payload.resize(1001);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(i % 7);
    save.SetPayload(payload);
    thumb.SetSize(128, 96);
    save.SetThumbnail(thumb);
  }

  TNaxSaveData save{kCodeKey};
  Bytes payload;
  TARGB8888 thumb;
};

TEST_F(SaveDataTest, HeaderFieldsSitAtTheirOffsets) {
  // With scrambling and packing both on, the header, key block, lengths and BMP signature still
  // read plainly in the content.
  Bytes file = save.BuildFile(true, true);
  ASSERT_FALSE(file.empty());
  Bytes c(file.begin() + kContainerHeaderSize, file.end());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.data()), 16),
            std::string("NAXSAVE110\0\0\0\0\0\0", 16));
  EXPECT_EQ(c[16], 1);
  EXPECT_EQ(c[17], 1);
  double time = 0;
  std::memcpy(&time, c.data() + 18, 8);
  EXPECT_EQ(time, 36526.5);
  // Five 128-byte slots starting at 26, each a length byte followed by the text; the last ends at
  // 666, where the key block starts.
  const std::pair<size_t, std::string> texts[] = {
      {26, "info0"}, {154, "info1"}, {282, "info2"}, {410, "info3"}, {538, "excerpt"}};
  for (const auto& [offset, text] : texts) {
    EXPECT_EQ(c[offset], text.size()) << offset;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.data()) + offset + 1, text.size()), text);
  }
  auto key = MakeKeyCheckBlock(kCodeKey);
  EXPECT_TRUE(std::equal(key.begin(), key.end(), c.begin() + 666));
  // After the 32-byte key block, bytes 698 to 1023 are zero.
  EXPECT_TRUE(std::all_of(c.begin() + 698, c.begin() + 1024, [](uint8_t b) { return b == 0; }));
  const uint32_t thumbLength = U32At(c, 1024);
  // 24630 = 54 header bytes + 96 rows × 256 bytes (128 pixels × 2).
  EXPECT_EQ(thumbLength, 24630u);
  EXPECT_EQ(c[1028], 'B');
  EXPECT_EQ(c[1029], 'M');
  // The payload length follows the thumbnail and the payload follows it; the content is padded to
  // a multiple of 8, with fewer than 8 spare bytes.
  const uint32_t payloadLength = U32At(c, 1028 + thumbLength);
  EXPECT_LT(c.size() - (1032 + thumbLength + payloadLength), 8u);
  EXPECT_EQ(c.size() % 8, 0u);
}

TEST_F(SaveDataTest, ThumbnailIsA16BitBottomUpBitmap) {
  TARGB8888 odd;
  odd.SetSize(3, 2);
  for (int y = 0; y < 2; ++y) std::fill_n(odd.Row(y), 3, 0xFFFFFFFFu);
  odd.Row(0)[0] = 0xFF08F810;  // top-left: r 1, g 31, b 2
  save.SetThumbnail(odd);
  const Bytes& bmp = save.Thumbnail();
  // A row of 3 pixels × 2 bytes = 6 is padded to 8, so 2 rows take 16 bytes after the 54-byte
  // header.
  ASSERT_EQ(bmp.size(), 54u + 2 * 8);
  EXPECT_EQ(bmp[28], 16);         // bits per pixel
  EXPECT_EQ(U32At(bmp, 30), 0u);  // BI_RGB
  const size_t topRow = 54 + 8;   // the last row stored
  // Each channel keeps its top 5 bits (0x08 → 1, 0xF8 → 31, 0x10 → 2), packed as red << 10 | green
  // << 5 | blue.
  EXPECT_EQ(bmp[topRow] | bmp[topRow + 1] << 8, (1 << 10) | (31 << 5) | 2);
  // White packs to 0x7FFF, with the top bit clear.
  EXPECT_EQ(bmp[54] | bmp[55] << 8, 0x7FFF);
  EXPECT_EQ(bmp[54 + 6] | bmp[54 + 7] << 8, 0);  // row padding
  TARGB8888 decoded;
  ASSERT_TRUE(decoded.LoadFromStream(MemoryStream(bmp), "t.bmp").Loaded());
  EXPECT_EQ(decoded.Width(), 3);
  // Decoding returns only the top 5 bits of each channel, hence the 0xF8F8F8 mask.
  EXPECT_EQ(decoded.Pixel(2, 1) & 0xF8F8F8, 0xF8F8F8u);
  EXPECT_EQ(decoded.Pixel(0, 0) & 0xF8F8F8, 0x08F810u);

  save.SetThumbnail(TARGB8888{});
  EXPECT_TRUE(save.Thumbnail().empty());
}

TEST_F(SaveDataTest, RoundTripsEveryFlagCombination) {
  for (bool scramble : {false, true}) {
    for (bool pack : {false, true}) {
      TNaxSaveData loaded{kCodeKey};
      ASSERT_TRUE(loaded.ReadFile(save.BuildFile(scramble, pack), true, true)) << scramble << pack;
      EXPECT_EQ(loaded.Payload(), payload);
      EXPECT_EQ(loaded.Thumbnail(), save.Thumbnail());
      EXPECT_EQ(loaded.Header().info[2], "info2");
      EXPECT_EQ(loaded.Header().scrambled, scramble);
      EXPECT_EQ(loaded.Header().packed, pack);

      TNaxSaveData headerOnly{kCodeKey};
      // With both flags false only the header is read.
      ASSERT_TRUE(headerOnly.ReadFile(save.BuildFile(scramble, pack), false, false));
      EXPECT_TRUE(headerOnly.Payload().empty());
      EXPECT_TRUE(headerOnly.Thumbnail().empty());
      EXPECT_EQ(headerOnly.Header().time, 36526.5);
    }
  }
  TNaxSaveData empty{kCodeKey};
  // A save with nothing set builds no file.
  EXPECT_TRUE(empty.BuildFile(true, true).empty());
}

TEST_F(SaveDataTest, ExcerptKeepsThirtyCharactersAndWholePairs) {
  std::string longText = "あ"_sj + std::string(40, 'x');
  save.SetHeader("", "", longText, "", "", 0);
  // The double-byte character counts as one of the thirty: 1 + 29 x.
  EXPECT_EQ(save.Header().excerpt, "あ"_sj + std::string(29, 'x'));
}

TEST_F(SaveDataTest, DamagedFilesAreRefusedUnchanged) {
  const Bytes good = save.BuildFile(true, true);
  const size_t content = kContainerHeaderSize;
  // The payload's own start; one byte before it is the high byte of its length.
  const size_t payloadAt = content + 1032 + 24630;
  struct Case {
    const char* what;
    size_t at;  // a byte flipped (repairing the checksum when asked)
    bool repair;
  } flips[] = {
      {"header text", content + 30, false},    {"thumbnail", content + 2000, false},
      {"payload", payloadAt + 20, false},      {"magic", content + 3, true},
      {"key block", content + 670, true},      {"thumbnail length", content + 1027, true},
      {"payload length", payloadAt - 1, true}, {"packed payload", payloadAt + 40, true},
  };
  // Unrepaired flips are caught by the container checksum; the repaired ones must fail on the
  // signature, the key block, the high byte of the thumbnail length (1027) or of the payload
  // length, or when the packed payload is unpacked.
  for (const Case& c : flips) {
    Bytes damaged = good;
    damaged[c.at] ^= 0x80;
    if (c.repair) RepairChecksum(damaged);
    TNaxSaveData loaded{kCodeKey};
    loaded.SetHeader("kept", "", "", "", "", 1);
    EXPECT_FALSE(loaded.ReadFile(damaged, true, true)) << c.what;
    // A failed read leaves the object's earlier header in place.
    EXPECT_EQ(loaded.Header().info[0], "kept") << c.what;
  }
  for (size_t cut : {size_t(0), size_t(11), size_t(500), good.size() - 1}) {
    EXPECT_FALSE(
        TNaxSaveData{kCodeKey}.ReadFile(Bytes(good.begin(), good.begin() + cut), true, true))
        << cut;
  }
  // A different key is refused even when only the header is asked for.
  EXPECT_FALSE(TNaxSaveData{kCodeKey + 1}.ReadFile(good, false, false));
}

TEST(SystemDataFile, RoundTripsAndRefusesAnotherKey) {
  // Three blocks, one of them empty, must round-trip unchanged.
  SystemDataBlocks blocks{Bytes(300, 7), Bytes{1, 2, 3}, Bytes{}};
  Bytes file = BuildSystemDataFile(blocks, kCodeKey);
  ASSERT_FALSE(file.empty());
  // The signature starts 12 bytes in, and the key block follows 16 bytes after it.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()) + 12, 12), "NAXSYSDATA12");
  auto key = MakeKeyCheckBlock(kCodeKey);
  EXPECT_TRUE(std::equal(key.begin(), key.end(), file.begin() + 12 + 16));
  std::optional<SystemDataBlocks> read = ReadSystemDataFile(file, kCodeKey);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->sharedStore, blocks.sharedStore);
  EXPECT_EQ(read->fileCounts, blocks.fileCounts);
  EXPECT_EQ(read->readLog, blocks.readLog);
  EXPECT_FALSE(ReadSystemDataFile(file, kCodeKey + 1));

  Bytes badLength = file;
  // A huge length at content offset 304, with the checksum repaired so that only the inner check
  // can catch it, must still be refused.
  PutU32(badLength, 12 + 304, 0x7FFFFFFF);
  RepairChecksum(badLength);
  EXPECT_FALSE(ReadSystemDataFile(badLength, kCodeKey));
}

}  // namespace
}  // namespace nax
