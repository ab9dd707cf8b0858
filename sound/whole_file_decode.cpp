/*
 * Decodes a whole Ogg Vorbis file up front. It runs a TOggData decoder at full volume over a copy
 * of the file's bytes and takes all of its output in one DecodeBlock call. DecodeWholeFile keeps
 * only the samples of DecodeWholeSound's result.
 */
#include "sound/whole_file_decode.h"

#include <algorithm>
#include <memory>
#include <span>

#include "sound/ogg_data.h"

namespace nax {
namespace {

constexpr size_t kDecoderBufferBytes = 44100;
constexpr size_t kMinBufferBytes = 32768;
constexpr size_t kBufferGranule = 1024;

}  // namespace

std::optional<std::vector<int16_t>> DecodeWholeFile(const MemoryStream& file, std::string* error) {
  std::optional<TVelSDWaveData> sound = DecodeWholeSound(file, error);
  if (!sound) return std::nullopt;
  return std::move(sound->samples);
}

std::optional<TVelSDWaveData> DecodeWholeSound(const MemoryStream& file, std::string* error) {
  TOggData decoder(kDecoderBufferBytes, nullptr);
  if (!decoder.Open(std::make_unique<MemoryStream>(file.Bytes()), error)) return std::nullopt;
  decoder.SetVolume(0.0, 1.0);
  decoder.Play(false);
  // Sized from what the conversion gives, so a 22050 Hz sound is not cut in half.
  const size_t soundBytes = std::min(decoder.TotalOutputBytes(), kMaxWholeFileBytes);
  // The buffer is at least kMinBufferBytes and is rounded up to a multiple of 1024: a 40000-byte
  // sound gets 40960 bytes, and a 1000-byte sound gets 32768.
  const size_t bufferBytes = (std::max(soundBytes, kMinBufferBytes) + kBufferGranule - 1) /
                             kBufferGranule * kBufferGranule;
  std::vector<int16_t> samples(bufferBytes / 2, 0);
  // Only the sound's part of the buffer is decoded; the rest keeps the zeros it was built with.
  decoder.DecodeBlock(std::span(samples).first(soundBytes / 2), 0);
  return TVelSDWaveData{std::move(samples), soundBytes / TOggData::kBytesPerFrame};
}

}  // namespace nax
