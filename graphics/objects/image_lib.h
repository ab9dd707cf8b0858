// TImageLib: one thing on screen that a script or a system screen positions, moves, fades
// and points the mouse at. It draws through its own layered animation and switches that
// animation to labelled motions ("*OnMouse", "*Enable" …); it never calls the script.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/runtime_random.h"
#include "graphics/objects/animation_bmp.h"

namespace nax {

class DataLookup;
class MemoryStream;
class Serializer;
class TARGB8888CellDraw;

// What a display object is given at creation.
struct ImageServices {
  AnimationServices animation;
  const DataLookup& data;
  RuntimeRandom& random;  // the run-time generator: cache keys of in-memory pictures
};

// The eased position of a move or fade at progress d (1/1024 of the way); kind 6 shakes
// by the shared sequence `random`.
int32_t EaseMove(int32_t from, int32_t to, int kind, int64_t d, SharedRandom& random);

class TImageLib {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kFilters = 16;
  static constexpr int kUserValues = 4;
  static constexpr size_t kBlockBytes = 4776;
  using Hook = std::function<void()>;

  // `deferred` is the flag that holds display changes back while the script fast-forwards;
  // none for objects of the system screens.
  explicit TImageLib(const ImageServices& services, const bool* deferred = nullptr);
  virtual ~TImageLib();
  TImageLib(const TImageLib&) = delete;
  TImageLib& operator=(const TImageLib&) = delete;

  virtual void Reset();
  virtual void Update(uint32_t mask, int64_t elapsed);
  virtual void Draw(TARGB8888CellDraw& cells, uint32_t mask, int dy, int dx);
  virtual void Show();
  virtual void Hide();
  virtual void Enable();
  virtual void Disable();
  virtual void MouseMove(uint32_t mask, int x, int y);
  virtual void PrepareSave();
  virtual void Restore();
  // The block, then whatever a derived class appends; false when the stream is cut short.
  virtual bool SaveState(MemoryStream& stream);
  virtual bool LoadState(MemoryStream& stream);
  // What a script waiting on this object sees: 0 idle, 1 typing, 2 page full (message
  // windows only).
  virtual int MessageState() const { return 0; }

  bool SetImage(std::string_view main, std::string_view part1 = {}, std::string_view part2 = {},
                std::string_view part3 = {}, std::string_view part4 = {},
                bool fromSavedState = false, bool force = false);
  bool SetRect(int left, int top, int right, int bottom, uint32_t colour);
  void MoveTo(int32_t x, int32_t y, int32_t z, int32_t time);
  void FadeTo(int32_t alpha, int32_t time);
  void SetEasing(int easing) { easing_ = uint8_t(easing); }
  void SetMotion(int number, bool force);
  void SetMotionByLabel(std::string_view label, bool force);
  int FindLabel(std::string_view label) const;
  std::string MotionLabel(int number) const { return animation_.MotionLabel(number); }
  void SetHitRect(int left, int top, int right, int bottom);
  void SetViewRect(int left, int top, int right, int bottom);
  void SetAnchor(int horizontal, int vertical);
  void SetInputMask(uint32_t mask) { inputMask_ = mask; }
  void SetDrawMask(uint32_t mask) { drawMask_ = mask; }
  void SetClickOffset(int x, int y);
  void SetPause(bool pause) { pause_ = pause; }
  void SetLipSyncChannel(int channel);
  void SetSoundChannel(int channel);
  void SetSoundVolume(int volume);
  void SetFilter(int index, std::string_view filter);
  bool HitTest(int x, int y) const;
  int LipSyncChannel() const { return lipSyncChannel_; }
  int ImageWidth() const { return animation_.CanvasWidth(); }
  int ImageHeight() const { return animation_.CanvasHeight(); }

