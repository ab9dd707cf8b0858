// TNaxGraphic: turns a frame's cells into the picture on the monitor, and runs the screen
// transitions over it: freezes, cross-fades, rule wipes, colour fades and animated
// transitions, over the whole screen or only below a depth among the cells.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/core/argb_image.h"
#include "graphics/core/cell_list.h"
#include "graphics/objects/image_lib.h"

namespace nax {

class DataLookup;
class MemoryStream;
class Serializer;

namespace platform {
class Display;
}

enum class TransitionKind : uint8_t {
  kNone = 0,
  kFreeze = 1,
  kFadeOut = 2,   // out of the snapshot into the new screen
  kFadeBack = 3,  // back into the snapshot
  kWipeOut = 4,   // rule wipe out of the snapshot
  kWipeBack = 5,  // rule wipe back into the snapshot
  kColourFade = 8,
  kAnimation = 9,
};

class TNaxGraphic {
 public:
  // The depth of a transition over the whole screen.
  static constexpr int32_t kFullScreen = 0xFFFF;
  // Recomposes the screen buffer: which rows, with the overlays, depth limit (kFullScreen
  // for every depth). The interpreter's frame composition.
  using RedrawHook = std::function<void(RowParity rows, bool withOverlays, int depthLimit)>;
  // Where the animated transitions play, above every display object.
  static constexpr int32_t kTransitionDepth = 65500;

  // `services`: what the transition object is made with; rule pictures come from its data.
  TNaxGraphic(RedrawHook redraw, const ImageServices& services);
  TNaxGraphic(const TNaxGraphic&) = delete;
  TNaxGraphic& operator=(const TNaxGraphic&) = delete;

  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  void SetBackground(uint32_t colour) { background_ = colour | 0xFF000000u; }
  uint32_t Background() const { return background_; }
  void RequestAfterimage(bool on) { afterimage_ = on; }
  bool AfterimageRequested() const { return afterimage_; }
  TARGB8888CellDraw& Cells() { return cells_; }

  void Compose(RowParity rows, int depthLimit);
  void Present(platform::Display& display, bool full, RowParity rows);
  // The picture the display shows; only its ScreenWidth() × ScreenHeight() corner is
  // visible (the screen buffer has spare columns).
  const TARGB8888& PresentedPicture() const;
  void Update(int32_t step);

  void Freeze(int32_t depth);
  void CrossFade(int32_t duration, int32_t depth, std::string_view rule);
  void CrossFadeBack(int32_t duration, int32_t depth, std::string_view rule);
  void ColourFade(int32_t duration, int32_t depth, int mode, uint32_t colour);
  void EndTransition();
  void ResetAll();
  // While held, nothing is laid over the frame: a running transition ends and none starts.
  void HoldTransitions(bool held);

  // The transition animation's channels: the effect channel it plays its sounds on and the
  // stream channel its lip-sync follows.
  void SetSoundChannels(uint8_t effect, uint8_t lipSync) { soundChannels_ = {effect, lipSync}; }
  std::array<uint8_t, 2> SoundChannels() const { return soundChannels_; }
  // The state block, then the snapshot while a transition holds one and the screen, as
  // JPEG pictures. Loading replaces every transition field; false on a damaged record.
  bool SaveState(MemoryStream& stream);
  bool LoadState(MemoryStream& stream);

  // The presented picture, opaque, as a 32-bit bitmap.
  bool CaptureToStream(MemoryStream& stream);
  // The screen recomposed with the overlays at every depth, reduced to width × height.
  std::unique_ptr<TARGB8888> Thumbnail(int width, int height);

  TransitionKind Kind() const { return kind_; }
  // 0..255 through the running transition.
  int Progress() const;

 private:
  bool IsFullScreenEffect() const;
  void Start(TransitionKind kind, int32_t duration, int32_t depth);
  void StartFromSnapshot(bool back, int32_t duration, int32_t depth, std::string_view rule);
  void LoadRuleMap();
  void StartAnimation();
  // The animation's first picture becomes the snapshot.
  void GiveSnapshotToAnimation();
  int BlendMode() const;  // 0: the selector draws nothing
  uint32_t FadeColour(int progress) const;
  int SnapshotWeight(int progress) const;
  void AddTransitionCells(int progress);
  void ComposeWorkPicture(int progress, RowParity rows);
  void RecreatePictures();
  void SyncState(Serializer& serializer);
  void SyncPicture(Serializer& serializer, bool flagged, std::string_view name, TARGB8888& picture);
  void NormaliseLoadedKind();
  Rect Visible() const { return {0, 0, width_, height_}; }

  RedrawHook redraw_;
  const DataLookup& data_;
  TImageLib transition_;
  const std::string snapshotKey_;  // the snapshot's name in the image cache
  TARGB8888CellDraw cells_;
  TARGB8888 snapshot_;
  TARGB8888 work_;
  int width_ = 0;
  int height_ = 0;
  bool redrawNeeded_ = false;
  uint32_t background_ = 0xFF000000u;
  bool afterimage_ = false;
  std::string ruleName_;
  TransitionKind kind_ = TransitionKind::kNone;
  int32_t elapsed_ = 0;
  int32_t duration_ = 0;
  uint32_t colourTo_ = 0;
  uint32_t colourFrom_ = 0;
  uint8_t colourMode_ = 0;
  std::array<uint8_t, 2> soundChannels_{};
  int32_t depth_ = kFullScreen;
  bool held_ = false;
};

}  // namespace nax
