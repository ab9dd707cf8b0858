// The error list and "ERRORLOG.txt": every script and data error of a run is reported here
// once. The error screen shows the list; the frame step and the interpreter poll the
// script-error flag.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nax::platform {
class FileSystem;
}

namespace nax {

class ErrorLog {
 public:
  // The log file goes to `files`' writable root; with no file system only the list is kept.
  explicit ErrorLog(platform::FileSystem* files) : files_(files) {}

  // Appends a line to the list and to the log file: the first line of a list (after the
  // start or a clear) creates the file anew, later ones are appended. Write failures are
  // ignored. A line keeps its first kMaxLineBytes; once a list holds kMaxListBytes, one
  // line says that the rest was dropped and nothing more is kept until a clear.
  void LogLine(std::string_view text);
  // Sets the script-error flag and logs "[ERROR]:" followed by the message.
  void ScriptError(std::string_view message);
  // Empties the list; the file is recreated by the next line.
  void ClearErrors() {
    lines_.clear();
    listBytes_ = 0;
  }

  const std::vector<std::string>& Lines() const { return lines_; }
  bool ScriptErrorFlag() const { return scriptErrorFlag_; }
  void ClearScriptErrorFlag() { scriptErrorFlag_ = false; }

  static constexpr std::string_view kFileName = "ERRORLOG.txt";
  static constexpr size_t kMaxLineBytes = 1024;
  static constexpr size_t kMaxListBytes = size_t{1} << 20;

 private:
  void Keep(std::string_view line);

  platform::FileSystem* files_;
  std::vector<std::string> lines_;
  size_t listBytes_ = 0;
  bool scriptErrorFlag_ = false;
};

}  // namespace nax
