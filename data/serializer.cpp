#include "data/serializer.h"

#include <vector>

namespace nax {

void Serializer::SyncU8(uint8_t& value) {
  if (IsReading()) {
    stream_.ReadU8(value);
  } else {
    stream_.WriteU8(value);
  }
}

void Serializer::SyncI32(int32_t& value) {
  if (IsReading()) {
    stream_.ReadI32(value);
  } else {
    stream_.WriteI32(value);
  }
}

void Serializer::SyncF32(float& value) {
  if (IsReading()) {
    stream_.ReadF32(value);
  } else {
    stream_.WriteF32(value);
  }
}

void Serializer::SyncShortString(std::string& value, size_t fieldSize) {
  if (IsReading()) {
    stream_.ReadShortString(value, fieldSize);
  } else {
    stream_.WriteShortString(value, fieldSize);
  }
}

void Serializer::SyncZeros(size_t count) {
  if (IsReading()) {
    stream_.Skip(count);
  } else {
    stream_.Write(std::vector<uint8_t>(count, 0));
  }
}

}  // namespace nax
