/*
 * Composes each frame and runs the screen transitions. Compose either adds the transition as cells
 * at its depth or, for whole-screen fades, wipes and colour fades, blends the rendered screen into
 * the work picture. Present then shows one of the two. Update advances the clock and decides how
 * each kind ends. Freeze fills the snapshot through the redraw hook, and the fades and wipes then
 * draw from it. SaveState and LoadState share one routine, SyncState, so both directions read and
 * write the same layout.
 */
#include "graphics/screen/compositor.h"

#include <algorithm>

#include "data/data_lookup.h"
#include "data/memory_stream.h"
#include "data/serializer.h"
#include "graphics/core/pixel.h"
#include "platform/display.h"
#include "text/file_names.h"
#include "text/sjis.h"

namespace nax {

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;
// A full-screen freeze's depth of 0xFFFF is put into the cell list as 60000.
constexpr int kFreezeDepthCeiling = 60000;

// Whole rows, every pixel: the pair-wise drawing operations would leave the last column
// of an odd width behind.
void CopyPicture(const TARGB8888& from, TARGB8888& to, const Rect& area) {
  if (from.Empty() || to.Empty()) return;
  // The copy width is the smallest of the area and both pictures, so no row is read or written
  // past its end; the area is taken to start at the origin.
  const int width = std::min({area.right, from.Width(), to.Width()});
  const int height = std::min({area.bottom, from.Height(), to.Height()});
  for (int y = 0; y < height; ++y) std::copy_n(from.Row(y), width, to.Row(y));
  to.MarkChanged();
}

void MakeOpaque(TARGB8888& picture) {
  if (picture.Empty()) return;
  // The pixel count is taken in size_t so that width × height cannot overflow int.
  std::for_each(picture.Pixels(), picture.Pixels() + size_t(picture.Width()) * picture.Height(),
                [](uint32_t& pixel) { pixel |= kOpaqueBlack; });
  picture.MarkChanged();
}

void FillPicture(TARGB8888& picture, uint32_t colour) {
  picture.FillRect({0, 0, picture.Width(), picture.Height()}, colour);
  picture.MarkChanged();
}

bool IsOutOfSnapshot(TransitionKind kind) {
  // In these kinds the snapshot's weight falls from 255 to 0; in the others it rises.
  return kind == TransitionKind::kFadeOut || kind == TransitionKind::kWipeOut;
}

}  // namespace

// The snapshot's cache name is this compositor's own: the game's and the system's
// transitions may run side by side. Being made up ("$$$"), it leaves the cache when let go.
TNaxGraphic::TNaxGraphic(RedrawHook redraw, const ImageServices& services)
    : redraw_(std::move(redraw)),
      data_(services.data),
      transition_(services),
      snapshotKey_("$$$transition" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".bmp") {
  // width_ starts at 0, so this first call always sizes the cells and both pictures.
  SetScreenSize(800, 600);
}

void TNaxGraphic::SetScreenSize(int width, int height) {
  // An unchanged size keeps the pictures and cells as they are.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  cells_.SetScreenSize(width, height);
  RecreatePictures();
}

void TNaxGraphic::RecreatePictures() {
  snapshot_.SetSize(width_, height_);
  work_.SetSize(width_, height_);
}

int TNaxGraphic::Progress() const {
  // Example: 500 of 1000 elapsed gives 500 × 255 / 1000 = 127.
  if (duration_ <= 0) return 0;
  // In 64 bits: elapsed × 255 overflows 32 bits after 2.3 hours.
  return int(std::clamp<int64_t>(int64_t(elapsed_) * 255 / duration_, 0, 255));
}

bool TNaxGraphic::IsFullScreenEffect() const {
  switch (kind_) {
    case TransitionKind::kFadeOut:
    case TransitionKind::kFadeBack:
    case TransitionKind::kWipeOut:
    case TransitionKind::kWipeBack:
    case TransitionKind::kColourFade:
      // Freezes and animations are always drawn as cells, even over the whole screen.
      return depth_ == kFullScreen;
    default:
      return false;
  }
}

// ---- Composition ----

