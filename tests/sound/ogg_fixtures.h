// Ogg Vorbis fixtures made on the spot: sox synthesises the sound, oggenc encodes it and
// vorbiscomment writes the comments, in a temporary folder removed at exit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/memory_stream.h"

namespace nax::test {

struct OggRecipe {
  // sox effects after "-n", e.g. "synth 1 sine 440".
  std::string effects;
  int rate = 44100;
  int channels = 2;
  // name=value comments, with vorbiscomment's escapes (\r, \n).
  std::vector<std::string> comments;
};

// The encoded file; made once per recipe and test run.
const std::vector<uint8_t>& MakeOgg(const OggRecipe& recipe);
std::unique_ptr<MemoryStream> OggStream(const OggRecipe& recipe);

}  // namespace nax::test
