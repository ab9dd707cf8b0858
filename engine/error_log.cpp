#include "engine/error_log.h"

#include "platform/files.h"

namespace nax {

void ErrorLog::LogLine(std::string_view text) {
  lines_.emplace_back(text);
  if (!files_) return;
  std::string line(text);
  line += "\r\n";
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(line.data()), line.size());
  if (lines_.size() == 1) {
    files_->WriteFileAtomically(kFileName, bytes);
  } else {
    files_->AppendToFile(kFileName, bytes);
  }
}

void ErrorLog::ScriptError(std::string_view message) {
  scriptErrorFlag_ = true;
  std::string line = "[ERROR]:";
  line += message;
  LogLine(line);
}

}  // namespace nax
