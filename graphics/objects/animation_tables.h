// The tables of a layered animation: the data with its motions, layers and 57-byte keys,
// the image and sound entries, and the file model every container generation reads into
// and the one writer writes from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nax {

class Serializer;

// A part of an animation. FullName (parent's FullName, "_", name) keys embedded images and
// sounds in the caches, so animations loaded under one name share decoded data.
class TABMPBaseClass {
 public:
  TABMPBaseClass(const TABMPBaseClass* parent, std::string name)
      : parent_(parent), name_(std::move(name)) {}
  std::string FullName() const;
  const std::string& ObjectName() const { return name_; }
  void SetObjectName(std::string name) { name_ = std::move(name); }

 private:
  const TABMPBaseClass* parent_;
  std::string name_;
};

enum class KeyKind : uint8_t {
  kNothing = 0,
  kFill = 1,
  kImage = 2,
  kStretch = 3,
  kRotate = 4,
  kAfterimage = 5,
  kHit = 6,
};

// One key frame, in the order of its 57-byte record.
struct TABMPKey {
  int32_t time = 0;
  uint8_t kind = 0;
  uint8_t blend = 0;
  uint8_t image = 0;
  uint8_t image2 = 0;
  std::array<int16_t, 4> source{};  // left, top, right, bottom
  uint32_t valueA = 0;
  uint32_t valueB = 0;
  int16_t x = 0;
  int16_t y = 0;
  int16_t right = 0;   // rotated keys: horizontal zoom in percent
  int16_t bottom = 0;  // rotated keys: vertical zoom in percent
  int16_t depth = 0;
  int16_t angle = 0;  // degrees
  uint32_t add = 0;
  uint32_t mul = 0x00FFFFFF;
  uint8_t alpha = 255;
  uint8_t sourceEasing = 0;
  uint8_t geometryEasing = 0;
  uint8_t colourInterpolation = 0;
  uint8_t action = 0;
  std::array<uint8_t, 4> parameters{};
  bool operator==(const TABMPKey&) const = default;
};

inline constexpr size_t kKeyRecordSize = 57;
void SyncKey(Serializer& s, TABMPKey& key);

enum class LayerType : uint8_t { kOrdinary = 0, kParent = 1, kClosing = 2 };

struct TABMPLayer10 {
  static constexpr size_t kMaxKeys = 32;
  // 32 default keys, one a second.
  TABMPLayer10();
  std::string name = "NoName";
  uint8_t type = 0;
  uint8_t formatTag = 12;
  std::vector<TABMPKey> keys;  // at most kMaxKeys
  bool operator==(const TABMPLayer10&) const = default;
};

struct TABMPMotion10 {
  // Two default layers.
  TABMPMotion10();
  std::string label = "NoName";
  std::vector<TABMPLayer10> layers;
  bool operator==(const TABMPMotion10&) const = default;
};

struct TABMPData10 {
  // One default motion.
  TABMPData10();
  std::string name = "NoName";
  int32_t width = 0;
  int32_t height = 0;
  std::vector<TABMPMotion10> motions;
  bool operator==(const TABMPData10&) const = default;
};

// An image or sound as the file holds it: name, kind byte and encoded bytes.
struct EmbeddedFile {
  std::string name;
  uint8_t kind = 0;
  std::vector<uint8_t> bytes;
  bool operator==(const EmbeddedFile&) const = default;
};

// A whole ".b" file: what the readers give and the writer takes.
struct AnimationFile {
  int32_t version = 11;
  TABMPData10 data;
  std::vector<EmbeddedFile> images;
  std::vector<EmbeddedFile> sounds;
  bool operator==(const AnimationFile&) const = default;
};

}  // namespace nax
