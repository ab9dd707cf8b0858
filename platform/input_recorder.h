// Writes the player's input of a real session in the input file format (--record), so
// the session can be replayed headless. Pointer moves within one frame are written once,
// at their last position: the engine reads the position once a frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/input_file.h"

namespace nax::platform {

class InputRecorder {
 public:
  static std::unique_ptr<InputRecorder> Create(const std::filesystem::path& path,
                                               std::string* error);
  explicit InputRecorder(std::ostream& out);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  void Record(const InputEntry& entry);

 private:
  void WriteLine(const InputEntry& entry);
  void FlushPendingMove();

  std::unique_ptr<std::ofstream> file_;  // when the recorder writes its own file
  std::ostream& out_;
  std::optional<InputEntry> pendingMove_;
};

}  // namespace nax::platform