void TNaxGraphic::Compose(RowParity rows, int depthLimit) {
  if (afterimage_) cells_.AddAfterimage();
  const int progress = Progress();
  // The two paths exclude each other. A depth-limited transition becomes cells at depth_, so
  // objects above it are unaffected. A full-screen fade, wipe or colour fade is instead blended
  // after rendering by ComposeWorkPicture.
  const bool amongCells = kind_ != TransitionKind::kNone &&
                          (depth_ != kFullScreen || kind_ == TransitionKind::kFreeze ||
                           kind_ == TransitionKind::kAnimation);
  if (amongCells) AddTransitionCells(progress);
  cells_.Render(background_, rows, depthLimit);
  if (IsFullScreenEffect()) ComposeWorkPicture(progress, rows);
}

// Modes 0..6 select blend 2..8 (mode 3 gives 5); any higher mode gives 0.
int TNaxGraphic::BlendMode() const { return colourMode_ <= 6 ? colourMode_ + 2 : 0; }

uint32_t TNaxGraphic::FadeColour(int progress) const {
  return Lerp255(colourFrom_, colourTo_, progress);
}

int TNaxGraphic::SnapshotWeight(int progress) const {
  // Example: a fade out at progress 64 draws the snapshot with weight 191.
  return IsOutOfSnapshot(kind_) ? 255 - progress : progress;
}

void TNaxGraphic::AddTransitionCells(int progress) {
  const Rect all = Visible();
  switch (kind_) {
    case TransitionKind::kFreeze:
      cells_.AddImage(0, 0, {.mode = 1, .alpha = 255}, &snapshot_, 0,
                      std::min(depth_, kFreezeDepthCeiling), all);
      break;
    case TransitionKind::kFadeOut:
    case TransitionKind::kFadeBack:
      cells_.AddImage(0, 0, {.mode = 2, .alpha = SnapshotWeight(progress)}, &snapshot_, 0, depth_,
                      all);
      break;
    case TransitionKind::kWipeOut:
    case TransitionKind::kWipeBack:
      // The snapshot's alpha holds the rule map loaded by LoadRuleMap.
      cells_.AddRule(0, 0, 1, SnapshotWeight(progress), &snapshot_, 0, depth_, all);
      break;
    case TransitionKind::kColourFade:
      if (BlendMode() != 0) {
        cells_.AddFill(0, 0, BlendMode(), FadeColour(progress), 0, depth_, width_, height_);
      }
      break;
    case TransitionKind::kAnimation:
      transition_.Draw(cells_, ~0u, 0, 0);
      break;
    default:
      break;
  }
}

// Runs after cells_.Render, so the screen already holds this frame; only the given rows of the
// work picture are written.
void TNaxGraphic::ComposeWorkPicture(int progress, RowParity rows) {
  const Rect all = Visible();
  const ClipBand band{.rows = rows};
  const TARGB8888& screen = cells_.Screen();
  switch (kind_) {
    case TransitionKind::kFadeOut:
    case TransitionKind::kFadeBack:
      snapshot_.CrossFade(&work_, &screen, SnapshotWeight(progress), 0, 0, all, band);
      break;
    case TransitionKind::kWipeOut:
    case TransitionKind::kWipeBack:
      snapshot_.RuleFade(&work_, &screen, SnapshotWeight(progress), 0, 0, all, band);
      break;
    default: {
      // A blend that draws nothing still has to show the screen, not the last work picture.
      const uint32_t colour = FadeColour(progress);
      // A colour with zero alpha also draws nothing, so the screen is copied as it is.
      if (BlendMode() == 0 || colour >> 24 == 0) {
        screen.Draw(&work_, 0, 0, all, band);
      } else {
        screen.BlendColourInto(&work_, all, colour, BlendMode(), band);
      }
      break;
    }
  }
  work_.MarkChanged();
}

void TNaxGraphic::Present(platform::Display& display, bool full, RowParity rows) {
  // The bars around the picture take the background colour without its alpha.
  display.SetBarColour(background_ & 0xFFFFFFu);
  if (IsFullScreenEffect()) {
    const platform::BackSurface back = display.LockBackSurface();
    // A failed lock shows nothing this frame, but redrawNeeded_ is still cleared below.
    if (back.pixels != nullptr) {
      work_.WriteToSurface({.width = back.width,
                            .height = back.height,
                            .pitch = back.pitch,
                            .pixels = reinterpret_cast<uint8_t*>(back.pixels)},
                           0, 0, Visible(), {.rows = rows});
      const platform::RowSpan whole{0, std::min(height_, back.height)};
      display.ShowBackSurface({&whole, 1});
    }
  } else {
    // redrawNeeded_ forces one full present after a transition starts or ends.
    cells_.Present(display, full || redrawNeeded_, rows);
  }
  redrawNeeded_ = false;
}

