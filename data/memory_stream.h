// The engine's in-memory stream: a whole file (or a buffer being written) with a position.
// Every binary layout is read and written through it. Reads are bounds-checked: a read
// past the end fails, reads nothing out of bounds, and marks the stream as failed so a
// parser can check once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nax {

class MemoryStream {
 public:
  enum class Origin { kBegin, kCurrent, kEnd };

  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  explicit MemoryStream(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {}

  size_t Size() const { return bytes_.size(); }
  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return position_ >= bytes_.size(); }
  // True once any read asked for more than the stream held or a seek went out of range.
  bool Failed() const { return failed_; }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> TakeBytes() {
    position_ = 0;
    return std::move(bytes_);
  }
  std::string_view View() const {
    return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
  }

  // Moves the position; positions outside 0..Size() fail and leave it unchanged.
  bool Seek(int64_t offset, Origin origin = Origin::kBegin);
  void Clear();
  // Sets the size, filling new bytes with zero; the position stays within the new size.
  void Resize(size_t size);

  // Copies up to `count` bytes and returns how many (a short read is not a failure).
  size_t ReadSome(void* out, size_t count);
  // Copies exactly `count` bytes, or nothing and fails.
  bool Read(void* out, size_t count);
  bool Skip(size_t count);

  // Little-endian fields. On failure the value is 0.
  bool ReadU8(uint8_t& value);
  bool ReadU16(uint16_t& value);
  bool ReadU32(uint32_t& value);
  bool ReadI8(int8_t& value);
  bool ReadI16(int16_t& value);
  bool ReadI32(int32_t& value);
  bool ReadU64(uint64_t& value);
  bool ReadI64(int64_t& value);
  bool ReadF32(float& value);
  bool ReadF64(double& value);
  // Exactly `count` bytes as a string.
  bool ReadBytes(std::string& value, size_t count);
  // A persistent string: a 16-bit length, then the bytes.
  bool ReadString16(std::string& value);
  // A short string in a field of `fieldSize` bytes: a length byte, then the bytes, padded.
  bool ReadShortString(std::string& value, size_t fieldSize);

  // Writes at the position, overwriting and growing as needed.
  void Write(const void* data, size_t count);
  void Write(std::span<const uint8_t> data) { Write(data.data(), data.size()); }
  void WriteU8(uint8_t value);
  void WriteU16(uint16_t value);
  void WriteU32(uint32_t value);
  void WriteI8(int8_t value) { WriteU8(static_cast<uint8_t>(value)); }
  void WriteI16(int16_t value) { WriteU16(static_cast<uint16_t>(value)); }
  void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
  void WriteU64(uint64_t value);
  void WriteI64(int64_t value) { WriteU64(static_cast<uint64_t>(value)); }
  void WriteF32(float value);
  void WriteF64(double value);
  void WriteBytes(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
  // At most 65535 bytes are written; longer texts are cut without splitting a pair.
  void WriteString16(std::string_view value);
  // The length byte and at most fieldSize - 1 bytes, zero-padded to the field.
  void WriteShortString(std::string_view value, size_t fieldSize);

 private:
  template <typename T>
  bool ReadLittleEndian(T& value);
  template <typename T>
  void WriteLittleEndian(T value);

  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
  bool failed_ = false;
};

}  // namespace nax