  bool Visible() const { return visible_; }
  bool Active() const { return active_; }
  int CurrentMotion() const { return currentMotion_; }
  int X() const { return x_; }
  int Y() const { return y_; }
  int Z() const { return z_; }
  int Alpha() const { return alpha_; }
  const std::string& MainName() const { return names_[0]; }
  const std::string& PartName(int i) const { return names_[size_t(i)]; }
  uint32_t InputMask() const { return inputMask_; }
  uint32_t DrawMask() const { return drawMask_; }
  int ClickOffsetX() const { return clickX_; }
  int ClickOffsetY() const { return clickY_; }
  std::array<int32_t, kUserValues>& UserIntegers() { return userIntegers_; }
  std::array<std::string, kUserValues>& UserStrings() { return userStrings_; }
  TAnimationBmp& Animation() { return animation_; }
  const TAnimationBmp& Animation() const { return animation_; }
  // The settings the script reads back, and the targets of the running move and fade.
  int TargetX() const { return to_[0]; }
  int TargetY() const { return to_[1]; }
  int TargetZ() const { return to_[2]; }
  int TargetAlpha() const { return alphaTo_; }
  int Easing() const { return easing_; }
  int HorizontalAnchor() const { return anchorX_; }
  int VerticalAnchor() const { return anchorY_; }
  int SoundChannel() const { return soundChannel_; }
  bool Paused() const { return pause_; }
  const std::string& Filter(int index) const { return filters_[size_t(index)]; }

  Hook onMouse, offMouse, onMotion;

 protected:
  bool Deferred() const { return deferred_ && *deferred_; }
  bool SwitchTo(std::string_view label, bool restart);
  bool CurrentLabelIs(std::string_view label) const;
  void HoverMouse(uint32_t mask, int x, int y);
  void RememberMouse(int x, int y) { mouseX_ = x, mouseY_ = y; }
  int MouseX() const { return mouseX_; }
  int MouseY() const { return mouseY_; }
  const std::array<int32_t, 4>& HitRect() const { return hit_; }
  bool Accepts(uint32_t mask) const { return active_ && (mask & inputMask_) != 0; }

 private:
  struct MemorySlot {
    std::string name;
    std::vector<uint8_t> data;
  };
  void SyncBlock(Serializer& s);
  void SyncAfterBlock(Serializer& s);
  void SyncSlot(Serializer& s, MemorySlot& slot);
  void ClearNames();
  void ClearSlots();
  void ApplyFilters();
  bool SetRectFromName(std::string_view main);
  std::unique_ptr<MemoryStream> Open(const std::string& name, int slot, bool fromSavedState,
                                     std::string& key);
  void RestoreAnimationState();
  int AnchorX() const;
  int AnchorY() const;

  ImageServices services_;
  const bool* deferred_;
  std::array<MemorySlot, kSlots> slots_;
  std::array<MemorySlot, kSlots> stored_;  // the slots as save data holds them, while syncing
  std::array<std::string, 6> savedNames_;
  bool savedActive_ = false;
  TAnimationBmp animation_;
  bool visible_ = false;
  bool active_ = false;
  int32_t soundVolume_ = 255;
  int32_t currentMotion_ = 0;
  std::array<int32_t, TAnimationBmp::kRegisters> registersA_{}, registersB_{};
  int32_t x_ = 0, y_ = 0, z_ = 0, alpha_ = 255;
  int32_t lipSyncChannel_ = 0, soundChannel_ = 0;
  std::array<std::string, 5> names_;  // main, parts 1..4
  std::array<int32_t, 4> hit_{}, view_{};
  int32_t mouseX_ = -10000, mouseY_ = -10000;
  std::array<int32_t, 3> from_{}, to_{};
  int32_t moveRemaining_ = 0, moveTotal_ = 0;
  int32_t alphaFrom_ = 255, alphaTo_ = 255, alphaRemaining_ = 0, alphaTotal_ = 0;
  uint8_t easing_ = 1;
  std::array<int32_t, kUserValues> userIntegers_{};
  std::array<std::string, kUserValues> userStrings_;
  int32_t anchorX_ = 0, anchorY_ = 0;
  uint32_t inputMask_ = 255, drawMask_ = 255;
  int32_t clickX_ = 0, clickY_ = 0;
  int32_t lastMotion_ = 0;
  bool pause_ = false;
  std::array<uint8_t, kSlots> slotFlags_{};
  std::array<std::string, kFilters> filters_;
};

}  // namespace nax
