/*
 * Checks the fixed byte layouts of effect and stream records, checks that reading clamps or
 * replaces bad values and fails on short input, and checks how StoredSoundName cuts names. Written
 * runs a sync function in writing mode into a fresh stream. ReadBack runs it in reading mode from
 * the start and requires the serializer to stay Ok, so each round trip can be compared byte for
 * byte.
 */
#include "sound/sound_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace nax {
namespace {

template <typename Record>
MemoryStream Written(Record& record, void (*sync)(Serializer&, Record&)) {
  MemoryStream out;
  Serializer s = Serializer::Writing(out);
  sync(s, record);
  return out;
}

// The record read back from `in` (from its start); reading it writes the same bytes again.
template <typename Record>
Record ReadBack(MemoryStream& in, void (*sync)(Serializer&, Record&)) {
  in.Seek(0);
  Record back;
  Serializer s = Serializer::Reading(in);
  sync(s, back);
  EXPECT_TRUE(s.Ok());
  return back;
}

// Copies the four bytes into an int32 in host byte order; record fields need not be 4-aligned, for
// example the one at 133.
int32_t I32At(const MemoryStream& stream, size_t offset) {
  int32_t value = 0;
  std::memcpy(&value, stream.Bytes().data() + offset, 4);
  return value;
}

float F32At(const MemoryStream& stream, size_t offset) {
  float value = 0;
  std::memcpy(&value, stream.Bytes().data() + offset, 4);
  return value;
}

TEST(SoundRecords, AnEffectRecordIs274BytesInItsFixedLayout) {
  EffectRecord record{"se\\door.ogg", 200, kSoundLooped, 2, 9, 1, 77};
  MemoryStream out = Written(record, SyncEffectRecord);
  ASSERT_EQ(out.Size(), kEffectRecordBytes);
  const auto& bytes = out.Bytes();
  // Byte 0 holds the name length, 11 here, followed by the name bytes; the name field ends at
  // offset 128.
  EXPECT_EQ(bytes[0], 11);
  EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 12), "se\\door.ogg");
  EXPECT_EQ(I32At(out, 128), 200);
  EXPECT_EQ(bytes[132], kSoundLooped);
  EXPECT_EQ(I32At(out, 133), 2);
  EXPECT_EQ(I32At(out, 137), 9);
  EXPECT_EQ(bytes[141], 1);
  EXPECT_EQ(I32At(out, 142), 77);
  // The fields end at 146, and the rest of the 274 bytes stay zero.
  EXPECT_TRUE(std::all_of(bytes.begin() + 146, bytes.end(), [](uint8_t b) { return b == 0; }));

  EffectRecord back = ReadBack(out, SyncEffectRecord);
  EXPECT_EQ(Written(back, SyncEffectRecord).Bytes(), out.Bytes());
}

TEST(SoundRecords, AStreamRecordIs1313BytesInItsFixedLayout) {
  StreamRecord record;
  record.name = "bgm\\01.ogg";
  record.volume = 128;
  record.fadeMs = 2000;
  record.skipThreshold = 300;
  record.startMs = 1500;
  record.state = kSoundPlayingOnce;
  record.bands[0] = 0.5f;
  record.bands[255] = 2.0f;
  record.group = 1;
  record.actor = 12;
  record.gainControl = {101, 102, 103, 104};
  record.position = 3.25f;
  MemoryStream out = Written(record, SyncStreamRecord);
  ASSERT_EQ(out.Size(), kStreamRecordBytes);
  const auto& bytes = out.Bytes();
  EXPECT_EQ(bytes[0], 10);
  EXPECT_EQ(I32At(out, 128), 128);
  EXPECT_EQ(I32At(out, 132), 2000);
  EXPECT_EQ(I32At(out, 136), 300);
  EXPECT_EQ(I32At(out, 140), 1500);
  EXPECT_EQ(bytes[144], kSoundPlayingOnce);
  EXPECT_EQ(F32At(out, 145), 0.5f);
  // An unset band reads 1.0; 256 bands of 4 bytes span offsets 145 to 1169.
  EXPECT_EQ(F32At(out, 149), 1.0f);
  EXPECT_EQ(F32At(out, 145 + 255 * 4), 2.0f);
  EXPECT_EQ(I32At(out, 1169), 1);
  EXPECT_EQ(I32At(out, 1173), 12);
  EXPECT_EQ(I32At(out, 1177), 101);  // p1
  // The position sits between p1 and p3, and p2 follows p3, so the stored order differs from the
  // order given to gainControl.
  EXPECT_EQ(F32At(out, 1181), 3.25f);
  EXPECT_EQ(I32At(out, 1185), 103);  // p3
  EXPECT_EQ(I32At(out, 1189), 102);  // p2
  EXPECT_EQ(I32At(out, 1193), 104);  // p4
  EXPECT_TRUE(std::all_of(bytes.begin() + 1197, bytes.end(), [](uint8_t b) { return b == 0; }));

  StreamRecord back = ReadBack(out, SyncStreamRecord);
  EXPECT_EQ(Written(back, SyncStreamRecord).Bytes(), out.Bytes());
}

TEST(SoundRecords, ReadingClampsLevelsAndReplacesNonFiniteValues) {
  StreamRecord record;
  record.volume = 999;
  record.group = -4;
  record.bands[7] = std::numeric_limits<float>::quiet_NaN();
  record.bands[8] = -std::numeric_limits<float>::infinity();
  record.position = std::numeric_limits<float>::infinity();
  MemoryStream out = Written(record, SyncStreamRecord);
  const StreamRecord back = ReadBack(out, SyncStreamRecord);
  EXPECT_EQ(back.volume, 255);
  EXPECT_EQ(back.group, 0);
  EXPECT_EQ(back.bands[7], 1.0f);
  EXPECT_EQ(back.bands[8], 1.0f);
  EXPECT_EQ(back.position, 0.0f);

  // 100 zero bytes are fewer than an effect record's 274, so reading runs out and the serializer
  // stops being Ok.
  MemoryStream shortStream(std::string(100, '\0'));
  EffectRecord effect;
  Serializer shortIn = Serializer::Reading(shortStream);
  SyncEffectRecord(shortIn, effect);
  EXPECT_FALSE(shortIn.Ok());
}

TEST(SoundRecords, StoredNamesAreCutTo127BytesWithoutSplittingACharacter) {
  EXPECT_EQ(StoredSoundName(std::string(200, 'a')).size(), 127u);
  std::string pairs(126, 'a');
  pairs += "\x83\x41";  // a pair across the limit goes whole
  // 126 bytes plus the two-byte pair exceed 127, and the pair is kept together, so both bytes go
  // and 126 remain.
  EXPECT_EQ(StoredSoundName(pairs), std::string(126, 'a'));
}

}  // namespace
}  // namespace nax
