// TImageScrollBar: a track and a thumb, each an image display object, and a value from 0
// to a maximum that the thumb shows and the mouse sets by clicking or dragging on the track.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "graphics/objects/image_lib.h"

namespace nax {

class TImageScrollBar {
 public:
  static constexpr size_t kBlockBytes = 706;
  static constexpr uint8_t kChangeFrames = 4;
  static constexpr uint32_t kDragButton = 8;

  explicit TImageScrollBar(const ImageServices& services, const bool* deferred = nullptr);

  void Reset();
  // Orientation 0 horizontal, 1 vertical. False when either picture does not load.
  bool SetImages(std::string_view track, std::string_view thumb, int orientation);
  void SetPosition(int32_t x, int32_t y, int32_t z);
  void SetMax(int32_t maximum);
  void SetValue(int32_t value);
  int32_t Value() const { return value_; }
  int32_t Max() const { return maximum_; }
  void SetInputMask(uint32_t mask);
  void SetDrawMask(uint32_t mask);
  int ChangeCountdown() const { return countdown_; }
  void SetChangeCountdown(int frames) { countdown_ = uint8_t(frames); }

  void Update(uint32_t mask, int64_t elapsed);
  void Draw(TARGB8888CellDraw& cells, uint32_t mask, int dy, int dx);
  void MouseMove(uint32_t mask, uint32_t buttons, int x, int y);
  // True when the click changed the value.
  bool Click(uint32_t mask, int x, int y);
  void Enable();
  void Disable();
  void PrepareSave();
  void Restore();
  bool SaveState(MemoryStream& stream);
  bool LoadState(MemoryStream& stream);

  // What the script reads back: the position set, the two picture names, the masks.
  const std::array<int32_t, 3>& Position() const { return position_; }
  const std::string& TrackName() const { return trackName_; }
  const std::string& ThumbName() const { return thumbName_; }
  uint32_t InputMask() const { return inputMask_; }
  uint32_t DrawMask() const { return drawMask_; }
  const TImageLib& Track() const { return track_; }
  TImageLib& Track() { return track_; }
  TImageLib& Thumb() { return thumb_; }
  std::array<int32_t, TImageLib::kUserValues>& UserIntegers() { return userIntegers_; }
  std::array<std::string, TImageLib::kUserValues>& UserStrings() { return userStrings_; }

  std::function<void()> onChange;

 private:
  void SyncBlock(Serializer& s);
  void PlaceThumb();
  bool ApplyMouse(int x, int y);

  TImageLib track_, thumb_;
  std::array<int32_t, 3> position_{};
  int32_t thumbWidth_ = 0, thumbHeight_ = 0, trackWidth_ = 0, trackHeight_ = 0;
  int32_t start_ = 0, end_ = 1;
  int32_t orientation_ = 0;
  std::string trackName_, thumbName_;
  int32_t value_ = 0, maximum_ = 100;
  uint32_t inputMask_ = 255, drawMask_ = 255;
  uint8_t countdown_ = 0;
  std::array<int32_t, TImageLib::kUserValues> userIntegers_{};
  std::array<std::string, TImageLib::kUserValues> userStrings_;
};

}  // namespace nax
