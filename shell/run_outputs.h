// What a run leaves behind when the command line asks for it: the last frame as a PNG,
// every K-th frame in a folder, and the frame budget after which a headless run stops.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "shell/program_options.h"

namespace nax {

class RunOutputs {
 public:
  explicit RunOutputs(const ProgramOptions& commandLine) : commandLine_(commandLine) {}

  // After frame `frame` (1 = the first) was presented.
  void FramePresented(uint64_t frame, std::span<const uint32_t> pixels, int width, int height);
  // Whether the run has used up its --frames budget, counted in frames or, so that a game
  // that stops running frames still ends, in virtual time (5000 ms a frame).
  bool BudgetUsed(uint64_t framesRun, uint64_t nowMs) const;
  // Writes the screenshot; false with `error` set when it cannot be written.
  bool Finish(std::span<const uint32_t> lastFrame, int width, int height, std::string& error) const;

 private:
  const ProgramOptions& commandLine_;
};

}  // namespace nax
