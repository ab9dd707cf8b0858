#include "shell/script_stage.h"

#include <algorithm>

#include "data/data_lookup.h"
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

CompositorStage::CompositorStage(const DataLookup& data, SharedRandom& random, int width,
                                 int height)
    : compositor_(
          [this](RowParity rows, bool overlays, int depthLimit) {
            if (compose_) compose_(rows, overlays, ToScriptLimit(depthLimit));
          },
          [&data](std::string_view name) { return data.LoadGameData(name); }),
      camera_(random) {
  compositor_.SetScreenSize(width, height);
}

void CompositorStage::Reset() {
  camera_.Reset();
  compositor_.ResetAll();
}

void CompositorStage::BuildFrame(TARGB8888& screen, RowParity rows, int32_t layerLimit) {
  compositor_.Compose(rows, ToCellLimit(layerLimit));
  const TARGB8888& shown = compositor_.PresentedPicture();
  const int width = std::min({screen.Width(), shown.Width(), compositor_.ScreenWidth()});
  const int height = std::min({screen.Height(), shown.Height(), compositor_.ScreenHeight()});
  if (screen.Empty() || shown.Empty()) return;
  for (int y = 0; y < height; ++y) std::copy_n(shown.Row(y), width, screen.Row(y));
  screen.MarkChanged();
}

void CompositorStage::SaveCamera(MemoryStream& stream) { SaveRecord(camera_, stream); }

bool CompositorStage::LoadCamera(MemoryStream& stream) { return LoadRecord(camera_, stream); }

}  // namespace nax
