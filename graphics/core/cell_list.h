// TARGB8888CellDraw: the display list every frame is drawn through. Display objects add
// cells (fills and image draws with a depth); Render sorts them, deals them to bands of 60
// screen rows and redraws only the bands whose cells differ from the previous frame's;
// Present copies the bands drawn to the display's back surface.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/core/argb_image.h"
#include "platform/display.h"

namespace nax {

class MemoryStream;

enum class CellKind : int32_t { kFill, kDraw, kStretch, kRotate, kRule, kAfterimage };

// One drawing order. Images are borrowed for the frame only: a cell kept from an earlier
// frame is compared by what it says (image address, serial, rectangles …), never followed.
// Its depth only orders it, so it is kept beside the cell: a band's list already holds its
// cells in that order, and comparing depth keys would redraw every band whenever a cell
// anywhere comes or goes (insertion indices move).
struct Cell {
  CellKind kind = CellKind::kFill;
  int32_t mode = 0;
  TARGB8888* image = nullptr;
  Rect source;
  // Rotation cells: centre x, centre y, zoom x, zoom y (1/4096).
  Rect dest;
  int32_t angle = 0;
  uint32_t add = 0;
  uint32_t mul = 0;  // fills: the fill colour
  int32_t alpha = 0;
  uint32_t serial = 0;
  int32_t frame = 0;
  bool operator==(const Cell&) const = default;
};

// The colour words of an image cell.
struct CellColour {
  int mode = 1;
  uint32_t mul = 0xFFFFFF;
  uint32_t add = 0;
  int alpha = 255;
};

class TARGB8888CellDraw {
 public:
  static constexpr int kBandHeight = 60;
  static constexpr int kMaxCells = 1024;
  static constexpr int kMaxBandCells = 64;
  static constexpr int kAfterimageFrames = 16;
  static constexpr int kRepeatFrames = 3;
  // A depth limit that draws every depth.
  static constexpr int kNoLayerLimit = 0xFFFF;

  TARGB8888CellDraw();
  ~TARGB8888CellDraw();
  TARGB8888CellDraw(const TARGB8888CellDraw&) = delete;
  TARGB8888CellDraw& operator=(const TARGB8888CellDraw&) = delete;

  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  // (width + 4) x height: the drawing operations work on pixel pairs.
  TARGB8888& Screen() { return screen_; }
  const TARGB8888& Screen() const { return screen_; }

  void AddFill(int x, int y, int mode, uint32_t colour, uint32_t add, int depth, int right,
               int bottom);
  void AddImage(int x, int y, const CellColour& colour, TARGB8888* image, int frame, int depth,
                const Rect& source);
  void AddStretch(const Rect& dest, const CellColour& colour, TARGB8888* image, int frame,
                  int depth, const Rect& source);
  void AddRotated(int cx, int cy, const CellColour& colour, TARGB8888* image, int frame, int depth,
                  int angle, int zoomX, int zoomY, const Rect& source);
  // `progress` travels as the cell's alpha.
  void AddRule(int x, int y, int mode, int progress, TARGB8888* image, int frame, int depth,
               const Rect& source);
  void AddAfterimage();
  // The cells added since the last Render.
  int CellCount() const { return cellCount_; }

  void InvalidateAll();
  void SetDrawThroughBandBuffer(bool on) { throughBandBuffer_ = on; }
  void Render(uint32_t background, RowParity rows, int depthLimit);
  // Writes the whole screen (full) or the bands drawn by the last Render to the display's
  // back surface and shows it. False when the display has no surface.
  bool Present(platform::Display& display, bool full, RowParity rows);
  // The screen without its spare columns, alpha 255, as a 32-bit bitmap.
  bool SaveScreen(MemoryStream& stream) const;
  void ClearAll();
  // Bands the last Render drew.
  int BandsDrawn() const { return bandsDrawn_; }

 private:
  struct Band {
    std::array<Cell, kMaxBandCells> current;
    std::array<Cell, kMaxBandCells> previous;
    int currentCount = 0;
    int previousCount = 0;
    bool drawn = false;
    bool forced = false;
    int afterimage = 0;
    int repeat = 0;
  };

  void Add(const Cell& cell, int depth);
  void Append(const Cell& cell, int depth);
  void AddImageCell(CellKind kind, const Rect& dest, const CellColour& colour, TARGB8888* image,
                    int frame, int depth, const Rect& source);
  void SortCells();
  void DealCell(Cell& cell);
  bool IsOpaque(const Cell& cell) const;
  bool BandChanged(const Band& band) const;
  void DrawBand(Band& band, int top, RowParity rows);
  void DrawCell(const Cell& cell, TARGB8888* target, int shift, ClipBand clip);

  int width_ = 0;
  int height_ = 0;
  TARGB8888 screen_;
  TARGB8888 bandBuffer_;
  std::vector<Band> bands_;
  std::vector<platform::RowSpan> spans_;
  // One slot more than the cells a frame may add: the background always has its place.
  std::array<Cell, kMaxCells + 1> cells_;
  std::array<int64_t, kMaxCells + 1> keys_{};  // depth (24 bits, signed) above the index
  std::array<int16_t, kMaxCells + 1> order_{};
  int cellCount_ = 0;
  bool throughBandBuffer_ = false;
  bool afterimageRequested_ = false;
  int bandsDrawn_ = 0;
};

}  // namespace nax
