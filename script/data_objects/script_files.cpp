/*
 * Maps script paths to disk paths and relative names, and gates every write. Write first checks
 * for the picked file; otherwise it needs a name under the writable root from WrittenName.
 * Separators are swapped one character at a time, so CP932 double-byte characters are never split.
 */
#include "script/data_objects/script_files.h"

#include "platform/disk_io.h"
#include "platform/files.h"
#include "text/encoding.h"
#include "text/file_names.h"
#include "text/sjis.h"

namespace nax {
namespace {

namespace fs = std::filesystem;

// Every single-byte `from` replaced; a pair ending in the same byte (ソ 83 5C) stays whole.
std::string ReplaceSingleBytes(std::string_view text, char from, char to) {
  std::string out(text);
  for (size_t pos = 0; pos < out.size(); pos = text::NextChar(out, pos)) {
    if (text::CharLength(out, pos) == 1 && out[pos] == from) out[pos] = to;
  }
  return out;
}

bool IsAbsolute(std::string_view scriptPath) {
  // Only a leading separator makes a path absolute. Anything else, a drive letter included, is
  // taken relative to the game folder.
  return !scriptPath.empty() && (scriptPath[0] == '\\' || scriptPath[0] == '/');
}

}  // namespace

std::string ScriptFiles::DiskForm(std::string_view scriptPath) {
  return ReplaceSingleBytes(scriptPath, '\\', '/');
}

std::string ScriptFiles::ScriptPathText(const fs::path& path) {
  return ReplaceSingleBytes(text::Utf8ToCp932(path.native()), '/', '\\');
}

const fs::path& ScriptFiles::WritableRoot() const { return files_.WritableRoot(); }

std::string ScriptFiles::GameFolderText() const {
  std::string folder = ScriptPathText(files_.GameFolder());
  // The test is for a single byte, so a folder ending in a double-byte character whose trail byte
  // is "\" still gets its separator.
  if (!text::EndsWithSingleByte(folder, '\\')) folder += '\\';
  return folder;
}

fs::path ScriptFiles::DiskPath(std::string_view scriptPath) const {
  const fs::path path(text::Cp932ToUtf8(DiskForm(scriptPath)));
  return IsAbsolute(scriptPath) ? path : files_.GameFolder() / path;
}

std::optional<std::string> ScriptFiles::RelativeName(std::string_view scriptPath) const {
  // A relative path comes back as written, backslashes included. For an absolute path the writable
  // root is tried before the game folder.
  if (!IsAbsolute(scriptPath)) return std::string(scriptPath);
  const std::string disk = DiskForm(scriptPath);
  if (std::optional<std::string> name = files_.WrittenRelativeName(disk)) return name;
  return files_.GameRelativeName(disk);
}

bool ScriptFiles::IsPicked(std::string_view scriptPath) const {
  return !picked_.empty() && IsAbsolute(scriptPath) &&
         DiskPath(scriptPath).lexically_normal() == picked_;
}

bool ScriptFiles::Exists(std::string_view scriptPath) const {
  if (std::optional<std::string> name = RelativeName(scriptPath)) {
    return files_.WrittenFileExists(*name);
  }
  return files_.OutsideFileExists(DiskForm(scriptPath));
}

std::optional<std::string> ScriptFiles::WrittenName(std::string_view scriptPath) const {
  if (IsAbsolute(scriptPath)) return files_.WrittenRelativeName(DiskForm(scriptPath));
  // An absolute path may be written only under the writable root. An empty relative path has no
  // name to write to.
  if (scriptPath.empty()) return std::nullopt;
  return std::string(scriptPath);
}

bool ScriptFiles::Write(std::string_view scriptPath, std::span<const uint8_t> bytes) {
  if (IsPicked(scriptPath)) return platform::ReplaceFileContents(picked_, bytes);
  std::optional<std::string> name = WrittenName(scriptPath);
  return name && files_.WriteFileAtomically(*name, bytes);
}

}  // namespace nax
