/*
 * Loads the game's line-rewriting library with dlopen and calls its entry point on a fixed buffer.
 * Load maps the Windows name to the shared-object name, opens it only from an absolute folder with
 * a plain file name, and looks up the entry point. Rewrite copies a line into the buffer, lets the
 * library change it in place and reads back a NUL-terminated answer. Each Load first closes any
 * library opened before.
 */
#include "plugins/replace/script_replace.h"

#include <dlfcn.h>

#include <array>
#include <cstring>

#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {
namespace {

using text::operator""_sj;

constexpr std::string_view kWindowsSuffix = ".dll";
constexpr std::string_view kLinuxSuffix = ".so";

bool EndsWithIgnoringCase(std::string_view name, std::string_view suffix) {
  return name.size() >= suffix.size() &&
         text::EqualsIgnoringCase(name.substr(name.size() - suffix.size()), suffix);
}

// Rejects the dot names and any name with a slash, backslash or NUL, so the file stays inside the
// folder.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// The name the library has on disk: "SCRREP.dll" is shipped as "SCRREP.so".
std::string DiskName(std::string_view fileName) {
  // The suffix test ignores case, so "SCRREP.DLL" also becomes "SCRREP.so".
  if (!EndsWithIgnoringCase(fileName, kWindowsSuffix)) return std::string(fileName);
  return std::string(fileName.substr(0, fileName.size() - kWindowsSuffix.size())) +
         std::string(kLinuxSuffix);
}

}  // namespace

TScriptReplaceDLL::~TScriptReplaceDLL() { Unload(); }

void TScriptReplaceDLL::Unload() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
  entry_ = nullptr;
}

bool TScriptReplaceDLL::Load(const std::filesystem::path& dllFolder, std::string_view fileName) {
  Unload();
  fileName_ = fileName;
  loadError_.clear();
  std::filesystem::path library = dllFolder / text::Cp932ToUtf8(DiskName(fileName));
  // A relative path would let the loader search the system's library folders.
  bool inGameFolder = dllFolder.is_absolute() && IsPlainFileName(fileName);
  handle_ = inGameFolder ? dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (!handle_) {
    // dlerror is read only when dlopen was tried; otherwise the message names the path.
    const char* reason = inGameFolder ? dlerror() : nullptr;
    std::string detail = reason ? std::string(reason) : library.string();
    loadError_ = "Not Found SCRREP.DLL \r\n(" + text::Utf8ToCp932(detail) + ")";
    return false;
  }
  entry_ = reinterpret_cast<Entry>(dlsym(handle_, kEntryPoint));
  if (!entry_) {
    loadError_ = "関数("_sj + kEntryPoint + ")の所得に失敗しました"_sj;
    // Closes the library so IsLoaded stays false and Rewrite passes lines through.
    Unload();
    return false;
  }
  return true;
}

std::string TScriptReplaceDLL::Rewrite(std::string_view line) const {
  if (!entry_) return std::string(line);
  // Zero-filled, so the copied text is NUL-terminated.
  std::array<char, kBufferSize> buffer{};
  std::string_view fitting = text::CutToBytes(line, kBufferSize - 1);
  std::memcpy(buffer.data(), fitting.data(), fitting.size());
  entry_(buffer.data());
  // Forces a terminator in case the library filled every byte.
  buffer[kBufferSize - 1] = '\0';
  return std::string(buffer.data());
}

}  // namespace nax
