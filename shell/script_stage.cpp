/*
 * Wraps a compositor and a camera. BuildFrame composes with a layer limit, and the compositor
 * calls back into compose_. The two sides' values for "no limit" are translated in both
 * directions. The camera is reset together with the compositor, and is saved and loaded as a
 * record.
 */
#include "shell/script_stage.h"

#include "data/memory_stream.h"
#include "data/serializer.h"

namespace nax {

namespace {

// The cell list's "every depth" and the interpreter's differ.
int32_t ToScriptLimit(int depthLimit) {
  return depthLimit == TNaxGraphic::kFullScreen ? -1 : depthLimit;
}

int ToCellLimit(int32_t layerLimit) {
  return layerLimit < 0 ? TARGB8888CellDraw::kNoLayerLimit : layerLimit;
}

}  // namespace

CompositorStage::CompositorStage(const ImageServices& services, int width, int height)
    : compositor_(
          [this](RowParity rows, bool overlays, int depthLimit) {
            // An unset compose_ makes this callback do nothing.
            if (compose_) compose_(rows, overlays, ToScriptLimit(depthLimit));
          },
          services),
      camera_(services.animation.random) {
  compositor_.SetScreenSize(width, height);
}

void CompositorStage::Reset() {
  camera_.Reset();
  compositor_.ResetAll();
}

void CompositorStage::BuildFrame(RowParity rows, int32_t layerLimit) {
  compositor_.Compose(rows, ToCellLimit(layerLimit));
}

void CompositorStage::SaveCamera(MemoryStream& stream) { SaveRecord(camera_, stream); }

bool CompositorStage::LoadCamera(MemoryStream& stream) { return LoadRecord(camera_, stream); }

}  // namespace nax
