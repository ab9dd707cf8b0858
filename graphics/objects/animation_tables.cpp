/*
 * Builds the animation tables' defaults and the key record layout. SyncKey reads or writes one key
 * in field order, with two pairs of zero bytes, 57 bytes in all. The constructors give one motion
 * of two layers, each with 32 keys one second apart. FullName joins ancestor names recursively.
 */
#include "graphics/objects/animation_tables.h"

#include "data/serializer.h"

namespace nax {

std::string TABMPBaseClass::FullName() const {
  return parent_ == nullptr ? name_ : parent_->FullName() + "_" + name_;
}

void SyncKey(Serializer& s, TABMPKey& key) {
  s.I32(key.time);
  s.U8(key.kind);
  s.U8(key.blend);
  s.U8(key.image);
  s.U8(key.image2);
  for (int16_t& edge : key.source) s.I16(edge);
  s.U32(key.valueA);
  s.U32(key.valueB);
  s.I16(key.x);
  s.I16(key.y);
  s.I16(key.right);
  s.I16(key.bottom);
  s.I16(key.depth);
  s.I16(key.angle);
  s.U32(key.add);
  s.U32(key.mul);
  s.U8(key.alpha);
  s.U8(key.sourceEasing);
  s.Zeros(2);
  s.U8(key.geometryEasing);
  s.Zeros(2);
  s.U8(key.colourInterpolation);
  s.U8(key.action);
  for (uint8_t& parameter : key.parameters) s.U8(parameter);
}

TABMPLayer10::TABMPLayer10() : keys(kMaxKeys) {
  // For example, key 5 starts at 5000 ms.
  for (size_t i = 0; i < keys.size(); ++i) keys[i].time = int32_t(i * 1000);
}

TABMPMotion10::TABMPMotion10() : layers(2) {}

TABMPData10::TABMPData10() : motions(1) {}

}  // namespace nax
