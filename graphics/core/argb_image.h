// TARGB8888: the engine's one picture type (layers, sprites, glyph caches, movie frames,
// the composed screen, thumbnails) and every pixel operation on it. Pixels are
// 0xAARRGGBB words, not premultiplied, rows top-down without padding.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/core/pixel.h"

namespace nax {

class MemoryStream;

// Left, top, right, bottom; right and bottom exclusive. Reversed edges are swapped.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const Rect&) const = default;
};

// Half-frame drawing: every row, or only the destination rows of one parity.
enum class RowParity : int8_t { kEvery = -1, kEven = 0, kOdd = 1 };
inline RowParity HalfFrame(int parity) { return parity & 1 ? RowParity::kOdd : RowParity::kEven; }

// Destination rows top <= y < bottom that an operation may touch, and of those, with
// half-frame drawing, only the rows of one parity.
struct ClipBand {
  int top = INT_MIN;
  int bottom = INT_MAX;
  RowParity rows = RowParity::kEvery;
};

// The colour arguments of the blending operations: an add colour and a multiply colour
// (RGB used), the alpha 0..255 that becomes the multiply word's top byte, and the mode.
struct BlendArgs {
  uint32_t add = 0;
  uint32_t mul = 0xFFFFFF;
  int alpha = 255;
  int mode = 1;
};

// Pixel memory owned elsewhere that an image may draw into instead of its own.
struct PixelStore {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// A locked display surface: `pitch` bytes per row, 16, 24 or 32 bits per pixel.
struct SurfaceDescription {
  int width = 0;
  int height = 0;
  int pitch = 0;
  uint8_t* pixels = nullptr;
  int bitsPerPixel = 32;
  uint32_t greenMask = 0x00FF00;
};

// A platform picture to copy: rows of B, G, R (24 bits) or B, G, R, A (32 bits) bytes.
struct BitmapView {
  const uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  int bitsPerPixel = 32;
};

enum class LoadStatus {
  kLoaded,
  kNoDecoder,     // the name's extension has no decoder, or the container is not ours
  kJpegRejected,  // the caller shows `message` in a box; no error is raised
  kFailed,        // the caller raises an error with `message`
};

struct LoadResult {
  LoadStatus status = LoadStatus::kNoDecoder;
  std::string message;  // CP932
  bool Loaded() const { return status == LoadStatus::kLoaded; }
};

// Pictures beyond these sizes are refused by SetSize and by every decoder.
inline constexpr int kMaxImageSide = 32767;
inline constexpr int64_t kMaxImagePixels = int64_t(1) << 26;

class TARGB8888 {
 public:
  using FrameRefreshHook = std::function<void(int frame)>;
  using TransparencyHook = std::function<bool()>;

  TARGB8888();
  ~TARGB8888();
  TARGB8888(const TARGB8888&) = delete;
  TARGB8888& operator=(const TARGB8888&) = delete;

  // --- Life cycle and access ---
  // A new owned store of transparent black pixels; a size that is not positive or
  // beyond the limits leaves the image without an owned store (false).
  bool SetSize(int width, int height);
  void Clear();
  // A copy of `other`'s active store and its HasTransparency answer.
  void Assign(const TARGB8888* other);
  // A copy of a platform picture; 24-bit pictures get alpha 255.
  void AssignBitmap(const BitmapView& bitmap);
  // Draw into `target` instead of the owned store; nullptr returns to the owned store.
  void SetTarget(const PixelStore* target);
  int Width() const { return active_.width; }
  int Height() const { return active_.height; }
  bool Empty() const { return active_.pixels == nullptr; }
  bool HasTransparency() const;
  // Recomputes the has-transparency flag from the owned store.
  void UpdateTransparency();
  void MarkChanged();
  uint32_t Serial() const { return serial_; }
  void SetFrameRefreshHook(FrameRefreshHook hook) { frameRefresh_ = std::move(hook); }
  // Called by a cell list before it draws this image.
  void RefreshFrame(int frame);
  void SetTransparencyHook(TransparencyHook hook) { transparency_ = std::move(hook); }

  uint32_t* Pixels() { return active_.pixels; }
  const uint32_t* Pixels() const { return active_.pixels; }
  uint32_t* Row(int y) { return active_.pixels + size_t(y) * size_t(active_.width); }
  const uint32_t* Row(int y) const { return active_.pixels + size_t(y) * size_t(active_.width); }
  uint32_t Pixel(int x, int y) const { return Row(y)[x]; }

  // --- Files ---
  // Decodes the whole stream by the lower-cased extension of `name` (".bmp", ".jpg",
  // ".png", ".argb"); the image is emptied first and stays empty unless it loads.
  LoadResult LoadFromStream(const MemoryStream& stream, std::string_view name);
  bool SaveBmpToStream(MemoryStream& stream) const;
  bool SaveJpegToStream(MemoryStream& stream, int quality) const;

