/*
 * Drives the interpreter's two overlay images together. Advance first picks the wait cursor's
 * motion and starts any requested notice motion, then updates both images with the same elapsed
 * time. Reset, Draw, save and load each handle the cursor first and the notice second, so a saved
 * stream must be loaded back in that same order.
 */
#include "script/display_objects/overlay_images.h"

namespace nax {

namespace {
constexpr uint32_t kEveryPass = 0xFFFFFFFFu;
constexpr std::string_view kDefaultMotion = "*Default";
}  // namespace

OverlayImages::OverlayImages(const ImageServices& services, const bool* deferred)
    : waitCursor_(services, deferred), notice_(services, deferred) {}

void OverlayImages::Reset() {
  waitCursor_.Reset();
  notice_.Reset();
}

void OverlayImages::Advance(int32_t elapsedMs, std::string_view cursorLabel,
                            std::string_view noticeLabel) {
  const bool known = waitCursor_.FindLabel(cursorLabel) >= 0;
  // A label the cursor does not know falls back to the "*Default" motion instead of keeping the
  // previous one.
  waitCursor_.SetMotionByLabel(known ? cursorLabel : kDefaultMotion, false);
  waitCursor_.Update(kEveryPass, elapsedMs);
  // An empty notice label leaves the notice's current motion running, but it is still updated
  // below.
  if (!noticeLabel.empty()) notice_.SetMotionByLabel(noticeLabel, true);
  notice_.Update(kEveryPass, elapsedMs);
}

void OverlayImages::Draw(TARGB8888CellDraw& cells) {
  waitCursor_.Draw(cells, kEveryPass, 0, 0);
  notice_.Draw(cells, kEveryPass, 0, 0);
}

}  // namespace nax
