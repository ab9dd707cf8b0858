// Arbitrary bytes as an Ogg Vorbis stream: opening, decoding looped halves with the
// equaliser and gain control on, seeking, level metering, skipping silence, and the
// whole-file decode.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/ogg_data.h"
#include "sound/whole_file_decode.h"

namespace {

// The whole-file decode allocates what the stream claims (up to its cap); fuzzing keeps to
// claims a small input can plausibly back, so each run stays fast.
constexpr size_t kWholeFileFuzzBytes = size_t(16) << 20;

void PlayAround(nax::TOggData& decoder) {
  const float shape[] = {1.5f, 0.5f, 1.0f, 2.0f};
  decoder.ShapeBands(shape, 0.01);
  decoder.SetGainControl(255, 255, 50, 7);
  decoder.SetVolume(0.05, 1.5);
  decoder.Play(true);
  for (int i = 0; i < 6; ++i) decoder.NextHalf(i);
  decoder.Level(2);
  decoder.HeardPosition();
  decoder.Seek(decoder.Length() / 2);
  decoder.NextHalf(0);
  decoder.SkipSilence(100);
  decoder.Play(false);
  for (int i = 0; i < 4; ++i) decoder.NextHalf(0);
}

}  // namespace

// libvorbisfile 1.3.7 loses the serial-number list it allocated when a stream's headers
// fail after its first page (a failed open leaves the caller nothing to free). Only this
// binary, which feeds it broken headers by design, overlooks leaks from that library; the
// unit tests keep checking that every handle the engine opens is cleared.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  nax::TOggData decoder(16384, [] { return 1000u; });
  if (!decoder.Open(std::make_unique<nax::MemoryStream>(bytes))) return 0;
  PlayAround(decoder);
  if (decoder.TotalOutputBytes() <= kWholeFileFuzzBytes)
    nax::DecodeWholeFile(nax::MemoryStream(bytes));
  return 0;
}
