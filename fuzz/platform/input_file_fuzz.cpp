// Input scripts come from files: parsing must never misbehave, and whatever parses must
// read back the same after being written out (a record replays as it was played).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nax::platform;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto entries = ParseInputFile(text, "/base", &error);
  if (!entries) return 0;
  std::string written;
  for (const InputEntry& entry : *entries) {
    if (auto line = FormatInputEntry(entry)) written += *line + "\n";
  }
  auto again = ParseInputFile(written, "/elsewhere", &error);
  if (!again) __builtin_trap();
  if (*again != *entries) __builtin_trap();
  return 0;
}
