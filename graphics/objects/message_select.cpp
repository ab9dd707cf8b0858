/*
 * Lets a message window's rows be picked by band. Each band runs from its top to the row above the
 * next band's top, and the last band runs to the hit rectangle's bottom. Draw lays coloured bands
 * at depth Z+8 and the band under the mouse at Z+9 over the window's own drawing. Click toggles
 * that band's selected flag. With tops rising by index, each row falls in at most one band.
 */
#include "graphics/objects/message_select.h"

#include "graphics/core/cell_list.h"

namespace nax {

void TMessageSelect::ClearBands() {
  bands_.fill({});
  count_ = 0;
  NewPage();
  Show();
}

bool TMessageSelect::AddBand(const MessageBand& band) {
  if (count_ >= kMaxBands) return false;
  bands_[size_t(count_++)] = band;
  return true;
}

// A band reaches down to the row above the next band; the last one to the hit bottom.
int TMessageSelect::BandBottom(int index) const {
  // With bands at tops 0 and 20, band 0 ends at 19, and BandAt tests y < 19, so row 19 belongs to
  // no band.
  return index + 1 < count_ ? bands_[size_t(index + 1)].top - 1 : HitRect()[3];
}

int TMessageSelect::BandAt(int y) const {
  for (int i = 0; i < count_; ++i) {
    if (bands_[size_t(i)].top <= y && y < BandBottom(i)) return i;
  }
  return -1;
}

void TMessageSelect::Draw(TARGB8888CellDraw& cells, uint32_t mask, int dy, int dx) {
  TMessageLib::Draw(cells, mask, dy, dx);
  if ((mask & DrawMask()) == 0 || !Visible()) return;
  const auto& hit = HitRect();
  const int left = dx + X() + hit[0], right = dx + X() + hit[2];
  const auto fill = [&](int index, uint32_t colour, int depth) {
    cells.AddFill(left, dy + Y() + bands_[size_t(index)].top, 2, colour, 0, depth, right,
                  dy + Y() + BandBottom(index));
  };
  for (int i = 0; i < count_; ++i) {
    if (bands_[size_t(i)].colour != 0) fill(i, bands_[size_t(i)].colour, Z() + 8);
  }
  if (!HitTest(MouseX(), MouseY())) return;
  // Band tops are relative to the object's Y, so the mouse row is made relative to it too.
  const int hover = BandAt(MouseY() - Y());
  if (hover >= 0) fill(hover, hoverColour_, Z() + 9);
}

int TMessageSelect::Click(uint32_t mask) {
  if (!Accepts(mask) || !HitTest(MouseX(), MouseY())) return -1;
  const int index = BandAt(MouseY() - Y());
  if (index >= 0) bands_[size_t(index)].selected = !bands_[size_t(index)].selected;
  return index;
}

}  // namespace nax
