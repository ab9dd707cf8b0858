// Saved compositor and camera state: both blocks load from the same bytes; whatever they
// hold (the transition object's block among them), the compositor then advances and
// composes a frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/memory_stream.h"
#include "data/serializer.h"
#include "data/shared_random.h"
#include "graphics/screen/camera.h"
#include "graphics/screen/compositor.h"
#include "tests/graphics/objects/display_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nax;
  const std::vector<uint8_t> bytes(data, data + size);

  SharedRandom random;
  TCamera camera(random);
  MemoryStream cameraStream(bytes);
  Serializer reader = Serializer::Reading(cameraStream);
  camera.Sync(reader);
  camera.Update(16);

  // One compositor for every input: loading starts with a reset.
  static test::DisplayFixture world;
  static TNaxGraphic graphic([](RowParity, bool, int) {}, world.Image());
  graphic.SetScreenSize(64, 48);
  MemoryStream stream(bytes);
  if (graphic.LoadState(stream)) {
    graphic.Update(16);
    graphic.Compose(RowParity::kEvery, TNaxGraphic::kFullScreen);
  }
  return 0;
}
