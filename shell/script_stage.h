// The interpreters' screen: one compositor with its cell list and one camera per
// interpreter, behind the interface the interpreter draws its frames through.
#pragma once

#include <functional>

#include "graphics/screen/camera.h"
#include "graphics/screen/compositor.h"
#include "script/script_collaborators.h"

namespace nax {

class CompositorStage final : public ScriptStage {
 public:
  // The interpreter's frame composition (rows, with overlays, layer limit or -1 for none).
  using ComposeHook = std::function<void(RowParity rows, bool overlays, int32_t layerLimit)>;

  // `services`: what the transition object is made with; the camera shakes by its shared
  // random sequence.
  CompositorStage(const ImageServices& services, int width, int height);

  // Set once the interpreter exists: freezes and thumbnails recompose through it.
  void SetComposeHook(ComposeHook hook) { compose_ = std::move(hook); }
  TNaxGraphic* Compositor() override { return &compositor_; }
  TCamera& Camera() override { return camera_; }

  void Reset() override;
  void ResetCells() override { compositor_.Cells().ClearAll(); }
  void AdvanceCamera(int32_t elapsedMs) override { camera_.Update(elapsedMs); }
  ScreenPoint CameraOffset() const override { return {camera_.X(), camera_.Y()}; }
  void AdvanceCompositor(int32_t elapsedMs) override { compositor_.Update(elapsedMs); }
  TARGB8888CellDraw& Cells() override { return compositor_.Cells(); }
  void BuildFrame(RowParity rows, int32_t layerLimit) override;
  // Only the scene-skip image shows during a fast run: no transition runs over it.
  void SuspendUpdates(bool suspended) override { compositor_.HoldTransitions(suspended); }
  bool SaveCompositor(MemoryStream& stream) override { return compositor_.SaveState(stream); }
  bool LoadCompositor(MemoryStream& stream) override { return compositor_.LoadState(stream); }
  void SaveCamera(MemoryStream& stream) override;
  bool LoadCamera(MemoryStream& stream) override;

 private:
  ComposeHook compose_;
  TNaxGraphic compositor_;
  TCamera camera_;
};

}  // namespace nax
