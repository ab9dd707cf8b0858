// Arbitrary bytes as the system-key bindings of a save file. Loading must never read out of
// bounds, and a table that loads must save to the same table again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/memory_stream.h"
#include "platform/clock.h"
#include "platform/headless/display.h"
#include "platform/input.h"
#include "services/input_state.h"
#include "services/system_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static nax::platform::VirtualClock clock;
  static nax::platform::HeadlessInput device;
  static nax::platform::HeadlessDisplay display;
  static nax::TInput input(device, display, clock);

  nax::TNaxSystemKey keys(input);
  nax::MemoryStream stream(std::vector<uint8_t>(data, data + size));
  if (!keys.LoadFromStream(stream)) return 0;
  keys.Poll();
  nax::MemoryStream saved;
  keys.SaveToStream(saved);
  saved.Seek(0);
  nax::TNaxSystemKey reloaded(input);
  if (!reloaded.LoadFromStream(saved) || reloaded.Bindings() != keys.Bindings() ||
      reloaded.Locked() != keys.Locked()) {
    std::abort();
  }
  return 0;
}