const TARGB8888& TNaxGraphic::PresentedPicture() const {
  return IsFullScreenEffect() ? work_ : cells_.Screen();
}

// ---- Transitions ----

void TNaxGraphic::Update(int32_t step) {
  // A freeze has no clock; it lasts until EndTransition or the next start.
  if (kind_ == TransitionKind::kNone || kind_ == TransitionKind::kFreeze) return;
  if (elapsed_ < duration_) {
    elapsed_ = int32_t(std::min<int64_t>(int64_t(elapsed_) + step, duration_));
  }
  if (kind_ == TransitionKind::kAnimation) {
    transition_.Update(~0u, step);
    // An object that shows nothing (no such file) would never play to its end.
    if (!transition_.Visible() || transition_.Animation().IsFinished()) {
      kind_ = TransitionKind::kNone;
    }
    return;
  }
  if (elapsed_ < duration_) return;
  // Out kinds end on the live screen; back kinds become a freeze holding the snapshot; a colour
  // fade to a transparent colour ends.
  if (IsOutOfSnapshot(kind_)) {
    kind_ = TransitionKind::kNone;
  } else if (kind_ == TransitionKind::kFadeBack || kind_ == TransitionKind::kWipeBack) {
    kind_ = TransitionKind::kFreeze;
  } else if (colourTo_ >> 24 != 0) {
    return;  // an opaque colour fade stays until the transition is ended
  } else {
    kind_ = TransitionKind::kNone;
  }
  // Everything is redrawn on the next frame, now without the transition.
  cells_.InvalidateAll();
  redrawNeeded_ = true;
}

void TNaxGraphic::Start(TransitionKind kind, int32_t duration, int32_t depth) {
  // Every start drops the animation object and the rule name; callers set ruleName_ again after
  // this.
  transition_.Reset();
  ruleName_.clear();
  kind_ = kind;
  depth_ = depth;
  elapsed_ = 0;
  duration_ = duration;
  redrawNeeded_ = true;
}

void TNaxGraphic::Freeze(int32_t depth) {
  if (held_) return;
  // The animation is dropped even when already frozen, but the existing snapshot is kept.
  transition_.Reset();
  if (kind_ == TransitionKind::kFreeze) return;
  // The snapshot is what lies below the depth; the screen then shows everything again.
  redraw_(RowParity::kEvery, true, depth);
  CopyPicture(cells_.Screen(), snapshot_, Visible());
  if (depth != kFullScreen) redraw_(RowParity::kEvery, true, kFullScreen);
  MakeOpaque(snapshot_);
  Start(TransitionKind::kFreeze, 0, depth);
  // Set after Start, so a colour fade that follows a freeze starts from opaque black.
  colourTo_ = kOpaqueBlack;
}

void TNaxGraphic::CrossFade(int32_t duration, int32_t depth, std::string_view rule) {
  StartFromSnapshot(false, duration, depth, rule);
}

void TNaxGraphic::CrossFadeBack(int32_t duration, int32_t depth, std::string_view rule) {
  StartFromSnapshot(true, duration, depth, rule);
}

void TNaxGraphic::StartFromSnapshot(bool back, int32_t duration, int32_t depth,
                                    std::string_view rule) {
  if (held_) return;
  if (rule.empty()) {
    Start(back ? TransitionKind::kFadeBack : TransitionKind::kFadeOut, duration, depth);
  } else if (text::ToLower(text::ExtensionOf(rule)) == ".b") {
    if (back) return;
    Start(TransitionKind::kAnimation, duration, depth);
    ruleName_ = rule;
    // Called after ruleName_ is set, because StartAnimation reads it.
    StartAnimation();
  } else {
    Start(back ? TransitionKind::kWipeBack : TransitionKind::kWipeOut, duration, depth);
    ruleName_ = rule;
    LoadRuleMap();
  }
}

void TNaxGraphic::StartAnimation() {
  // On failure Show is never reached, and Update ends an animation whose object is not visible.
  if (!transition_.SetImage(ruleName_)) return;
  transition_.MoveTo(0, 0, kTransitionDepth, 0);
  GiveSnapshotToAnimation();
  transition_.SetMotion(0, true);
  transition_.SetSoundChannel(soundChannels_[0]);
  transition_.SetLipSyncChannel(soundChannels_[1]);
  transition_.Show();
}

