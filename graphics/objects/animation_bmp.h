// TAnimationBmp: the layered animation every display object shows. It holds the tables of
// a ".b" file (or of a single picture or a solid rectangle), plays the current motion's
// layer clocks with their key actions, and emits the frame's cells into a cell list.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/core/argb_image.h"
#include "graphics/core/image_cache.h"
#include "graphics/objects/animation_tables.h"
#include "graphics/objects/layer_stack.h"
#include "sound/sound_cache.h"

namespace nax {

class AnimationSound;
class MemoryStream;
class SharedRandom;
class TARGB8888CellDraw;

struct TABMPImageData10 : TABMPBaseClass {
  TABMPImageData10(const TABMPBaseClass* table, int index);
  std::string name;
  uint8_t kind = 0;
  TARGB8888* picture = nullptr;  // held in the image cache
  std::unique_ptr<TARGB8888> filtered;
  std::string filter;
  // The filtered copy when there is one, else the loaded picture (or none).
  TARGB8888* Current() const { return filtered ? filtered.get() : picture; }
};

struct TABMPSoundData10 : TABMPBaseClass {
  TABMPSoundData10(const TABMPBaseClass* table, int index);
  std::string name;
  uint8_t kind = 0;
  const WaveSamples* samples = nullptr;  // held in the sound cache
};

// What an animation is given at creation.
struct AnimationServices {
  TARGB8888Manager& images;
  TWaveDataManager& sounds;
  SharedRandom& random;
  AnimationSound* sound = nullptr;  // none: no sounds, lip-sync level 0
  const int32_t& messageAlpha;      // the live player setting, 0..255
};

class TAnimationBmp : public TABMPBaseClass {
 public:
  static constexpr int kRegisters = 256;
  static constexpr int kSliceMs = 50;

  explicit TAnimationBmp(const AnimationServices& services);
  ~TAnimationBmp();
  TAnimationBmp(const TAnimationBmp&) = delete;
  TAnimationBmp& operator=(const TAnimationBmp&) = delete;

  void Reset();
  bool LoadAnimation(MemoryStream& stream, std::string_view name);
  bool LoadSingleImage(MemoryStream& stream, std::string_view name);
  // Takes the tables of a read file and decodes its embedded pictures and sounds.
  void Adopt(AnimationFile file, std::string_view name);
  bool ReplaceImage(int index, MemoryStream* stream, std::string_view name);
  void SetRectAnimation(int left, int top, int right, int bottom, uint32_t colour);
  void BindMessageImage(TARGB8888* image) { messageImage_ = image; }
  void SetMessageImageBound(bool bound) { messageBound_ = bound; }

  void SelectMotion(int index);
  int FindMotion(std::string_view label) const;
  std::string MotionLabel(int index) const;
  int CurrentMotion() const { return currentMotion_; }
  void AdvanceTime(int64_t ms);
  void Draw(TARGB8888CellDraw& cells, int x, int y, int depth, int alpha);
  void AddHitRect(int left, int top, int right, int bottom, int depth);
  bool HitTest(int x, int y) const { return hits_.Contains(x, y); }
  bool IsFinished() const;
  void SeekLayer(int index, int32_t ms);
  void SetLayerWait(int index, int32_t ms);
  void SyncKeys();
  void SetSoundVolume(int volume) { soundVolume_ = volume; }
  void SetLipSyncChannel(int channel) { lipSyncChannel_ = channel; }
  void SetSoundChannel(int channel) { soundChannel_ = channel; }
  void SetImageFilter(int entry, std::string_view filter);
  int CanvasWidth() const { return data_.width; }
  int CanvasHeight() const { return data_.height; }

  const TABMPData10& Data() const { return data_; }
  int ImageCount() const { return int(images_.size()); }
  const TABMPImageData10& Image(int index) const { return *images_[size_t(index)]; }
  int SoundCount() const { return int(sounds_.size()); }
  const TABMPSoundData10& Sound(int index) const { return *sounds_[size_t(index)]; }
  int FormatVersion() const { return version_; }
  std::array<int32_t, kRegisters>& LayerTimes() { return layerTime_; }
  std::array<int32_t, kRegisters>& LayerWaits() { return layerWait_; }
  const THitStack& Hits() const { return hits_; }

 private:
  void ClearEntries();
  void DecodeImage(TABMPImageData10& entry, const std::vector<uint8_t>& bytes);
  void Step(int32_t ms);
  void AdvanceClocks(TABMPMotion10& motion, int32_t ms);
  // False when the key's action ends the step.
  bool RunActions(TABMPMotion10& motion, size_t layer);
  void RunRunningAction(TABMPMotion10& motion, size_t layer, int key, int64_t overshoot);
  bool RunEntryAction(size_t layer, int key, int64_t overshoot);
  void PlaySound(const TABMPKey& key);
  int LipSyncLevel() const;
  void Walk(TARGB8888CellDraw* cells, int x, int y, int depth, int alpha);
  bool PrepareKey(const TABMPLayer10& layer, EvaluatedKey& key, bool hitMode);
  void EmitCell(TARGB8888CellDraw& cells, const TABMPLayer10& layer, EvaluatedKey& key) const;
  TABMPMotion10* Motion();

  AnimationServices services_;
  TABMPBaseClass dataObject_{this, "Data"};
  TABMPBaseClass imageTable_{this, "Image"};
  TABMPBaseClass soundTable_{this, "Sound"};
  TABMPData10 data_;
  std::vector<std::unique_ptr<TABMPImageData10>> images_;
  std::vector<std::unique_ptr<TABMPSoundData10>> sounds_;
  int currentMotion_ = 0;
  int lastStepMotion_ = 0;
  std::array<int32_t, kRegisters> lastKey_{};
  std::array<int32_t, kRegisters> layerTime_{};
  std::array<int32_t, kRegisters> layerWait_{};
  int soundVolume_ = 255;
  int lipSyncChannel_ = 0;
  int soundChannel_ = 0;
  TARGB8888* messageImage_ = nullptr;
  bool messageBound_ = false;
  int version_ = 11;
  TKeyStack stack_;
  THitStack hits_;
};

}  // namespace nax
