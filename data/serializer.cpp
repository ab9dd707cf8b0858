/*
 * The out-of-line fields of the serializer. Each one tests the failed flag before touching the
 * stream, so after the first failure reads leave their field zero or empty and writes add nothing.
 */
#include "data/serializer.h"

#include <algorithm>
#include <vector>

namespace nax {

void Serializer::Bool(bool& value) {
  uint8_t byte = value ? 1 : 0;
  U8(byte);
  value = byte != 0;
}

void Serializer::Bytes(std::span<uint8_t> bytes) {
  if (!failed_ && reading_) {
    Check(stream_.Read(bytes.data(), bytes.size()));
  } else if (!failed_) {
    stream_.Write(bytes);
  }
  // This also runs right after the read that failed, so a block that was cut short is never left
  // half filled.
  if (failed_ && reading_) std::fill(bytes.begin(), bytes.end(), uint8_t{0});
}

void Serializer::String16(std::string& value) {
  if (failed_) {
    if (reading_) value.clear();
  } else if (reading_) {
    Check(stream_.ReadString16(value));
  } else {
    stream_.WriteString16(value);
  }
}

void Serializer::ShortString(std::string& value, size_t fieldSize) {
  if (failed_) {
    if (reading_) value.clear();
  } else if (reading_) {
    Check(stream_.ReadShortString(value, fieldSize));
  } else {
    stream_.WriteShortString(value, fieldSize);
  }
}

void Serializer::Zeros(size_t count) {
  if (failed_) return;
  if (reading_) {
    Check(stream_.Skip(count));
  } else {
    stream_.Write(std::vector<uint8_t>(count, 0));
  }
}

void Serializer::Version(uint32_t& version, uint32_t current) {
  if (IsWriting()) version = current;
  U32(version);
  Check(version <= current);
}

void Serializer::Count(int32_t& count, size_t minimumItemBytes) {
  I32(count);
  if (reading_) {
    // Dividing the remaining bytes avoids overflowing count times size: with 10 bytes left and 2
    // per item, at most 5 pass.
    Check(count >= 0 && size_t(count) <= stream_.Remaining() / minimumItemBytes);
  }
}

}  // namespace nax
