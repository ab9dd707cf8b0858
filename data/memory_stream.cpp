/*
 * The stream is a growable byte vector with a position. Every fixed-size read goes through Read,
 * which copies nothing and sets the failed flag when too few bytes remain. Writes go through
 * Write, which grows the vector from the position. Numbers are assembled byte by byte, least
 * significant first, so the layout does not depend on the host's byte order.
 */
#include "data/memory_stream.h"

#include <bit>
#include <cstring>

#include "text/sjis.h"

namespace nax {

bool MemoryStream::Seek(int64_t offset, Origin origin) {
  int64_t base = origin == Origin::kBegin     ? 0
                 : origin == Origin::kCurrent ? int64_t(position_)
                                              : int64_t(bytes_.size());
  // Guards the addition against signed overflow before the range check.
  if ((offset > 0 && base > INT64_MAX - offset)) {
    failed_ = true;
    return false;
  }
  int64_t target = base + offset;
  // Seeking to exactly Size() is allowed and puts the stream at its end.
  if (target < 0 || target > int64_t(bytes_.size())) {
    failed_ = true;
    return false;
  }
  position_ = size_t(target);
  return true;
}

void MemoryStream::Clear() {
  bytes_.clear();
  position_ = 0;
  failed_ = false;
}

void MemoryStream::Resize(size_t size) {
  bytes_.resize(size);
  // Shrinking below the position pulls it back so Remaining never wraps.
  if (position_ > size) position_ = size;
}

size_t MemoryStream::ReadSome(void* out, size_t count) {
  size_t available = count < Remaining() ? count : Remaining();
  // memcpy is skipped when nothing is copied, so an exhausted stream does not touch its buffer.
  if (available > 0) std::memcpy(out, bytes_.data() + position_, available);
  position_ += available;
  return available;
}

bool MemoryStream::Read(void* out, size_t count) {
  if (count > Remaining()) {
    failed_ = true;
    return false;
  }
  ReadSome(out, count);
  return true;
}

bool MemoryStream::Skip(size_t count) {
  if (count > Remaining()) {
    failed_ = true;
    return false;
  }
  position_ += count;
  return true;
}

template <typename T>
bool MemoryStream::ReadLittleEndian(T& value) {
  uint8_t raw[sizeof(T)];
  // Zeroed first so a failed read leaves 0, as the header promises.
  value = T{};
  if (!Read(raw, sizeof raw)) return false;
  uint64_t bits = 0;
  for (size_t i = 0; i < sizeof(T); ++i) bits |= uint64_t(raw[i]) << (8 * i);
  if constexpr (sizeof(T) == 8) {
    // bit_cast keeps the bits of float and double fields unchanged.
    value = std::bit_cast<T>(bits);
  } else if constexpr (sizeof(T) == 4) {
    value = std::bit_cast<T>(uint32_t(bits));
  } else if constexpr (sizeof(T) == 2) {
    value = std::bit_cast<T>(uint16_t(bits));
  } else {
    value = std::bit_cast<T>(uint8_t(bits));
  }
  return true;
}

template <typename T>
void MemoryStream::WriteLittleEndian(T value) {
  uint64_t bits;
  if constexpr (sizeof(T) == 8) {
    bits = std::bit_cast<uint64_t>(value);
  } else if constexpr (sizeof(T) == 4) {
    bits = std::bit_cast<uint32_t>(value);
  } else if constexpr (sizeof(T) == 2) {
    bits = std::bit_cast<uint16_t>(value);
  } else {
    bits = std::bit_cast<uint8_t>(value);
  }
  uint8_t raw[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) raw[i] = uint8_t(bits >> (8 * i));
  Write(raw, sizeof raw);
}

bool MemoryStream::ReadU8(uint8_t& value) { return ReadLittleEndian(value); }
bool MemoryStream::ReadU16(uint16_t& value) { return ReadLittleEndian(value); }
bool MemoryStream::ReadU32(uint32_t& value) { return ReadLittleEndian(value); }
bool MemoryStream::ReadI8(int8_t& value) { return ReadLittleEndian(value); }
bool MemoryStream::ReadI16(int16_t& value) { return ReadLittleEndian(value); }
bool MemoryStream::ReadI32(int32_t& value) { return ReadLittleEndian(value); }
bool MemoryStream::ReadU64(uint64_t& value) { return ReadLittleEndian(value); }
bool MemoryStream::ReadI64(int64_t& value) { return ReadLittleEndian(value); }
bool MemoryStream::ReadF32(float& value) { return ReadLittleEndian(value); }
bool MemoryStream::ReadF64(double& value) { return ReadLittleEndian(value); }

bool MemoryStream::ReadBytes(std::string& value, size_t count) {
  value.clear();
  if (count > Remaining()) {
    failed_ = true;
    return false;
  }
  value.assign(reinterpret_cast<const char*>(bytes_.data()) + position_, count);
  position_ += count;
  return true;
}

bool MemoryStream::ReadString16(std::string& value) {
  uint16_t length;
  // A missing length leaves the text empty; a short body fails in ReadBytes, which clears it too.
  if (!ReadU16(length)) {
    value.clear();
    return false;
  }
  return ReadBytes(value, length);
}

bool MemoryStream::ReadShortString(std::string& value, size_t fieldSize) {
  value.clear();
  if (fieldSize == 0 || fieldSize > Remaining()) {
    failed_ = true;
    return false;
  }
  size_t length = bytes_[position_];
  // The length byte is cut to the field: in a 16-byte field a length of 200 yields 15 bytes.
  if (length > fieldSize - 1) length = fieldSize - 1;
  value.assign(reinterpret_cast<const char*>(bytes_.data()) + position_ + 1, length);
  // The whole field is consumed whatever the length, so the next field starts right after it.
  position_ += fieldSize;
  return true;
}

void MemoryStream::Write(const void* data, size_t count) {
  // An empty write returns early, leaving the buffer as it is and not touching `data`.
  if (count == 0) return;
  // Writing from inside the buffer overwrites it and grows it only by what passes the end.
  if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
  std::memcpy(bytes_.data() + position_, data, count);
  position_ += count;
}

void MemoryStream::WriteU8(uint8_t value) { WriteLittleEndian(value); }
void MemoryStream::WriteU16(uint16_t value) { WriteLittleEndian(value); }
void MemoryStream::WriteU32(uint32_t value) { WriteLittleEndian(value); }
void MemoryStream::WriteU64(uint64_t value) { WriteLittleEndian(value); }
void MemoryStream::WriteF32(float value) { WriteLittleEndian(value); }
void MemoryStream::WriteF64(double value) { WriteLittleEndian(value); }

void MemoryStream::WriteString16(std::string_view value) {
  // Cutting to 65535 bytes keeps the 16-bit length true.
  std::string_view cut = text::CutToBytes(value, 0xFFFF);
  WriteU16(uint16_t(cut.size()));
  WriteBytes(cut);
}

void MemoryStream::WriteShortString(std::string_view value, size_t fieldSize) {
  if (fieldSize == 0) return;
  // The limit is also held to 255, the most a length byte can hold: a 300-byte field takes 255
  // bytes, and the rest stays zero.
  size_t limit = fieldSize - 1 < 255 ? fieldSize - 1 : 255;
  std::string_view cut = text::CutToBytes(value, limit);
  std::vector<uint8_t> field(fieldSize, 0);
  field[0] = uint8_t(cut.size());
  std::memcpy(field.data() + 1, cut.data(), cut.size());
  Write(field);
}

}  // namespace nax
