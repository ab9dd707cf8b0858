// Plays a parsed input file: hands each action to its target once its frame has come.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/input_file.h"

namespace nax::platform {

class InputPlayer {
 public:
  struct Targets {
    std::function<void(const Event&)> event;
    std::function<void(const DialogAnswer&)> answer;
    std::function<void(const ClockStall&)> stall;
  };

  InputPlayer(std::vector<InputEntry> entries, Targets targets)
      : entries_(std::move(entries)), targets_(std::move(targets)) {}

  // Applies every action of frames up to `frame` not applied before.
  void ApplyUpTo(uint64_t frame) {
    for (; next_ < entries_.size() && entries_[next_].frame <= frame; ++next_) {
      std::visit([this](const auto& action) { Apply(action); }, entries_[next_].action);
    }
  }

 private:
  void Apply(const Event& event) { targets_.event(event); }
  void Apply(const DialogAnswer& answer) { targets_.answer(answer); }
  void Apply(const ClockStall& stall) { targets_.stall(stall); }

  std::vector<InputEntry> entries_;
  Targets targets_;
  size_t next_ = 0;
};

}  // namespace nax::platform
