// Saved path lists from outside (they come back with a saved game): loading must fail
// cleanly or give a list that saves back to a stream that loads to the same list.
#include <cstdlib>

#include "data/path_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nax::MemoryStream stream(std::vector<uint8_t>(data, data + size));
  nax::TNaxPath path;
  if (!path.LoadFromStream(stream)) return 0;
  nax::MemoryStream saved;
  path.SaveToStream(saved);
  saved.Seek(0);
  nax::TNaxPath again;
  if (!again.LoadFromStream(saved) || again.Count() != path.Count() ||
      again.Locked() != path.Locked()) {
    std::abort();
  }
  for (size_t i = 0; i < path.Count(); ++i) {
    if (again.Item(i) != path.Item(i)) std::abort();
  }
  return 0;
}
