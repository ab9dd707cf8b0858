/*
 * Keeps the debugger's editor program and parameter template as two lines of DebugData.txt through
 * NameValueFile; writing starts from the file's present lines, so other keys survive.
 */
#include "engine/debug_data.h"

#include <optional>

#include "engine/name_value_file.h"

namespace nax {
namespace {

constexpr std::string_view kEditorProgramKey = "ExcuteScriptApp";
constexpr std::string_view kParameterTemplateKey = "ExcuteScriptParam";

// An empty value removes every line of the key instead of writing "key=", so the file never holds
// an empty setting.
void SetOrRemove(NameValueFile& file, std::string_view key, const std::string& value) {
  if (value.empty()) {
    file.Remove(key);
  } else {
    file.Set(key, value);
  }
}

}  // namespace

void ReadDebugData(DebugData& data, const platform::FileSystem& files) {
  std::optional<NameValueFile> file = ReadWrittenNameValueFile(files, kDebugDataFile);
  if (!file) return;
  data.editorProgram = file->Value(kEditorProgramKey);
  data.parameterTemplate = file->Value(kParameterTemplateKey);
}

bool WriteDebugData(const DebugData& data, platform::FileSystem& files) {
  NameValueFile file = ReadWrittenNameValueFile(files, kDebugDataFile).value_or(NameValueFile());
  SetOrRemove(file, kEditorProgramKey, data.editorProgram);
  SetOrRemove(file, kParameterTemplateKey, data.parameterTemplate);
  return WriteNameValueFile(files, kDebugDataFile, file);
}

}  // namespace nax
