// A record's fields walked once, in order, by one sync function that both saves and loads:
// the serializer's direction, chosen when it is made, decides whether each call writes the
// field to the stream or reads it back into the field. Save and load cannot drift apart.
// The first read past the end, or a value the record refuses, fails the sync for good:
// every later call leaves its field zero or empty and neither reads nor writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "data/memory_stream.h"

namespace nax {

class Serializer {
 public:
  static Serializer Reading(MemoryStream& stream) { return Serializer(stream, true); }
  static Serializer Writing(MemoryStream& stream) { return Serializer(stream, false); }

  bool IsReading() const { return reading_; }
  bool IsWriting() const { return !reading_; }
  bool Ok() const { return !failed_; }
  void Fail() { failed_ = true; }
  // Fails the sync unless `condition` holds; returns whether the sync is still sound.
  bool Check(bool condition) {
    if (!condition) failed_ = true;
    return !failed_;
  }
  // For a part of the record that other code reads and writes (a script object's state).
  MemoryStream& Stream() { return stream_; }
  size_t Position() const { return stream_.Position(); }
  // Moves within what is already in the stream (to sync fields laid over a block).
  void SeekTo(size_t position) { Check(stream_.Seek(int64_t(position))); }

  void U8(uint8_t& value) { Field<&MemoryStream::ReadU8, &MemoryStream::WriteU8>(value); }
  void I8(int8_t& value) { Field<&MemoryStream::ReadI8, &MemoryStream::WriteI8>(value); }
  void U16(uint16_t& value) { Field<&MemoryStream::ReadU16, &MemoryStream::WriteU16>(value); }
  void I16(int16_t& value) { Field<&MemoryStream::ReadI16, &MemoryStream::WriteI16>(value); }
  void U32(uint32_t& value) { Field<&MemoryStream::ReadU32, &MemoryStream::WriteU32>(value); }
  void I32(int32_t& value) { Field<&MemoryStream::ReadI32, &MemoryStream::WriteI32>(value); }
  void U64(uint64_t& value) { Field<&MemoryStream::ReadU64, &MemoryStream::WriteU64>(value); }
  void I64(int64_t& value) { Field<&MemoryStream::ReadI64, &MemoryStream::WriteI64>(value); }
  void F32(float& value) { Field<&MemoryStream::ReadF32, &MemoryStream::WriteF32>(value); }
  void F64(double& value) { Field<&MemoryStream::ReadF64, &MemoryStream::WriteF64>(value); }
  // One byte: 1 or 0 written; any byte but 0 reads as true.
  void Bool(bool& value);
  // An enumeration stored as its byte; the value is taken as stored.
  template <typename Enum>
  requires std::is_enum_v<Enum> &&(sizeof(Enum) == 1) void Byte(Enum& value) {
    uint8_t byte = static_cast<uint8_t>(value);
    U8(byte);
    value = static_cast<Enum>(byte);
  }
  // A block of exactly `bytes.size()` bytes.
  void Bytes(std::span<uint8_t> bytes);
  // A block of any size: an int32 count, then the bytes; a read resizes `bytes` to it.
  void ByteBlock(std::vector<uint8_t>& bytes) {
    Count(bytes, 1);
    Bytes(bytes);
  }
  // A persistent string: a 16-bit length, then the bytes (written cut to 65535 bytes on a
  // character boundary).
  void String16(std::string& value);
  // A short string in a field of `fieldSize` bytes: a length byte, the bytes, zero padding.
  void ShortString(std::string& value, size_t fieldSize);
  // `count` zero bytes: written as zeros, skipped when read whatever they hold.
  void Zeros(size_t count);
  // A 32-bit format version: `current` is written; a read gives the stored one and fails on
  // one newer than `current`.
  void Version(uint32_t& version, uint32_t current);
  // An int32 count of items that take at least `minimumItemBytes` each: a read fails on a
  // negative count or one the rest of the stream cannot hold.
  void Count(int32_t& count, size_t minimumItemBytes);
  // The count of `items` the same way; a read resizes them to it.
  template <typename Item>
  void Count(std::vector<Item>& items, size_t minimumItemBytes) {
    int32_t count = static_cast<int32_t>(items.size());
    Count(count, minimumItemBytes);
    if (reading_ && !failed_) items.resize(static_cast<size_t>(count));
  }

 private:
  Serializer(MemoryStream& stream, bool reading) : stream_(stream), reading_(reading) {}

  template <auto Read, auto Write, typename T>
  void Field(T& value) {
    if (failed_) {
      if (reading_) value = T{};
    } else if (reading_) {
      Check((stream_.*Read)(value));
    } else {
      (stream_.*Write)(value);
    }
  }

  MemoryStream& stream_;
  bool reading_;
  bool failed_ = false;
};

// A record's save and load through its one sync function. Writing never changes a field,
// so a record saved as const is synced as it stands.
template <typename Record>
bool SaveRecord(const Record& record, MemoryStream& stream) {
  Serializer writer = Serializer::Writing(stream);
  const_cast<Record&>(record).Sync(writer);
  return writer.Ok();
}

// False when the stream was cut short or held a value the record refuses.
template <typename Record>
bool LoadRecord(Record& record, MemoryStream& stream) {
  Serializer reader = Serializer::Reading(stream);
  record.Sync(reader);
  return reader.Ok();
}

}  // namespace nax
