// The interpreter's own images over the scene: the wait cursor, whose motion follows the
// wait, and the notice image the controller starts after a built-in screen. The "csr" and
// "scsr" objects command them.
#pragma once

#include "graphics/objects/image_lib.h"
#include "script/script_collaborators.h"

namespace nax {

class OverlayImages final : public ScriptOverlays {
 public:
  explicit OverlayImages(const ImageServices& services, const bool* deferred = nullptr);

  TImageLib& WaitCursor() { return waitCursor_; }
  TImageLib& Notice() { return notice_; }

  void Reset() override;
  void Advance(int32_t elapsedMs, std::string_view cursorLabel,
               std::string_view noticeLabel) override;
  void Draw(TARGB8888CellDraw& cells) override;
  // No scene-skip image yet: a run to a line shows the last frame.
  void StartSceneSkip() override {}
  void AdvanceSceneSkip(int32_t) override {}
  void DrawSceneSkip(TARGB8888CellDraw&) override {}
  bool SaveImages(MemoryStream& stream) override {
    return waitCursor_.SaveState(stream) && notice_.SaveState(stream);
  }
  bool LoadImages(MemoryStream& stream) override {
    return waitCursor_.LoadState(stream) && notice_.LoadState(stream);
  }

 private:
  TImageLib waitCursor_;
  TImageLib notice_;
};

}  // namespace nax
