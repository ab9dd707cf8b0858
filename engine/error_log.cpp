#include "engine/error_log.h"

#include "platform/files.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {

using text::operator""_sj;

// A script that fails every frame, or quotes a huge argument, must not fill the disk or
// the error screen: lines are cut, and the list stops growing at its bound.
void ErrorLog::LogLine(std::string_view text) {
  if (listBytes_ > kMaxListBytes) return;
  const std::string_view line = text::CutToBytes(text, kMaxLineBytes);
  listBytes_ += line.size() + 2;  // as the file holds it, with its line end
  if (listBytes_ <= kMaxListBytes) {
    Keep(line);
  } else {
    Keep("以降のエラーは記録しません"_sj);
  }
}

void ErrorLog::Keep(std::string_view text) {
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
