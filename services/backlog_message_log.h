// The backlog records as the message windows fill them.
#pragma once

#include <string>

#include "graphics/objects/message_host.h"
#include "services/backlog_records.h"

namespace nax {

// Feeds each message a window reports into the backlog store.
class BacklogMessageLog final : public MessageLog {
 public:
  explicit BacklogMessageLog(TNaxLogData& records) : records_(records) {}

  void Add(std::string_view text, std::string_view name, int32_t gain, int32_t volume,
           int32_t skipThreshold, int32_t startMs, std::string_view voice) override {
    // The call hands over its arguments as text, name, gain, volume, skip threshold, start and
    // voice, while the braced list follows the entry's field order: name, text, voice, then the
    // numbers.
    records_.Add({std::string(name), std::string(text), std::string(voice), skipThreshold, startMs,
                  volume, gain});
  }

 private:
  TNaxLogData& records_;
};

}  // namespace nax
