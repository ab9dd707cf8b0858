/*
 * Reads and writes the layered-animation container with one Serializer walk, so each Sync function
 * both reads and writes, depending on the serializer's direction. ReadAnimationFile first runs
 * SyncAbmp, which takes an "abmp11" or "abmp10" tag, then the packed data chunk (motions, layers,
 * keys) and the image and sound entry tables. If that fails, it rewinds the stream and tries the
 * fixed-layout "ABMP7" reader, and rewinds again if that also fails. Writing runs SyncAbmp on a
 * copy, so output always carries the "abmp11" and "ablayer12" tags. After a successful read, old
 * key kinds, layer types and colours are converted to the current model.
 */
#include "graphics/objects/animation_file.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "data/packed_stream.h"
#include "data/serializer.h"

namespace nax {
namespace {

// Every chunk tag is a fixed 16-byte field: the word followed by zero padding.
constexpr size_t kTagSize = 16;
// Indices into the word list SyncAbmp passes to SyncTagOf, so their order must match that list.
constexpr int kAbmp11 = 0;
constexpr int kAbmp10 = 1;

// A 16-byte tag holding one of `words`: the one at `written` is written; a read gives the
// index of the word found, or fails the sync.
int SyncTagOf(Serializer& s, std::initializer_list<std::string_view> words, int written) {
  // Zero-initialised, so a written word is padded with zeros up to 16 bytes.
  std::array<uint8_t, kTagSize> tag{};
  if (s.IsWriting()) {
    std::string_view word = words.begin()[written];
    std::memcpy(tag.data(), word.data(), word.size());
  }
  s.Bytes(tag);
  if (s.IsWriting()) return written;
  // strnlen stops at the first zero or at 16 bytes, so a tag that fills the whole field still
  // compares as a complete word.
  std::string_view found(reinterpret_cast<const char*>(tag.data()),
                         strnlen(reinterpret_cast<const char*>(tag.data()), kTagSize));
  int index = 0;
  for (std::string_view word : words) {
    if (word == found) return index;
    ++index;
  }
  // No listed word matched, so the whole walk fails rather than guessing a generation.
  s.Fail();
  return -1;
}

// A single-word tag: a read fails unless exactly this word is found.
void SyncTag(Serializer& s, std::string_view word) { SyncTagOf(s, {word}, 0); }

// An 8-bit count of a table; a write fails when the table is longer.
template <typename T>
void SyncCount(Serializer& s, std::vector<T>& items) {
  // On write the size is cut to 8 bits, but the Check below has already failed the serializer for
  // more than 255 items.
  uint8_t count = uint8_t(items.size());
  s.Check(s.IsReading() || items.size() <= 255);
  s.U8(count);
  // After a failed read the table is emptied, so loops over it that follow do nothing.
  if (s.IsReading()) items.resize(s.Ok() ? count : 0);
}

// A 32-bit length and that many bytes; a read fails on a length beyond the data.
void SyncBlock(Serializer& s, std::vector<uint8_t>& bytes) {
  uint32_t length = uint32_t(bytes.size());
  s.U32(length);
  if (s.IsReading()) {
    // The length is checked against the bytes left before resizing, so a corrupt length cannot
    // allocate more than the data holds.
    if (!s.Check(length <= s.Stream().Remaining())) return;
    bytes.resize(length);
  }
  s.Bytes(bytes);
}

// A 32-bit length and a packed stream whose unpacked bytes `body` walks.
template <typename Body>
void SyncPacked(Serializer& s, Body body) {
  // On write, body fills a separate memory stream that is then packed. On read, the block is
  // unpacked into a fresh stream that body reads from. Each direction calls body once, with its
  // own inner serializer.
  std::vector<uint8_t> packed;
  if (s.IsWriting()) {
    MemoryStream inner;
    Serializer writer = Serializer::Writing(inner);
    body(writer);
    auto bytes = PackStream(inner.Bytes());
    // A failure of the inner writer or of packing fails the outer serializer, and nothing is
    // written.
    if (!s.Check(writer.Ok() && bytes.has_value())) return;
    packed = std::move(*bytes);
  }
  SyncBlock(s, packed);
  if (s.IsWriting() || !s.Ok()) return;
  auto unpacked = UnpackStream(packed);
  if (!s.Check(unpacked.has_value())) return;
  MemoryStream inner(std::move(*unpacked));
  Serializer reader = Serializer::Reading(inner);
  body(reader);
  // A failure inside the unpacked data becomes a failure of the outer read.
  s.Check(reader.Ok());
}

// Keys of the two older layer chunks number the afterimage marker 4 and the hit area 5.
void ConvertOldKinds(std::vector<TABMPKey>& keys) {
  for (TABMPKey& key : keys) {
    // Kinds 4 and 5 move up to 5 and 6 (kAfterimage, kHit), which leaves 4 free for kRotate.
    if (key.kind == 4 || key.kind == 5) ++key.kind;
  }
}

void SyncLayer(Serializer& s, TABMPLayer10& layer) {
  // Writes always pick index 2, "ablayer12". On read, the result 0, 1 or 2 tells which of the
  // three layouts follows.
  int tag = SyncTagOf(s, {"ablayer10", "ablayer11", "ablayer12"}, 2);
  s.String16(layer.name);
  uint8_t count = uint8_t(layer.keys.size());
  s.U8(count);
  // The type byte exists only from "ablayer11" on.
  if (tag >= 1) s.U8(layer.type);
  if (s.IsReading()) {
    if (tag == 0) layer.type = 0;
    // formatTag records 10, 11 or 12, the layer layout that was read.
    layer.formatTag = uint8_t(10 + tag);
    // Keys are capped at 32. For example, a count of 40 gives 32 stored keys, and the other 8 are
    // read into `dropped`.
    layer.keys.assign(std::min<size_t>(count, TABMPLayer10::kMaxKeys), TABMPKey{});
  }
  // Keys beyond the layer's 32 are read to stay aligned with the stream, then dropped.
  TABMPKey dropped;
  for (size_t i = 0; i < count; ++i) SyncKey(s, i < layer.keys.size() ? layer.keys[i] : dropped);
  // Only the two older layer layouts use the old kind numbers.
  if (s.IsReading() && tag < 2) ConvertOldKinds(layer.keys);
}

void SyncMotion(Serializer& s, TABMPMotion10& motion) {
  SyncTag(s, "abmotion10");
  s.String16(motion.label);
  SyncCount(s, motion.layers);
  for (TABMPLayer10& layer : motion.layers) SyncLayer(s, layer);
}

void SyncData(Serializer& s, TABMPData10& data) {
  SyncTag(s, "abdata10");
  // The name, size and motion tables sit inside the packed block, not directly in the file.
  SyncPacked(s, [&data](Serializer& inner) {
    inner.String16(data.name);
    inner.I32(data.width);
    inner.I32(data.height);
    SyncCount(inner, data.motions);
    for (TABMPMotion10& motion : data.motions) SyncMotion(inner, motion);
  });
}

// An image or sound table: a table tag, an 8-bit count, then for each entry a tag, a name, a kind
// byte and a length-prefixed block of bytes.
void SyncEntries(Serializer& s, std::vector<EmbeddedFile>& entries, std::string_view tableTag,
                 std::string_view entryTag) {
  SyncTag(s, tableTag);
  SyncCount(s, entries);
  for (EmbeddedFile& entry : entries) {
    SyncTag(s, entryTag);
    s.String16(entry.name);
    s.U8(entry.kind);
    SyncBlock(s, entry.bytes);
  }
}

void SyncAbmp(Serializer& s, AnimationFile& file) {
  // On write kAbmp11 is passed, so the "abmp11" tag is always written.
  int generation = SyncTagOf(s, {"abmp11", "abmp10"}, kAbmp11);
  SyncData(s, file.data);
  SyncEntries(s, file.images, "abimage10", "abimgdat10");
  SyncEntries(s, file.sounds, "absound10", "absnddat10");
  // The conversions run only after a complete, successful read.
  if (s.IsWriting() || !s.Ok()) return;
  file.version = generation == kAbmp11 ? 11 : 10;
  if (generation == kAbmp10) {
    for (TABMPMotion10& motion : file.data.motions) {
      // An "abmp10" file has no parent marking, so the first layer of each motion is made the
      // parent.
      if (!motion.layers.empty()) motion.layers[0].type = uint8_t(LayerType::kParent);
    }
  }
}

// --- "ABMP7" ---

constexpr size_t kOldNameField = 32;
// One ABMP7 layer record: a 32-byte name plus 32 keys of 32 bytes each, 1056 bytes in all, passed
// to Count with the layer count.
constexpr size_t kOldLayerBytes = kOldNameField + TABMPLayer10::kMaxKeys * 32;

// An ABMP7 key: the fields that map straight onto TABMPKey, plus a packed ARGB colour and a
// combined type byte that are split apart later.
struct OldKey {
  TABMPKey key;
  uint32_t colour = 0;
  uint8_t type = 0;
};

// Reads exactly 32 bytes: time 4, source 8, five edges 10, colour 4, type 1 and five single bytes.
void ReadOldKey(Serializer& s, OldKey& old) {
  TABMPKey& key = old.key;
  s.I32(key.time);
  for (int16_t& edge : key.source) s.I16(edge);
  s.I16(key.x);
  s.I16(key.y);
  s.I16(key.right);
  s.I16(key.bottom);
  s.I16(key.depth);
  s.U32(old.colour);
  s.U8(old.type);
  s.U8(key.sourceEasing);
  s.U8(key.geometryEasing);
  s.U8(key.colourInterpolation);
  s.U8(key.action);
  s.U8(key.parameters[0]);
}

// Kind and blend selector of an old key type.
std::pair<uint8_t, uint8_t> OldTypeKind(uint8_t type) {
  // Splits the combined type into a kind and a blend selector. For example, type 3 gives kind 2
  // with blend 2, type 16 gives kind 1 with blend 2, and type 11 gives kind 3 with blend 2.
  // Unknown types become kind 2 with blend 0.
  switch (type) {
    case 0:
    case 20:
      return {0, 0};
    case 2:
    case 3:
    case 4:
      return {2, uint8_t(type - 1)};
    case 8:
    case 14:
      return {1, 0};
    case 15:
    case 16:
    case 17:
      return {1, uint8_t(type - 14)};
    case 9:
    case 13:
      return {3, 0};
    case 10:
    case 11:
    case 12:
      return {3, uint8_t(type - 9)};
    case 18:
      return {5, 0};
    case 19:
      return {6, 0};
    default:
      return {2, 0};
  }
}

// Types whose colour multiplies: 6, 8 and 14 to 17.
bool TintsByMultiply(uint8_t type) { return type == 6 || type == 8 || (type >= 14 && type <= 17); }

// The colour's meaning follows the type, or, while the previous key fades its colour into
// this one, the previous key's type (unless that type already tints).
void ConvertOldColour(const OldKey& previous, OldKey& old) {
  uint8_t type = old.type;
  if (previous.key.colourInterpolation == 1 && previous.type != 5 &&
      !TintsByMultiply(previous.type)) {
    type = previous.type;
  }
  // For example, colour 0x80FF0000 with type 5 gives alpha 0x80, add 0xFF0000 and mul 0xFFFFFF.
  // With type 8 it gives add 0 and mul 0xFF0000.
  old.key.alpha = uint8_t(old.colour >> 24);
  uint32_t rgb = old.colour & 0xFFFFFF;
  old.key.add = type == 5 ? rgb : 0;
  old.key.mul = TintsByMultiply(type) ? rgb : 0xFFFFFF;
}

void ReadOldLayer(Serializer& s, TABMPLayer10& layer) {
  s.ShortString(layer.name, kOldNameField);
  std::array<OldKey, TABMPLayer10::kMaxKeys> old{};
  for (OldKey& key : old) ReadOldKey(s, key);
  layer.formatTag = 7;
  for (size_t i = 0; i < old.size(); ++i) {
    auto [kind, selector] = OldTypeKind(old[i].type);
    old[i].key.kind = kind;
    old[i].key.blend = selector;
    // The first key is paired with itself as the previous key.
    ConvertOldColour(old[i == 0 ? 0 : i - 1], old[i]);
    // The layer's constructor already holds 32 keys, so every index up to 31 exists.
    layer.keys[i] = old[i].key;
  }
}

void ReadOldMotions(Serializer& s, TABMPData10& data, size_t motionCount) {
  data.motions.assign(motionCount, TABMPMotion10{});
  for (TABMPMotion10& motion : data.motions) {
    s.ShortString(motion.label, kOldNameField);
    int32_t layers = 0;
    // The motion's layer count, read with the size of one layer record.
    s.Count(layers, kOldLayerBytes);
    if (!s.Check(layers <= 255)) return;
    motion.layers.assign(size_t(layers), TABMPLayer10{});
    for (TABMPLayer10& layer : motion.layers) ReadOldLayer(s, layer);
    // Like "abmp10", the first layer of each ABMP7 motion becomes the parent.
    if (!motion.layers.empty()) motion.layers[0].type = uint8_t(LayerType::kParent);
  }
}

std::optional<AnimationFile> ReadAbmp7(MemoryStream& stream) {
  Serializer s = Serializer::Reading(stream);
  std::array<uint8_t, 8> magic{};
  s.Bytes(magic);
  // The file must start with the 8-byte "ABMP7" magic, zero-padded.
  if (!s.Ok() || std::memcmp(magic.data(), "ABMP7\0\0\0", magic.size()) != 0) return std::nullopt;
  uint8_t motions = 0, unused = 0, imageKind = 0, sounds = 0;
  s.U8(motions);
  s.U8(unused);
  s.U8(imageKind);
  s.U8(sounds);
  AnimationFile file;
  file.version = 7;
  // Motion and layer records sit in a packed block. The motion count comes from the header byte.
  SyncPacked(s, [&](Serializer& inner) { ReadOldMotions(inner, file.data, motions); });
  EmbeddedFile image{"NoName", imageKind, {}};
  SyncBlock(s, image.bytes);
  // An empty block adds no image. An image whose kind byte is above 3 keeps its entry but loses
  // its bytes.
  if (!image.bytes.empty()) {
    if (imageKind > 3) image.bytes.clear();
    file.images.push_back(std::move(image));
  }
  file.sounds.resize(sounds);
  // Sounds follow as a 32-byte name and a block each, all given kind 1.
  for (EmbeddedFile& sound : file.sounds) {
    s.ShortString(sound.name, kOldNameField);
    sound.kind = 1;
    SyncBlock(s, sound.bytes);
  }
  if (!s.Ok()) return std::nullopt;
  return file;
}

}  // namespace

std::optional<AnimationFile> ReadAnimationFile(MemoryStream& stream) {
  size_t start = stream.Position();
  AnimationFile file;
  Serializer s = Serializer::Reading(stream);
  SyncAbmp(s, file);
  if (s.Ok()) return file;
  // The failed attempt may have moved the stream, so the old reader starts again at the same
  // place.
  stream.Seek(int64_t(start));
  auto old = ReadAbmp7(stream);
  if (!old) stream.Seek(int64_t(start));
  return old;
}

std::optional<std::vector<uint8_t>> WriteAnimationFile(const AnimationFile& file) {
  // SyncAbmp takes a non-const reference, so it walks a copy.
  AnimationFile copy = file;
  MemoryStream stream;
  Serializer s = Serializer::Writing(stream);
  SyncAbmp(s, copy);
  if (!s.Ok()) return std::nullopt;
  return stream.TakeBytes();
}

const char* ImageExtension(uint8_t kind) {
  switch (kind) {
    case 0:
      return ".bmp";
    case 1:
      return ".jpg";
    case 2:
    case 3:
      return ".png";
    case 4:
      return ".m";
    case 5:
      return ".argb";
    default:
      return "";
  }
}

const char* SoundExtension(uint8_t kind) {
  switch (kind) {
    case 0:
      return ".wav";
    case 1:
      return ".ogg";
    default:
      return "";
  }
}

}  // namespace nax
