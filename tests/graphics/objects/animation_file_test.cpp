/*
 * Tests the animation file reader and writer. A sample written by WriteAnimationFile must read
 * back to equal tables and rewrite to the same bytes. Every truncated prefix must fail without
 * moving the stream, and so must a file with an oversized embedded length. Hand-built files in the
 * older abmp10 and ABMP7 layouts are assembled from 16-byte tags, length-prefixed packed blocks
 * and fixed key records; they must convert their layers, key kinds and colours. Loading through
 * TAnimationBmp checks full names and picture decoding.
 */
#include "graphics/objects/animation_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/packed_stream.h"
#include "data/serializer.h"
#include "tests/graphics/objects/animation_fixture.h"

namespace nax::test {
namespace {

// Each tag fills a fixed 16-byte field, zero-padded after the word.
void WriteTag(MemoryStream& out, std::string_view word) {
  char tag[16] = {};
  std::memcpy(tag, word.data(), word.size());
  out.Write(tag, sizeof tag);
}

// The packed payload follows its packed length, written as a 32-bit word; on a packing failure,
// ASSERT_TRUE returns from this helper only.
void WritePacked(MemoryStream& out, const MemoryStream& inner) {
  auto packed = PackStream(inner.Bytes());
  ASSERT_TRUE(packed.has_value());
  out.WriteU32(uint32_t(packed->size()));
  out.Write(*packed);
}

// A key record as the layout gives it: time, kind, then zeros but for colours and alpha.
void WriteKeyRecord(MemoryStream& out, int32_t time, uint8_t kind) {
  MemoryStream key;
  // Sizing the record first keeps the bytes skipped by Seek(40) at zero.
  key.Resize(kKeyRecordSize);
  key.WriteI32(time);
  key.WriteU8(kind);
  key.Seek(40);
  key.WriteU32(0x00FFFFFF);
  key.WriteU8(255);
  out.Write(key.Bytes());
}

AnimationFile Sample() {
  // Two layers of types 1 and 2, a label, a canvas size, one image and one sound, so that the
  // image and sound tables are not empty.
  AnimationFile file = OneMotion({Layer({Key(0, 2), Key(500, 6)}, 1), Layer({Key(0, 4)}, 2)});
  file.data.name = "sample";
  file.data.width = 64;
  file.data.height = 48;
  file.data.motions[0].label = "*OnMouse";
  file.images.push_back({"face", 3, {1, 2, 3}});
  file.sounds.push_back({"voice", 1, {4, 5}});
  return file;
}

TEST(AnimationFile, WriterOutputReadsBackToTheSameTables) {
  AnimationFile file = Sample();
  auto bytes = WriteAnimationFile(file);
  ASSERT_TRUE(bytes.has_value());
  MemoryStream stream(*bytes);
  auto read = ReadAnimationFile(stream);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, file);
  // Rewriting what was read must give the same bytes, not just equal tables.
  EXPECT_EQ(WriteAnimationFile(*read), bytes);
}

TEST(AnimationFile, EveryCutOfAFileFailsCleanly) {
  auto bytes = WriteAnimationFile(Sample());
  ASSERT_TRUE(bytes.has_value());
  // Every prefix, from empty to one byte short, must fail and leave the stream position at 0.
  for (size_t size = 0; size < bytes->size(); ++size) {
    MemoryStream stream(std::vector<uint8_t>(bytes->begin(), bytes->begin() + ptrdiff_t(size)));
    EXPECT_FALSE(ReadAnimationFile(stream).has_value()) << size;
    EXPECT_EQ(stream.Position(), 0u);
  }
}

TEST(AnimationFile, HugeEmbeddedLengthEndsTheRead) {
  auto bytes = WriteAnimationFile(Sample());
  ASSERT_TRUE(bytes.has_value());
  // The last sound's length field sits just before its two bytes.
  size_t field = bytes->size() - 2 - 4;
  MemoryStream stream(*bytes);
  stream.Seek(int64_t(field));
  // 0xFFFFFFF0 is far more than the bytes left, so the read must fail.
  stream.WriteU32(0xFFFFFFF0);
  stream.Seek(0);
  EXPECT_FALSE(ReadAnimationFile(stream).has_value());
}

// An "abmp10" file from the layout: old layer chunks, more than 32 keys, no parent flag.
std::vector<uint8_t> Abmp10File() {
  MemoryStream data;
  data.WriteString16("old");
  data.WriteI32(32);
  data.WriteI32(16);
  data.WriteU8(1);
  WriteTag(data, "abmotion10");
  data.WriteString16("NoName");
  data.WriteU8(2);
  WriteTag(data, "ablayer10");
  data.WriteString16("first");
  data.WriteU8(34);
  // Kinds cycle from 0 to 6. The reader keeps 32 of the 34 keys, yet it must consume all 34 to
  // find the next tag.
  for (int i = 0; i < 34; ++i) WriteKeyRecord(data, i * 10, uint8_t(i % 7));
  WriteTag(data, "ablayer11");
  data.WriteString16("second");
  data.WriteU8(2);
  // With two bytes of 2 before its two keys, this layer reads back as type 2 with two keys.
  data.WriteU8(2);
  WriteKeyRecord(data, 0, 4);
  WriteKeyRecord(data, 100, 5);
  MemoryStream out;
  WriteTag(out, "abmp10");
  WriteTag(out, "abdata10");
  WritePacked(out, data);
  WriteTag(out, "abimage10");
  // A count of 0 follows both the image tag and the sound tag.
  out.WriteU8(0);
  WriteTag(out, "absound10");
  out.WriteU8(0);
  return out.TakeBytes();
}

TEST(AnimationFile, Abmp10LayersConvertKindsAndTheFirstIsAParent) {
  MemoryStream stream(Abmp10File());
  auto file = ReadAnimationFile(stream);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->version, 10);
  EXPECT_EQ(file->data.width, 32);
  const auto& layers = file->data.motions.at(0).layers;
  ASSERT_EQ(layers.size(), 2u);
  // No parent flag is stored, so the reader makes the first layer type 1; formatTag records the 10
  // layout.
  EXPECT_EQ(layers[0].type, 1);
  EXPECT_EQ(layers[0].formatTag, 10);
  ASSERT_EQ(layers[0].keys.size(), 32u);  // 34 read, 32 kept, stream still aligned
  // Worked: the written kinds 4, 5 and 6 of keys 4 to 6 read back as 5, 6 and 6, and the second
  // layer's 4 and 5 read back as 5 and 6.
  EXPECT_EQ(layers[0].keys[4].kind, 5);
  EXPECT_EQ(layers[0].keys[5].kind, 6);
  EXPECT_EQ(layers[0].keys[6].kind, 6);
  EXPECT_EQ(layers[1].type, 2);
  EXPECT_EQ(layers[1].keys[0].kind, 5);
  EXPECT_EQ(layers[1].keys[1].kind, 6);
}

