// TMessageSelect: a message window whose lines can be picked, as on the backlog page:
// up to 128 bands, each a stretch of rows with a colour, a selected flag, a text and a
// value, and a hover colour over the band under the mouse.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/objects/message_lib.h"

namespace nax {

struct MessageBand {
  int32_t top = 0;      // inside the hit rectangle's coordinates, like the mouse
  uint32_t colour = 0;  // 0: not filled
  bool selected = false;
  std::string text;
  int32_t value = 0;
};

class TMessageSelect : public TMessageLib {
 public:
  static constexpr int kMaxBands = 128;

  using TMessageLib::TMessageLib;

  void Draw(TARGB8888CellDraw& cells, uint32_t mask, int dy, int dx) override;

  // Empties the bands, starts a page and shows the window.
  void ClearBands();
  // False when all bands are taken.
  bool AddBand(const MessageBand& band);
  MessageBand& Band(int index) { return bands_[size_t(index)]; }
  int BandCount() const { return count_; }
  void SetHoverColour(uint32_t colour) { hoverColour_ = colour; }
  // Toggles the band under the mouse; its index, or −1 when the mouse is over none.
  int Click(uint32_t mask);

 private:
  int BandAt(int y) const;
  int BandBottom(int index) const;

  std::array<MessageBand, kMaxBands> bands_;
  int count_ = 0;
  uint32_t hoverColour_ = 0;
};

}  // namespace nax