void TNaxGraphic::GiveSnapshotToAnimation() {
  MemoryStream bitmap;
  if (!snapshot_.SaveBmpToStream(bitmap)) return;
  // The stream is rewound so ReplaceImage reads the bitmap from its start.
  bitmap.Seek(0);
  transition_.Animation().ReplaceImage(0, &bitmap, snapshotKey_);
}

// Brighter rule pixels get a higher alpha, so they are the last to leave the snapshot.
void TNaxGraphic::LoadRuleMap() {
  const std::unique_ptr<MemoryStream> stream = data_.LoadGameData(ruleName_);
  // A missing or undecodable rule file leaves the snapshot's alpha unchanged.
  if (stream == nullptr) return;
  TARGB8888 rule;
  if (!rule.LoadFromStream(*stream, ruleName_).Loaded()) return;
  snapshot_.AlphaFromBlue(&rule);
  snapshot_.MarkChanged();
}

void TNaxGraphic::ColourFade(int32_t duration, int32_t depth, int mode, uint32_t colour) {
  if (held_) return;
  Start(TransitionKind::kColourFade, duration, depth);
  // Each colour fade starts from the previous target; after EndTransition that is 0.
  colourFrom_ = colourTo_;
  colourTo_ = colour;
  // Modes above 6 are kept, but BlendMode turns them into 0.
  colourMode_ = uint8_t(std::clamp(mode, 0, 255));
}

void TNaxGraphic::EndTransition() {
  // A frozen or back-faded picture is copied into the screen, so it stays until the next redraw.
  // Out kinds already end on the live screen.
  if (kind_ == TransitionKind::kFreeze) {
    CopyPicture(snapshot_, cells_.Screen(), Visible());
  } else if (IsFullScreenEffect() && !IsOutOfSnapshot(kind_)) {
    CopyPicture(work_, cells_.Screen(), Visible());
  }
  cells_.InvalidateAll();
  transition_.Reset();
  kind_ = TransitionKind::kNone;
  ruleName_.clear();
  elapsed_ = duration_ = 0;
  colourTo_ = colourFrom_ = 0;
  colourMode_ = 0;
  depth_ = kFullScreen;
  afterimage_ = false;
  FillPicture(snapshot_, kOpaqueBlack);
  FillPicture(work_, kOpaqueBlack);
}

void TNaxGraphic::HoldTransitions(bool held) {
  // A running transition ends only when holding begins, not on a repeated hold.
  if (held && !held_) EndTransition();
  held_ = held;
}

void TNaxGraphic::ResetAll() {
  EndTransition();
  soundChannels_ = {};
  cells_.ClearAll();
  RecreatePictures();
  background_ = kOpaqueBlack;
}

// ---- Save data ----

namespace {

constexpr size_t kRuleNameField = 128;
constexpr size_t kStateZeros = 2050;  // the block is 2209 bytes
constexpr int kJpegQuality = 90;

}  // namespace

bool TNaxGraphic::SaveState(MemoryStream& stream) {
  Serializer writer = Serializer::Writing(stream);
  SyncState(writer);
  return writer.Ok();
}

bool TNaxGraphic::LoadState(MemoryStream& stream) {
  // Resetting first gives defaults to whatever the record does not hold; resetting again on
  // failure leaves no half-loaded state.
  ResetAll();
  Serializer reader = Serializer::Reading(stream);
  SyncState(reader);
  if (!reader.Ok()) {
    ResetAll();
    return false;
  }
  // Forced opaque, as SetBackground does.
  background_ |= kOpaqueBlack;
  NormaliseLoadedKind();
  // Rule maps are not stored, so they are reloaded from the rule file; an animation gets the
  // snapshot again.
  if (kind_ == TransitionKind::kWipeOut || kind_ == TransitionKind::kWipeBack) LoadRuleMap();
  if (kind_ == TransitionKind::kAnimation) GiveSnapshotToAnimation();
  cells_.InvalidateAll();
  redrawNeeded_ = true;
  return true;
}