void WriteOldKey(MemoryStream& out, int32_t time, uint32_t colour, uint8_t type,
                 uint8_t interpolation) {
  // Each key is laid out as the time, nine zero 16-bit fields, the colour word, the type byte, two
  // zero bytes, the interpolation byte and two more zeros.
  out.WriteI32(time);
  for (int i = 0; i < 9; ++i) out.WriteI16(0);
  out.WriteU32(colour);
  out.WriteU8(type);
  out.WriteU8(0);
  out.WriteU8(0);
  out.WriteU8(interpolation);
  out.WriteU8(0);
  out.WriteU8(0);
}

// Builds a signature, four header bytes and a packed block of one label, the layer count, one
// layer name and exactly 32 keys. A length-prefixed image and a named three-byte sound follow.
// Only one layer's data is written, whatever count is given.
std::vector<uint8_t> Abmp7File(int32_t layerCount, const std::vector<uint8_t>& image = {}) {
  MemoryStream motions;
  motions.WriteShortString("*OnClick", 32);
  motions.WriteI32(layerCount);
  motions.WriteShortString("layer", 32);
  WriteOldKey(motions, 0, 0x80112233, 3, 1);     // image, screen blend, fades its colour
  WriteOldKey(motions, 100, 0x40445566, 5, 0);   // takes the previous key's meaning
  WriteOldKey(motions, 200, 0xFF778899, 5, 0);   // add colour
  WriteOldKey(motions, 300, 0xFFAABBCC, 15, 0);  // fill tinted by multiply
  for (int i = 4; i < 32; ++i) WriteOldKey(motions, i * 100, 0xFF000000, 0, 0);
  MemoryStream out;
  out.Write("ABMP7\0\0\0", 8);
  out.WriteU8(1);
  out.WriteU8(0);
  out.WriteU8(0);
  out.WriteU8(1);
  WritePacked(out, motions);
  out.WriteU32(uint32_t(image.size()));
  out.Write(image);
  out.WriteShortString("song", 32);
  out.WriteU32(3);
  out.Write("abc", 3);
  return out.TakeBytes();
}

