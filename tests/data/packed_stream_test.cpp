/*
 * Tests the packed stream. PackStream writes a magic word, a flags word set to short blocks, the
 * unpacked size and byte-pair blocks. UnpackStream also reads 32-bit block lengths and streams
 * without a header. It refuses any stream whose stated size is over the limit, does not match what
 * unpacks, or is cut short. StreamOf builds those variants by hand from PackBytePairs.
 */
#include "data/packed_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "data/byte_pair.h"

namespace nax {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes RandomBytes(size_t size) {
  // The fixed seed keeps the incompressible input the same on every run.
  std::mt19937 generator(7);
  Bytes bytes(size);
  for (uint8_t& byte : bytes) byte = uint8_t(generator());
  return bytes;
}

// One sentence repeated, which gives the byte-pair packer plenty to merge.
Bytes Prose(size_t size) {
  std::string text;
  while (text.size() < size) text += "a packed stream keeps the pairs it saw; ";
  text.resize(size);
  return Bytes(text.begin(), text.end());
}

void AppendWord(Bytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

uint32_t WordAt(const Bytes& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

// A stream with a header of the given flags, or (flags < 0) without a header.
Bytes StreamOf(const Bytes& data, int flags, uint32_t statedSize) {
  Bytes stream;
  if (flags >= 0) {
    AppendWord(stream, kPackedStreamMagic);
    AppendWord(stream, uint32_t(flags));
  }
  AppendWord(stream, statedSize);
  BlockLength width = flags == kPackedStreamShortBlocks ? BlockLength::k16Bit : BlockLength::k32Bit;
  Bytes blocks = PackBytePairs(data, width);
  stream.insert(stream.end(), blocks.begin(), blocks.end());
  return stream;
}

TEST(PackedStream, WrittenStreamsUnpackToTheOriginal) {
  for (const Bytes& data : {Bytes{}, Prose(10), Prose(100000), RandomBytes(20000)}) {
    std::optional<Bytes> packed = PackStream(data);
    ASSERT_TRUE(packed);
    EXPECT_EQ(WordAt(*packed, 0), kPackedStreamMagic);
    EXPECT_EQ(WordAt(*packed, 4), kPackedStreamShortBlocks);
    // The third word is the unpacked size, even for empty input.
    EXPECT_EQ(WordAt(*packed, 8), data.size());
    EXPECT_EQ(UnpackStream(*packed), data) << data.size();
  }
  // 100000 bytes of repeated prose pack to less than half their size.
  EXPECT_LT(PackStream(Prose(100000))->size(), 50000u);
}

TEST(PackedStream, ReadsLongBlockLengthsAndHeaderlessStreams) {
  const Bytes data = Prose(30000);
  struct Row {
    const char* what;
    int flags;
  };
  for (const Row& row :
       {Row{"32-bit block lengths", 0}, Row{"16-bit block lengths", 1}, Row{"no header", -1}}) {
    EXPECT_EQ(UnpackStream(StreamOf(data, row.flags, uint32_t(data.size()))), data) << row.what;
  }
}

TEST(PackedStream, RefusesWhatItCannotTrust) {
  const Bytes data = Prose(5000);
  Bytes whole = *PackStream(data);
  struct Row {
    const char* what;
    Bytes stream;
  };
  const Row rows[] = {
      {"header says more than 64 MiB", StreamOf(data, 1, kMaxPackedStreamSize + 1)},
      {"headerless size above 64 MiB", StreamOf(data, -1, kMaxPackedStreamSize + 1)},
      {"stated size too large", StreamOf(data, 1, uint32_t(data.size() + 1))},
      {"stated size too small", StreamOf(data, 1, uint32_t(data.size() - 1))},
      {"cut short", Bytes(whole.begin(), whole.end() - 1)},
      {"header cut short", Bytes(whole.begin(), whole.begin() + 8)},
      {"no size at all", Bytes{1, 2, 3}},
  };
  for (const Row& row : rows) EXPECT_FALSE(UnpackStream(row.stream)) << row.what;
  // PackStream also refuses input one byte over the limit.
  EXPECT_FALSE(PackStream(Bytes(kMaxPackedStreamSize + 1)));
}

}  // namespace
}  // namespace nax
