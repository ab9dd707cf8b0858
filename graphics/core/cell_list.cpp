/*
 * Collects a frame's drawing cells with depth keys, sorts them, deals each to the bands of rows it
 * touches, and redraws only bands whose cell lists differ from the last frame's. The Add methods
 * fill cells_ and keys_. Render appends the background, sorts through order_ and deals with
 * DealCell, then walks the bands and draws them with DrawBand and DrawCell, either into screen_ or
 * through bandBuffer_. Each band keeps a current and a previous list plus repeat and afterimage
 * counters that carry across frames, so Render runs once per frame after the Adds, and Present
 * then copies the drawn bands out. SetScreenSize must come first, since it sizes the images and
 * the band array.
 */
#include "graphics/core/cell_list.h"

#include <algorithm>
#include <climits>

#include "graphics/core/blit_clip.h"
#include "graphics/core/pixel.h"

namespace nax {
namespace {

// With 24-bit signed depths this sorts the background below any cell of greater depth, and a depth
// limit at or below it leaves it out.
constexpr int kBackgroundDepth = -65536;
// Depth keys: the depth above this many bits of insertion index (one frame's cells and
// the background fit).
constexpr int kIndexBits = 11;

// Depths are 24-bit; the sign is kept so that negative depths sort first.
int64_t DepthKey(int depth, int index) {
  // Keeps the low 24 bits and sign-extends them: -1 stays -1, 0x800000 becomes -8388608, 0x1000000
  // becomes 0.
  const int32_t depth24 = int32_t(uint32_t(depth) << 8) >> 8;
  // The index stays below 2048, so keys are unique and equal depths keep insertion order; depth 5
  // at index 3 gives 5 × 2048 + 3 = 10243, and key >> kIndexBits gives the depth back (-1 for key
  // -2048).
  return int64_t(depth24) * (int64_t(1) << kIndexBits) + index;
}

int Offset(int value, int64_t delta) {
  // The sum is formed in 64 bits and clamped, so Offset(INT_MAX, 10) stays INT_MAX instead of
  // wrapping.
  return int(std::clamp<int64_t>(value + delta, INT_MIN, INT_MAX));
}

// A 64-bit difference, which cannot overflow for any two ints.
int64_t SizeOf(int low, int high) { return int64_t(high) - low; }

Rect BoxOf(const Cell& cell) {
  // A rotated cell's dest holds centre and zoom, so its screen box comes from RotatedBounds; every
  // other cell uses its dest normalised.
  if (cell.kind != CellKind::kRotate) return Normalised(cell.dest);
  return RotatedBounds(cell.dest.left, cell.dest.top, cell.source, cell.angle, cell.dest.right,
                       cell.dest.bottom);
}

// Whether the colour a mode puts down is already fixed, whatever lies below.
bool ColourHides(const Cell& cell) {
  // Mul plus add through AddSat, without the alpha byte.
  const uint32_t colour = AddSat(cell.mul, cell.add) & 0xFFFFFF;
  // Modes 1 and 2 always count as fixed, 3 and 6 only for white, 4 and 7 only for black, and any
  // other mode never.
  switch (cell.mode) {
    case 1:
    case 2:
      return true;
    case 3:
    case 6:
      return colour == 0xFFFFFF;
    case 4:
    case 7:
      return colour == 0;
    default:
      return false;
  }
}

bool SourceInside(const Cell& cell) {
  const Rect s = Normalised(cell.source);
  // True when the normalised source lies within the image, which IsOpaque requires before a draw
  // counts as covering its box.
  return s.left >= 0 && s.top >= 0 && s.right <= cell.image->Width() &&
         s.bottom <= cell.image->Height();
}

Cell ImageCell(CellKind kind, const Rect& dest, const CellColour& colour, TARGB8888* image,
               int frame, const Rect& source) {
  // Angle and serial keep their defaults; AddRotated sets the angle and DealCell fills in the
  // serial.
  return {.kind = kind,
          .mode = colour.mode,
          .image = image,
          .source = source,
          .dest = dest,
          .add = colour.add,
          .mul = colour.mul,
          .alpha = colour.alpha,
          .frame = frame};
}

}  // namespace

TARGB8888CellDraw::TARGB8888CellDraw() = default;
TARGB8888CellDraw::~TARGB8888CellDraw() = default;

void TARGB8888CellDraw::SetScreenSize(int width, int height) {
  // The band buffer is sized only if the screen was; both get width + 4 columns through Offset,
  // and the buffer gets only kBandHeight rows.
  const bool sized = width > 0 && height > 0 && screen_.SetSize(Offset(width, 4), height) &&
                     bandBuffer_.SetSize(Offset(width, 4), kBandHeight);
  // Any failure leaves a 0 × 0 screen with no bands, so cells that are dealt land nowhere.
  width_ = sized ? width : 0;
  height_ = sized ? height : 0;
  if (!sized) screen_.Clear();
  // One band per 60 rows, rounded up: height 480 gives 8 bands, 481 gives 9. The assign also
  // resets every band's lists and counters.
  bands_.assign(size_t((height_ + kBandHeight - 1) / kBandHeight), Band{});
  // Present merges drawn bands into spans, never more than one span per band, so this reserve
  // covers it.
  spans_.reserve(bands_.size());
  ClearAll();
}

// ---- Adding cells ----

void TARGB8888CellDraw::Add(const Cell& cell, int depth) {
  // The zero-size test uses dest as stored: a cell passes when either its width or its height is
  // non-zero.
  const bool sized = cell.dest.right != cell.dest.left || cell.dest.bottom != cell.dest.top;
  // The spare slot of cells_ stays free for Render's background; cells past kMaxCells are dropped
  // without notice. Afterimage cells carry no rectangle and still pass.
  if (cellCount_ >= kMaxCells || (!sized && cell.kind != CellKind::kAfterimage)) return;
  Append(cell, depth);
}

void TARGB8888CellDraw::Append(const Cell& cell, int depth) {
  // There is no bound check here: Add stops at kMaxCells, and Render appends once into the spare
  // slot.
  cells_[size_t(cellCount_)] = cell;
  keys_[size_t(cellCount_)] = DepthKey(depth, cellCount_);
  ++cellCount_;
}

void TARGB8888CellDraw::AddFill(int x, int y, int mode, uint32_t colour, uint32_t add, int depth,
                                int right, int bottom) {
  // The top byte of colour becomes the alpha and its low 24 bits the fill colour; right and bottom
  // are edges, not a size.
  Add({.kind = CellKind::kFill,
       .mode = mode,
       .dest = {x, y, right, bottom},
       .add = add,
       .mul = colour & 0xFFFFFF,
       .alpha = int32_t(colour >> 24)},
      depth);
}

void TARGB8888CellDraw::AddImageCell(CellKind kind, const Rect& dest, const CellColour& colour,
                                     TARGB8888* image, int frame, int depth, const Rect& source) {
  Add(ImageCell(kind, dest, colour, image, frame, source), depth);
}

void TARGB8888CellDraw::AddImage(int x, int y, const CellColour& colour, TARGB8888* image,
                                 int frame, int depth, const Rect& source) {
  // Dest takes the source's size at (x, y): source 10..42 at x 100 gives left 100 and right 132.
  const Rect dest{x, y, Offset(x, SizeOf(source.left, source.right)),
                  Offset(y, SizeOf(source.top, source.bottom))};
  AddImageCell(CellKind::kDraw, dest, colour, image, frame, depth, source);
}

void TARGB8888CellDraw::AddStretch(const Rect& dest, const CellColour& colour, TARGB8888* image,
                                   int frame, int depth, const Rect& source) {
  // A stretch to the source's own size becomes a plain draw, so it can count as opaque and is
  // drawn with DrawEx.
  const bool sameSize = SizeOf(dest.left, dest.right) == SizeOf(source.left, source.right) &&
                        SizeOf(dest.top, dest.bottom) == SizeOf(source.top, source.bottom);
  AddImageCell(sameSize ? CellKind::kDraw : CellKind::kStretch, dest, colour, image, frame, depth,
               source);
}

// The same choice RotateDraw makes, taken here so that unrotated cells can be culled and
// classified like plain draws.
void TARGB8888CellDraw::AddRotated(int cx, int cy, const CellColour& colour, TARGB8888* image,
                                   int frame, int depth, int angle, int zoomX, int zoomY,
                                   const Rect& source) {
  const Rect s = Normalised(source);
  // A non-positive zoom or an empty source adds nothing.
  if (zoomX <= 0 || zoomY <= 0 || s.right == s.left || s.bottom == s.top) return;
  // Any angle that is not a multiple of 4096 is drawn rotated; multiples fall through to draw or
  // stretch cells.
  if (angle % 4096 != 0) {
    // Dest packs centre x, centre y and the two zooms, not a rectangle.
    Cell cell = ImageCell(CellKind::kRotate, {cx, cy, zoomX, zoomY}, colour, image, frame, s);
    cell.angle = angle;
    Add(cell, depth);
    return;
  }
  // Half sizes round down: a 33-wide source gives hw 16.
  const int64_t hw = SizeOf(s.left, s.right) >> 1, hh = SizeOf(s.top, s.bottom) >> 1;
  if (zoomX == 4096 && zoomY == 4096) {
    // At unit zoom the full source is placed hw, hh up and left of the centre, so a 33-wide source
    // at cx 100 spans 84..117.
    AddImage(Offset(cx, -hw), Offset(cy, -hh), colour, image, frame, depth, s);
    return;
  }
  // Other zooms stretch to twice the scaled half size around the centre: hw 16 at zoomX 8192 gives
  // zx 32 and a 64-wide dest.
  const int64_t zx = hw * zoomX / 4096, zy = hh * zoomY / 4096;
  AddImageCell(CellKind::kStretch,
               {Offset(cx, -zx), Offset(cy, -zy), Offset(cx, zx), Offset(cy, zy)}, colour, image,
               frame, depth, s);
}

void TARGB8888CellDraw::AddRule(int x, int y, int mode, int progress, TARGB8888* image, int frame,
                                int depth, const Rect& source) {
  const Rect dest{x, y, Offset(x, SizeOf(source.left, source.right)),
                  Offset(y, SizeOf(source.top, source.bottom))};
  // Progress rides in alpha; mul and add keep CellColour's defaults, and rule cells never count as
  // opaque.
  AddImageCell(CellKind::kRule, dest, {.mode = mode, .alpha = progress}, image, frame, depth,
               source);
}

// Only a marker for DealCell, at depth 0, so a depth limit at or below 0 filters it out.
void TARGB8888CellDraw::AddAfterimage() { Add({.kind = CellKind::kAfterimage}, 0); }

void TARGB8888CellDraw::InvalidateAll() {
  // Forced bands are redrawn on the next Render whether their cells changed or not.
  for (Band& band : bands_) band.forced = true;
}

void TARGB8888CellDraw::ClearAll() {
  // With both lists emptied, every band that receives a cell counts as changed on the next Render;
  // repeat and forced are left alone.
  cellCount_ = 0;
  afterimageRequested_ = false;
  for (Band& band : bands_) {
    band.currentCount = 0;
    band.previousCount = 0;
    band.afterimage = 0;
  }
}

// ---- Render ----

void TARGB8888CellDraw::Render(uint32_t background, RowParity rows, int depthLimit) {
  // The background has a slot of its own, so a full frame of cells never loses it.
  Append({.kind = CellKind::kFill,
          .mode = 2,
          .dest = {0, 0, screen_.Width(), height_},
          .mul = background & 0xFFFFFF,
          .alpha = int32_t(background >> 24)},
         kBackgroundDepth);
  // Current lists are rebuilt each frame, while the previous lists stay for comparison.
  for (Band& band : bands_) band.currentCount = 0;
  SortCells();
  for (int i = 0; i < cellCount_; ++i) {
    const auto index = size_t(order_[size_t(i)]);
    // The key's upper bits give back the depth. Cells at or above depthLimit are skipped unless it
    // is kNoLayerLimit, and the background faces the same test.
    if (depthLimit == kNoLayerLimit || (keys_[index] >> kIndexBits) < depthLimit)
      DealCell(cells_[index]);
  }
  bandsDrawn_ = 0;
  for (size_t b = 0; b < bands_.size(); ++b) {
    Band& band = bands_[b];
    band.drawn = false;
    const bool changed = BandChanged(band);
    // A change, a forced band or a running afterimage marks the band for this Render and the next
    // two, because repeat 3 drops by one per drawing.
    if (changed || band.forced || band.afterimage > 0) band.repeat = kRepeatFrames;
    band.forced = false;
    if (band.repeat > 0) {
      --band.repeat;
      // An afterimage request starts a 16-frame countdown only on the bands drawn this frame.
      if (afterimageRequested_) band.afterimage = kAfterimageFrames;
      DrawBand(band, int(b) * kBandHeight, rows);
      band.drawn = true;
      ++bandsDrawn_;
    }
    // Previous is replaced only on change, since an unchanged list already equals it.
    if (changed) {
      std::copy_n(band.current.begin(), band.currentCount, band.previous.begin());
      band.previousCount = band.currentCount;
    }
  }
  // Cells are not kept between frames; the bands hold their own copies.
  cellCount_ = 0;
  afterimageRequested_ = false;
}

void TARGB8888CellDraw::SortCells() {
  for (int i = 0; i < cellCount_; ++i) order_[size_t(i)] = int16_t(i);
  // Keys are unique, so std::sort's lack of stability cannot reorder cells of equal depth.
  auto byKey = [this](int16_t a, int16_t b) { return keys_[size_t(a)] < keys_[size_t(b)]; };
  const auto first = order_.begin(), end = order_.begin() + cellCount_;
  // Objects mostly add their cells in depth order: moving the background (added last) to
  // the front then leaves nothing to sort.
  if (cellCount_ > 1 && byKey(end[-1], *first)) std::rotate(first, end - 1, end);
  // When the cells are already in order, this costs one linear check.
  if (!std::is_sorted(first, end, byKey)) std::sort(first, end, byKey);
}

// Puts a cell on the list of every band it touches; an opaque cell that covers a whole
// band first discards what that band held below it.
void TARGB8888CellDraw::DealCell(Cell& cell) {
  if (cell.kind == CellKind::kAfterimage) {
    afterimageRequested_ = true;
    return;
  }
  if (cell.image) {
    // The frame is chosen before the serial is read, so band comparison sees the serial of the
    // frame this cell draws.
    cell.image->RefreshFrame(cell.frame);
    cell.serial = cell.image->Serial();
  }
  const Rect box = BoxOf(cell);
  // Cells whose box lies wholly outside the width_ × height_ screen are not dealt.
  if (box.right <= 0 || box.bottom <= 0 || box.left >= width_ || box.top >= height_) return;
  // Only a non-rotated opaque cell reaching both side edges may replace a band's list.
  const bool hides =
      IsOpaque(cell) && cell.kind != CellKind::kRotate && box.left <= 0 && box.right >= width_;
  // Bands run from the clipped top to the row box.bottom - 1, so rows 50..129 go to bands 0
  // through 2.
  const int first = std::max(box.top, 0) / kBandHeight;
  const int last = std::min((box.bottom - 1) / kBandHeight, int(bands_.size()) - 1);
  for (int b = first; b <= last; ++b) {
    Band& band = bands_[size_t(b)];
    const int top = b * kBandHeight;
    // The cell must also cover the band's rows down to its bottom, which is height_ for a short
    // last band. Lists are in depth order, so everything dropped lay beneath it.
    if (hides && box.top <= top && box.bottom >= std::min(top + kBandHeight, height_)) {
      band.currentCount = 0;
    }
    // Past kMaxBandCells, a band drops further cells without notice.
    if (band.currentCount < kMaxBandCells) band.current[size_t(band.currentCount++)] = cell;
  }
}

bool TARGB8888CellDraw::IsOpaque(const Cell& cell) const {
  // Needs alpha 255 and a colour that the mode fixes. Only fills, and draw or stretch cells of a
  // usable image with no transparency and a source inside it, qualify.
  if (cell.alpha != 255 || !ColourHides(cell)) return false;
  switch (cell.kind) {
    case CellKind::kFill:
      return true;
    case CellKind::kDraw:
    case CellKind::kStretch:
      return Usable(cell.image) && !cell.image->HasTransparency() && SourceInside(cell);
    default:
      return false;
  }
}

bool TARGB8888CellDraw::BandChanged(const Band& band) const {
  // Counts are compared first, then each Cell with its defaulted ==, so a new serial, frame or
  // position anywhere in the list marks the band changed.
  return band.currentCount != band.previousCount ||
         !std::equal(band.current.begin(), band.current.begin() + band.currentCount,
                     band.previous.begin());
}

// Cells go straight to the screen, or through the band buffer (shifted up to its top and
// clipped to it) when the band leaves an afterimage or the buffer is asked for.
// Band tops are even, so a row keeps its parity in the band buffer.
void TARGB8888CellDraw::DrawBand(Band& band, int top, RowParity rows) {
  const bool buffered = band.afterimage > 0 || throughBandBuffer_;
  TARGB8888* target = buffered ? &bandBuffer_ : &screen_;
  // Buffered drawing moves cells up by the band top, so screen row top lands on buffer row 0.
  const int shift = buffered ? top : 0;
  const ClipBand clip =
      buffered ? ClipBand{0, kBandHeight, rows} : ClipBand{top, top + kBandHeight, rows};
  for (int i = 0; i < band.currentCount; ++i)
    DrawCell(band.current[size_t(i)], target, shift, clip);
  // A short last band copies fewer rows: height 450 leaves band 7 with rows 420..449. The width
  // includes the spare columns.
  const Rect source{0, 0, screen_.Width(), std::min(kBandHeight, height_ - top)};
  if (band.afterimage > 0) {
    // The buffered band is mixed onto the screen with Mix50 rather than copied, and the countdown
    // drops by one.
    bandBuffer_.Mix50(&screen_, 0, top, source, {.rows = rows});
    --band.afterimage;
  } else if (throughBandBuffer_) {
    // Without an afterimage, the buffer is copied onto the screen rows it stands for.
    bandBuffer_.Draw(&screen_, 0, top, source, {.rows = rows});
  }
}

void TARGB8888CellDraw::DrawCell(const Cell& cell, TARGB8888* target, int shift, ClipBand clip) {
  // Only vertical edges shift; for a rotated cell that moves the centre y, while the zooms in
  // right and bottom are passed unshifted.
  const Rect dest{cell.dest.left, Offset(cell.dest.top, -shift), cell.dest.right,
                  Offset(cell.dest.bottom, -shift)};
  if (cell.kind == CellKind::kFill) {
    // Fills use mul as the colour and need no image.
    target->FillRectAdd(dest, cell.mul, cell.add, cell.alpha, cell.mode, clip);
    return;
  }
  if (cell.image == nullptr) return;
  // The frame is reselected before each draw because cells sharing one image may ask for different
  // frames.
  cell.image->RefreshFrame(cell.frame);
  const BlendArgs blend{cell.add, cell.mul, cell.alpha, cell.mode};
  switch (cell.kind) {
    case CellKind::kDraw:
      cell.image->DrawEx(target, dest.left, dest.top, cell.source, blend, clip);
      break;
    case CellKind::kStretch:
      cell.image->StretchDraw(target, dest, cell.source, blend, clip);
      break;
    case CellKind::kRotate:
      cell.image->RotateDraw(target, dest.left, dest.top, cell.source, cell.angle, cell.dest.right,
                             cell.dest.bottom, blend, clip);
      break;
    case CellKind::kRule:
      // A rule cell passes its progress from alpha and its mode, and takes no blend.
      cell.image->RuleDraw(target, dest.left, dest.top, cell.source, cell.alpha, cell.mode, clip);
      break;
    default:
      break;
  }
}

// ---- Output ----

bool TARGB8888CellDraw::Present(platform::Display& display, bool full, RowParity rows) {
  const platform::BackSurface back = display.LockBackSurface();
  // Without a surface, or with an empty screen, nothing is written or shown.
  if (back.pixels == nullptr || screen_.Empty()) return false;
  const SurfaceDescription surface{.width = back.width,
                                   .height = back.height,
                                   .pitch = back.pitch,
                                   .pixels = reinterpret_cast<uint8_t*>(back.pixels)};
  spans_.clear();
  // Adjacent drawn bands merge, so bands 0, 1 and 3 of a 480-row screen give rows 0..120 and
  // 180..240. With full set, every band is taken and the result is one span.
  for (size_t b = 0; b < bands_.size(); ++b) {
    if (!full && !bands_[b].drawn) continue;
    const int top = int(b) * kBandHeight, bottom = std::min(top + kBandHeight, height_);
    if (!spans_.empty() && spans_.back().bottom == top) {
      spans_.back().bottom = bottom;
    } else {
      spans_.push_back({top, bottom});
    }
  }
  for (const platform::RowSpan& span : spans_) {
    // Only the width_ visible columns are written, at the same rows they hold on the screen.
    screen_.WriteToSurface(surface, 0, span.top, {0, span.top, width_, span.bottom},
                           {.rows = rows});
  }
  display.ShowBackSurface(spans_);
  return true;
}

bool TARGB8888CellDraw::SaveScreen(MemoryStream& stream) const {
  TARGB8888 copy;
  // The copy is width_ wide, which leaves out the spare columns.
  if (screen_.Empty() || !copy.SetSize(width_, height_)) return false;
  for (int y = 0; y < height_; ++y) {
    std::transform(screen_.Row(y), screen_.Row(y) + width_, copy.Row(y),
                   [](uint32_t pixel) { return pixel | 0xFF000000u; });
  }
  return copy.SaveBmpToStream(stream);
}

}  // namespace nax
