/*
 * Writes the files a run asks for and decides when a --frames budget is spent. Each method reads
 * only the options it was built with, and does nothing for an absent option.
 */
#include "shell/run_outputs.h"

#include <cstdio>

#include "graphics/core/png_writer.h"
#include "platform/disk_io.h"

namespace nax {
namespace {

constexpr uint64_t kVirtualMsPerBudgetFrame = 5000;

bool WritePng(const std::filesystem::path& path, std::span<const uint32_t> pixels, int width,
              int height) {
  // A size mismatch writes nothing; for example, 800 by 600 needs exactly 480000 pixels.
  if (pixels.size() != size_t(width) * size_t(height)) return false;
  std::vector<uint8_t> png = EncodePng(pixels.data(), width, height);
  return !png.empty() && platform::ReplaceFileContents(path, png);
}

std::string FrameFileName(uint64_t frame) {
  char name[32];
  // Zero padded to six digits, so frame 42 is frame-000042.png; from one million on, the name just
  // grows.
  std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(frame));
  return name;
}

}  // namespace

void RunOutputs::FramePresented(uint64_t frame, std::span<const uint32_t> pixels, int width,
                                int height) {
  // With --every 3, frames 3, 6 and 9 are written.
  if (!commandLine_.dumpFramesFolder || frame % commandLine_.dumpEvery != 0) return;
  platform::CreateFolders(*commandLine_.dumpFramesFolder);
  WritePng(*commandLine_.dumpFramesFolder / FrameFileName(frame), pixels, width, height);
}

bool RunOutputs::BudgetUsed(uint64_t framesRun, uint64_t nowMs) const {
  if (!commandLine_.frames) return false;
  // With --frames 10, the run stops after 10 frames or once the clock passes 50000 ms.
  return framesRun >= *commandLine_.frames ||
         nowMs > *commandLine_.frames * kVirtualMsPerBudgetFrame;
}

bool RunOutputs::Finish(std::span<const uint32_t> lastFrame, int width, int height,
                        std::string& error) const {
  if (commandLine_.screenshot && !WritePng(*commandLine_.screenshot, lastFrame, width, height)) {
    error = "cannot write the screenshot " + commandLine_.screenshot->string();
    return false;
  }
  return true;
}

}  // namespace nax
