// The debugger's own settings, "DebugData.txt" in the writable root: the external editor
// that opens script files and its parameter template ("%%%f" file, "%%%l" line).
#pragma once

#include <string>
#include <string_view>

namespace nax::platform {
class FileSystem;
}

namespace nax {

inline constexpr std::string_view kDebugDataFile = "DebugData.txt";

struct DebugData {
  std::string editorProgram;      // "ExcuteScriptApp", CP932
  std::string parameterTemplate;  // "ExcuteScriptParam", CP932
};

// Fills both settings from the file; a missing or unreadable file leaves them as they are.
void ReadDebugData(DebugData& data, const platform::FileSystem& files);

// Sets both keys in the file (an empty setting removes its line), keeping every other
// line, and writes it atomically. False when it could not be written.
bool WriteDebugData(const DebugData& data, platform::FileSystem& files);

}  // namespace nax