  // --- Drawing; this image is the source unless said otherwise ---
  // A plain copy of every pair, clipped to the destination.
  void Draw(TARGB8888* dest, int dx, int dy, const Rect& source, ClipBand band = {}) const;
  void DrawEx(TARGB8888* dest, int dx, int dy, const Rect& source, const BlendArgs& blend,
              ClipBand band) const;
  // Nearest-neighbour scaling of `source` into `destRect`.
  void StretchDraw(TARGB8888* dest, const Rect& destRect, const Rect& source,
                   const BlendArgs& blend, ClipBand band) const;
  // Rotation by `angle` (1/4096 turn, clockwise on screen) and zoom (4096 = 100 %) about
  // the destination point (cx, cy).
  void RotateDraw(TARGB8888* dest, int cx, int cy, const Rect& source, int angle, int zoomX,
                  int zoomY, const BlendArgs& blend, ClipBand band) const;
  // Soft-edged wipe: the source shows where its alpha exceeds a threshold from progress.
  void RuleDraw(TARGB8888* dest, int dx, int dy, const Rect& source, int progress, int mode,
                ClipBand band) const;
  // Fills this image; FillRect stores the colour, clipped to the image.
  void FillRect(const Rect& rect, uint32_t colour);
  void FillRectEx(const Rect& rect, uint32_t colour, int mode, ClipBand band);
  void FillRectAdd(const Rect& rect, uint32_t colour1, uint32_t colour2, int alpha, int mode,
                   ClipBand band);
  // dest := colour blended over this image's pixels, for `rect`.
  void BlendColourInto(TARGB8888* dest, const Rect& rect, uint32_t colour, int mode,
                       ClipBand band = {}) const;
  void Mix50(TARGB8888* dest, int dx, int dy, const Rect& source, ClipBand band = {}) const;
  // dest := this image mixed with `other` (both read at `source`); weight 255 is this.
  void CrossFade(TARGB8888* dest, const TARGB8888* other, int weight, int dx, int dy,
                 const Rect& source, ClipBand band = {}) const;
  // dest := this image mixed with `other` (read at the destination position), steered
  // by this image's alpha; progress 255 is this image.
  void RuleFade(TARGB8888* dest, const TARGB8888* other, int progress, int dx, int dy,
                const Rect& source, ClipBand band = {}) const;
  void SetAlphaRect(const Rect& rect, int alpha);
  void AlphaFromBlue(const TARGB8888* other);
  void OffsetContents(int dx, int dy, uint32_t background);
  // Bilinear scaling.
  void Resample(TARGB8888* dest, const Rect& destRect, const Rect& source) const;
  void ZoomInPlace(int cx, int cy, double kx, double ky);
  // Box-average reduction.
  void ShrinkAverage(TARGB8888* dest, const Rect& destRect, const Rect& source) const;
  void WriteToSurface(const SurfaceDescription& surface, int dx, int dy, const Rect& source,
                      ClipBand band = {}) const;

  // --- Colour operations on the whole image; alpha is never changed ---
  void ApplyLut(std::span<const uint8_t, 256> table);
  void ApplyLut3(std::span<const uint8_t, 256> red, std::span<const uint8_t, 256> green,
                 std::span<const uint8_t, 256> blue);
  void Levels(int inLow, int outLow, int outHigh, int inHigh);
  void StretchLevels(int a, int b);
  void BrightnessContrast(double contrast, double brightness);
  void Gamma(double g);
  void Saturation(double s);
  void ToneFilter(uint32_t colour, int kind);
  void Flip(bool horizontal, bool vertical);
  void Blur(int w, int h);

 private:
  friend class ImageRegistry;

  void AdoptPixels(std::vector<uint32_t> pixels, int width, int height);
  void SelectActiveStore();
  void TakeSerial();

  std::vector<uint32_t> owned_;
  int ownedWidth_ = 0;
  int ownedHeight_ = 0;
  PixelStore target_;
  PixelStore active_;
  bool hasTransparency_ = false;
  FrameRefreshHook frameRefresh_;
  TransparencyHook transparency_;
  uint32_t serial_ = 0;
  TARGB8888* previous_ = nullptr;  // the image registry's links
  TARGB8888* next_ = nullptr;
};

// The destination box RotateDraw covers when the angle is not a whole number of turns:
// [left, right) × [top, bottom) around the rotated corners, before clipping.
Rect RotatedBounds(int cx, int cy, const Rect& source, int angle, int zoomX, int zoomY);

// Σ width × height × 4 over every live image.
int64_t TotalImageBytes();
// The next value of the 24-bit serial counter (wraps to 0 after 0xFFFFFF).
uint32_t NextImageSerial();
// This build computes every pixel operation without MMX; the start-up check passes.
constexpr bool HasMMX() { return true; }

}  // namespace nax