TEST(AnimationFile, Abmp7KeysTakeKindsAndColoursByTheirTypes) {
  MemoryStream stream(Abmp7File(1));
  auto file = ReadAnimationFile(stream);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->version, 7);
  EXPECT_TRUE(file->images.empty());
  ASSERT_EQ(file->sounds.size(), 1u);
  EXPECT_EQ(file->sounds[0].name, "song");
  const TABMPLayer10& layer = file->data.motions.at(0).layers.at(0);
  EXPECT_EQ(layer.type, 1);
  EXPECT_EQ(layer.formatTag, 7);
  const auto& k = layer.keys;
  // Alpha comes from the colour word's top byte (0x80112233 gives 0x80), and tints come from its
  // low 24 bits, as key 2's add of 0x778899 shows.
  EXPECT_EQ(k[0].kind, 2);
  EXPECT_EQ(k[0].blend, 2);
  EXPECT_EQ(k[0].alpha, 0x80);
  EXPECT_EQ(k[1].add, 0u);  // read as type 3: no tint
  EXPECT_EQ(k[1].mul, 0xFFFFFFu);
  EXPECT_EQ(k[2].add, 0x778899u);
  EXPECT_EQ(k[3].kind, 1);
  EXPECT_EQ(k[3].blend, 1);
  EXPECT_EQ(k[3].mul, 0xAABBCCu);
}

TEST(AnimationFile, Abmp7LayerCountsBeyondTheDataEndTheRead) {
  // Counts above 1 and negative counts must all fail instead of reading past the block.
  for (int32_t count : {256, 1000, -1}) {
    MemoryStream stream(Abmp7File(count));
    EXPECT_FALSE(ReadAnimationFile(stream).has_value()) << count;
  }
}

TEST(AnimationFile, LoadedAnimationKeysEmbeddedDataByFullName) {
  AnimationFixture f;
  AnimationFile file = Sample();
  ASSERT_TRUE(f.Load(file));
  EXPECT_EQ(f.animation.ImageCount(), 1);
  // Full names join the stem of the loaded name, test, with the entry's kind and index.
  EXPECT_EQ(f.animation.Image(0).FullName(), "test_Image_ImgDat0");
  EXPECT_EQ(f.animation.Image(0).picture, nullptr);  // three bytes are no picture
  EXPECT_EQ(f.animation.Sound(0).FullName(), "test_Sound_SndDat0");
  // A file produced by WriteAnimationFile loads as format version 11.
  EXPECT_EQ(f.animation.FormatVersion(), 11);
  EXPECT_EQ(f.animation.CanvasWidth(), 64);
}

TEST(AnimationFile, Abmp7PictureIsDecodedByTheHeadersKind) {
  TARGB8888 picture;
  picture.SetSize(3, 2);
  MemoryStream bmp;
  picture.SaveBmpToStream(bmp);
  AnimationFixture f;
  MemoryStream stream(Abmp7File(1, bmp.Bytes()));
  // An upper-case .B name is accepted, and the BMP bytes decode into a 3-wide picture named
  // NoName.
  ASSERT_TRUE(f.animation.LoadAnimation(stream, "old.B"));
  EXPECT_EQ(f.animation.FormatVersion(), 7);
  ASSERT_EQ(f.animation.ImageCount(), 1);
  EXPECT_EQ(f.animation.Image(0).name, "NoName");
  ASSERT_NE(f.animation.Image(0).picture, nullptr);
  EXPECT_EQ(f.animation.Image(0).picture->Width(), 3);
  EXPECT_EQ(f.animation.MotionLabel(0), "*OnClick");
}

}  // namespace
}  // namespace nax::test