void TNaxGraphic::SyncState(Serializer& serializer) {
  // The snapshot goes with every transition that draws from it.
  bool snapshotSaved = kind_ != TransitionKind::kNone && kind_ != TransitionKind::kColourFade;
  // When saving, these flags are written as computed; when loading, the same calls replace them
  // with the stored flags, which then decide whether each picture follows.
  bool screenSaved = true;
  serializer.U32(background_);
  serializer.Bool(afterimage_);
  serializer.ShortString(ruleName_, kRuleNameField);
  serializer.Byte(kind_);
  serializer.I32(elapsed_);
  serializer.I32(duration_);
  serializer.U32(colourTo_);
  serializer.U32(colourFrom_);
  serializer.U8(colourMode_);
  serializer.U8(soundChannels_[0]);
  serializer.U8(soundChannels_[1]);
  serializer.I32(depth_);
  serializer.Bool(snapshotSaved);
  serializer.Bool(screenSaved);
  serializer.Zeros(kStateZeros);
  if (serializer.Ok()) {
    MemoryStream& stream = serializer.Stream();
    // The transition object's own state follows the fixed block, but only while the stream is
    // still good.
    serializer.Check(serializer.IsReading() ? transition_.LoadState(stream)
                                            : transition_.SaveState(stream));
  }
  SyncPicture(serializer, snapshotSaved, "Capture.jpg", snapshot_);
  SyncPicture(serializer, screenSaved, "Buffer.jpg", cells_.Screen());
}

// A picture's visible part as a JPEG: its name, its length and the bytes. Loading draws it
// over an opaque black picture; the live pictures are never changed by saving (the
// snapshot's alpha may hold a running wipe's rule map).
void TNaxGraphic::SyncPicture(Serializer& serializer, bool flagged, std::string_view name,
                              TARGB8888& picture) {
  // Clearing first means a missing or failed picture loads as opaque black.
  if (serializer.IsReading()) FillPicture(picture, kOpaqueBlack);
  if (!flagged || !serializer.Ok()) return;
  std::vector<uint8_t> bytes;
  TARGB8888 visible;
  // If the temporary cannot be sized, a length of 0 is written.
  if (serializer.IsWriting() && visible.SetSize(width_, height_)) {
    CopyPicture(picture, visible, Visible());
    MemoryStream jpeg;
    visible.SaveJpegToStream(jpeg, kJpegQuality);
    bytes.assign(jpeg.Bytes().begin(), jpeg.Bytes().end());
  }
  uint32_t length = uint32_t(bytes.size());
  std::string storedName(name);
  serializer.String16(storedName);
  serializer.U32(length);
  // The length is checked against the bytes left before any buffer is sized, so a damaged length
  // cannot cause a huge allocation.
  if (serializer.IsReading() && !serializer.Check(length <= serializer.Stream().Remaining())) {
    return;
  }
  bytes.resize(length);
  serializer.Bytes(bytes);
  if (serializer.IsWriting() || !serializer.Ok()) return;
  if (visible.LoadFromStream(MemoryStream(std::move(bytes)), name).Loaded()) {
    CopyPicture(visible, picture, Visible());
  }
}

// Kinds 6 and 7 end as 2 and 3 do; anything else unknown is no transition.
void TNaxGraphic::NormaliseLoadedKind() {
  // The stored kind byte is checked, because any value can come from the record.
  switch (uint8_t(kind_)) {
    case 6:
      kind_ = TransitionKind::kFadeOut;
      break;
    case 7:
      kind_ = TransitionKind::kFadeBack;
      break;
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
      break;
    default:
      kind_ = TransitionKind::kNone;
      break;
  }
}

// ---- Pictures out ----

bool TNaxGraphic::CaptureToStream(MemoryStream& stream) {
  if (!IsFullScreenEffect()) return cells_.SaveScreen(stream);
  // This changes work_ itself: its alpha becomes opaque.
  MakeOpaque(work_);
  return work_.SaveBmpToStream(stream);
}

std::unique_ptr<TARGB8888> TNaxGraphic::Thumbnail(int width, int height) {
  // The screen is recomposed first, so the thumbnail includes the overlays at every depth.
  redraw_(RowParity::kEvery, true, kFullScreen);
  auto thumbnail = std::make_unique<TARGB8888>();
  if (thumbnail->SetSize(width, height)) {
    PresentedPicture().ShrinkAverage(thumbnail.get(), {0, 0, width, height}, Visible());
  }
  return thumbnail;
}

}  // namespace nax
