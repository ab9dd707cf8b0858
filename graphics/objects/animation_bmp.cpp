/*
 * Loads, resets and plays the tables of a TAnimationBmp. Every load starts with Reset, which
 * restores the default tables and layer clocks and releases the cached pictures and sounds. Then
 * either Adopt fills image and sound entries from a read ".b" file, or LoadSingleImage builds one
 * entry and a motion that shows it. Pictures and sounds come from the shared caches through
 * Acquire and go back through Release in ClearEntries. Motion selection, seeking and waits act on
 * per-layer clock arrays of kRegisters entries, which the drawing walk reads.
 */
#include "graphics/objects/animation_bmp.h"

#include <algorithm>
#include <cstdio>

#include "data/memory_stream.h"
#include "graphics/objects/animation_file.h"
#include "graphics/objects/image_filter.h"
#include "text/sjis.h"

namespace nax {
namespace {

// Smallest distance in ms that ShiftKeys keeps between neighbouring keys.
constexpr int32_t kMinKeyGap = 50;
constexpr int32_t kStillPictureMs = 1000;

// Builds names such as "ImgDat0" or "SndDat3"; a six-letter prefix plus any int fits the 24-byte
// buffer.
std::string EntryName(const char* prefix, int index) {
  char name[24];
  std::snprintf(name, sizeof name, "%s%d", prefix, index);
  return name;
}

// Returns the index where the extension starts, or the name's length when there is none; a dot
// inside a directory part does not count, so "dir.x/file" gives 10 and an empty extension.
size_t ExtensionStart(std::string_view name) {
  size_t dot = name.rfind('.');
  size_t separator = name.find_last_of("\\/");
  if (dot == std::string_view::npos) return name.size();
  if (separator != std::string_view::npos && dot < separator) return name.size();
  return dot;
}

std::string LoweredExtension(std::string_view name) {
  return text::ToLower(name.substr(ExtensionStart(name)));
}

// Moves key i and every key after it by delta ms, keeping keys at least 50 ms apart and
// key 0 at or after 0.
void ShiftKeys(std::vector<TABMPKey>& keys, size_t i, int64_t delta) {
  if (i >= keys.size()) return;
  int64_t floor = i == 0 ? 0 : int64_t(keys[i - 1].time) + kMinKeyGap;
  // Raises delta so key i lands no earlier than its floor: with key i-1 at 100 and key i at 200, a
  // delta of -300 becomes -50 and key i ends at 150.
  delta = std::max(delta, floor - keys[i].time);
  for (size_t j = i; j < keys.size(); ++j) keys[j].time = ClampTime(keys[j].time + delta);
  // A forward pass restores the 50 ms gap for any key that clamping left too close to its
  // predecessor, and each fix carries on to later keys.
  for (size_t j = 1; j < keys.size(); ++j) {
    keys[j].time =
        ClampTime(std::max<int64_t>(keys[j].time, int64_t(keys[j - 1].time) + kMinKeyGap));
  }
}

}  // namespace

TABMPImageData10::TABMPImageData10(const TABMPBaseClass* table, int index)
    : TABMPBaseClass(table, EntryName("ImgDat", index)) {}

TABMPSoundData10::TABMPSoundData10(const TABMPBaseClass* table, int index)
    : TABMPBaseClass(table, EntryName("SndDat", index)) {}

TAnimationBmp::TAnimationBmp(const AnimationServices& services)
    : TABMPBaseClass(nullptr, "none"), services_(services) {
  Reset();
}

TAnimationBmp::~TAnimationBmp() { ClearEntries(); }

// Each entry's picture and samples go back to their caches before the entries are dropped, so the
// caches' counts match the live entries.
void TAnimationBmp::ClearEntries() {
  for (auto& entry : images_) services_.images.Release(entry->picture);
  for (auto& entry : sounds_) services_.sounds.Release(entry->samples);
  images_.clear();
  sounds_.clear();
}

void TAnimationBmp::Reset() {
  SetObjectName("none");
  version_ = 11;
  soundVolume_ = 255;
  data_ = TABMPData10{};
  lastStepMotion_ = 0;
  lastKey_.fill(-1);
  layerTime_.fill(0);
  layerWait_.fill(0);
  // SelectMotion acts only if the default tables hold a motion; then it sets lastStepMotion_ to -1
  // and starts the layer clocks from those tables.
  SelectMotion(0);
  ClearEntries();
}

bool TAnimationBmp::LoadAnimation(MemoryStream& stream, std::string_view name) {
  std::string extension = LoweredExtension(name);
  // A ".b" file that fails to parse is reset and then falls through; it matches none of the
  // single-picture extensions, so the result is false.
  if (extension == ".b") {
    if (auto file = ReadAnimationFile(stream)) {
      Adopt(std::move(*file), name);
      return true;
    }
    Reset();
  }
  // Matching uses the lower-cased extension, so "PIC.PNG" loads as a single picture.
  for (const char* single : {".bmp", ".jpg", ".png", ".m", ".argb"}) {
    if (extension == single) return LoadSingleImage(stream, name);
  }
  return false;
}

void TAnimationBmp::Adopt(AnimationFile file, std::string_view name) {
  Reset();
  SetObjectName(std::string(name.substr(0, ExtensionStart(name))));
  data_ = std::move(file.data);
  version_ = file.version;
  for (size_t i = 0; i < file.images.size(); ++i) {
    auto& entry = *images_.emplace_back(std::make_unique<TABMPImageData10>(&imageTable_, int(i)));
    entry.name = file.images[i].name;
    entry.kind = file.images[i].kind;
    DecodeImage(entry, file.images[i].bytes);
  }
  for (size_t i = 0; i < file.sounds.size(); ++i) {
    auto& entry = *sounds_.emplace_back(std::make_unique<TABMPSoundData10>(&soundTable_, int(i)));
    entry.name = file.sounds[i].name;
    entry.kind = file.sounds[i].kind;
    std::string extension = SoundExtension(entry.kind);
    // A sound with no bytes, or of a kind with no known extension, keeps null samples, yet its
    // entry still exists, so entry indices match the file's sound indices.
    if (file.sounds[i].bytes.empty() || extension.empty()) continue;
    MemoryStream stream(std::move(file.sounds[i].bytes));
    // The cache key is the entry's full name followed by the extension of its kind.
    entry.samples = services_.sounds.Acquire(stream, stream.Size(), entry.FullName() + extension);
  }
}

void TAnimationBmp::DecodeImage(TABMPImageData10& entry, const std::vector<uint8_t>& bytes) {
  std::string extension = ImageExtension(entry.kind);
  // Motion movies have no decoder yet; such entries stay empty like undecodable data.
  if (bytes.empty() || extension.empty() || extension == ".m") return;
  MemoryStream stream(bytes);
  entry.picture = services_.images.Acquire(stream, bytes.size(), entry.FullName() + extension);
}

bool TAnimationBmp::LoadSingleImage(MemoryStream& stream, std::string_view name) {
  Reset();
  SetObjectName(std::string(name.substr(0, ExtensionStart(name))));
  auto& entry = *images_.emplace_back(std::make_unique<TABMPImageData10>(&imageTable_, 0));
  std::string extension = LoweredExtension(name);
  if (extension != ".m") {
    entry.picture =
        services_.images.Acquire(stream, stream.Remaining(), entry.FullName() + extension);
  }
  TARGB8888* picture = entry.Current();
  // A picture that failed to load gives false; one that loaded while the default motion has fewer
  // than two layers gives true without building keys.
  if (picture == nullptr || data_.motions[0].layers.size() < 2) return picture != nullptr;
  TABMPMotion10& motion = data_.motions[0];
  motion = TABMPMotion10{};
  std::vector<TABMPKey>& keys = motion.layers[0].keys;
  keys[0] = TABMPKey{};
  keys[0].kind = uint8_t(KeyKind::kImage);
  const uint32_t length = 0;  // a movie's length once movies decode
  // With length 0 the motion ends at kStillPictureMs, so key 1 moves to 1000 ms and any later keys
  // shift with it.
  const int32_t end = length > kMinKeyGap ? int32_t(length) : kStillPictureMs;
  ShiftKeys(keys, 1, int64_t(end) - keys[1].time);
  keys[1].valueA = length;
  keys[1].kind = keys[0].kind;
  keys[1].blend = keys[0].blend;
  keys[2].valueA = length;
  keys[2].action = 1;
  keys[2].parameters[0] = 1;
  data_.width = picture->Width();
  data_.height = picture->Height();
  return true;
}

bool TAnimationBmp::ReplaceImage(int index, MemoryStream* stream, std::string_view name) {
  if (stream == nullptr || index < 0 || index >= ImageCount()) return false;
  TABMPImageData10& entry = *images_[size_t(index)];
  // The old picture and its filtered copy are dropped before the new picture is acquired.
  services_.images.Release(entry.picture);
  entry.picture = nullptr;
  entry.filtered.reset();
  // Keyed by the replacement's own name: the entry's name is shared by every object that
  // shows this file, whatever picture each of them puts in.
  if (LoweredExtension(name) != ".m") {
    entry.picture = services_.images.Acquire(*stream, stream->Remaining(), name);
  }
  // The filter is applied again through SetImageFilter, which builds the filtered copy from the
  // new picture.
  std::string filter = std::move(entry.filter);
  SetImageFilter(index, filter);
  return entry.picture != nullptr;
}

void TAnimationBmp::SetRectAnimation(int left, int top, int right, int bottom, uint32_t colour) {
  // Replaces motion 0 with a fill key on layer 1, covering the rectangle with the colour's RGB and
  // alpha, followed by an action-1 key at 1000 ms.
  if (data_.motions.empty() || data_.motions[0].layers.size() < 2) return;
  TABMPMotion10& motion = data_.motions[0];
  motion = TABMPMotion10{};
  TABMPKey& fill = motion.layers[1].keys[0];
  fill.time = 0;
  fill.x = int16_t(left);
  fill.y = int16_t(top);
  fill.right = int16_t(right);
  fill.bottom = int16_t(bottom);
  fill.mul = colour & 0xFFFFFF;
  fill.alpha = uint8_t(colour >> 24);
  fill.kind = uint8_t(KeyKind::kFill);
  fill.blend = 0;
  TABMPKey& loop = motion.layers[1].keys[1];
  loop.time = 1000;
  loop.action = 1;
  loop.parameters[0] = 0;
}

TABMPMotion10* TAnimationBmp::Motion() {
  if (currentMotion_ < 0 || size_t(currentMotion_) >= data_.motions.size()) return nullptr;
  return &data_.motions[size_t(currentMotion_)];
}

void TAnimationBmp::SelectMotion(int index) {
  // An out-of-range index leaves the current motion and its clocks untouched.
  if (index < 0 || size_t(index) >= data_.motions.size()) return;
  currentMotion_ = index;
  lastStepMotion_ = -1;
  const auto& layers = data_.motions[size_t(index)].layers;
  for (size_t i = 0; i < layers.size() && i < kRegisters; ++i) {
    layerTime_[i] = 0;
    layerWait_[i] = 0;
    for (const TABMPKey& key : layers[i].keys) {
      // Each layer clock starts at 0, or at the time of the layer's last key with action 2 when it
      // has one.
      if (key.action == 2) layerTime_[i] = key.time;
    }
  }
}

int TAnimationBmp::FindMotion(std::string_view label) const {
  for (size_t i = 0; i < data_.motions.size(); ++i) {
    if (text::EqualsIgnoringCase(data_.motions[i].label, label)) return int(i);
  }
  return -1;
}

std::string TAnimationBmp::MotionLabel(int index) const {
  if (index < 0 || size_t(index) >= data_.motions.size()) return {};
  return data_.motions[size_t(index)].label;
}

bool TAnimationBmp::IsFinished() const {
  // Finished when the motion index is invalid or every layer clock has reached its last key's
  // time; layers without keys never hold it back.
  if (currentMotion_ < 0 || size_t(currentMotion_) >= data_.motions.size()) return true;
  const auto& layers = data_.motions[size_t(currentMotion_)].layers;
  for (size_t i = 0; i < layers.size() && i < kRegisters; ++i) {
    if (!layers[i].keys.empty() && layerTime_[i] < layers[i].keys.back().time) return false;
  }
  return true;
}

void TAnimationBmp::SeekLayer(int index, int32_t ms) {
  for (int i = 0; i < kRegisters; ++i) {
    // A negative or out-of-range index applies to every register, otherwise only to that one; a
    // seek also clears the register's wait.
    if (index < 0 || index >= kRegisters || i == index) {
      layerTime_[size_t(i)] = ms;
      layerWait_[size_t(i)] = 0;
    }
  }
}

void TAnimationBmp::SetLayerWait(int index, int32_t ms) {
  for (int i = 0; i < kRegisters; ++i) {
    if (index < 0 || index >= kRegisters || i == index) layerWait_[size_t(i)] = ms;
  }
}

void TAnimationBmp::SyncKeys() {
  lastStepMotion_ = currentMotion_;
  TABMPMotion10* motion = Motion();
  if (motion == nullptr) return;
  for (size_t i = 0; i < motion->layers.size() && i < kRegisters; ++i) {
    // Records the key each layer's clock currently falls on and marks the current motion as the
    // one these keys belong to.
    lastKey_[i] = CurrentKey(motion->layers[i], layerTime_[i]);
  }
}

void TAnimationBmp::SetImageFilter(int index, std::string_view filter) {
  if (index < 0 || index >= ImageCount()) return;
  TABMPImageData10& entry = *images_[size_t(index)];
  // Names compare without case, so changing "Gray" to "gray" keeps the existing copy.
  if (text::EqualsIgnoringCase(entry.filter, filter)) return;
  entry.filter = std::string(filter);
  entry.filtered.reset();
  if (filter.empty() || entry.picture == nullptr) return;
  // The filter works on a private copy, so the picture held in the cache is never changed.
  entry.filtered = std::make_unique<TARGB8888>();
  entry.filtered->Assign(entry.picture);
  ApplyImageFilter(*entry.filtered, filter);
}

}  // namespace nax
