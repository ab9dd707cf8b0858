// The game's optional line-rewriting plug-in: native code the game ships in its own DLL
// folder, called with every script line before the reader's replacement table runs.
// Its entry point is extern "C" void SRReplace(char* buffer) over a 1024-byte buffer.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace nax {

class TScriptReplaceDLL {
 public:
  static constexpr size_t kBufferSize = 1024;
  static constexpr std::string_view kDefaultName = "SCRREP.dll";
  static constexpr const char* kEntryPoint = "SRReplace";

  TScriptReplaceDLL() = default;
  ~TScriptReplaceDLL();
  TScriptReplaceDLL(const TScriptReplaceDLL&) = delete;
  TScriptReplaceDLL& operator=(const TScriptReplaceDLL&) = delete;

  // Loads `fileName` from `dllFolder`, which must be absolute; a name ending ".dll" is
  // looked up as the same name ending ".so", and it must be a plain file name. False when
  // the library is missing or has no entry point: LoadError() then says why, and lines
  // are passed through unchanged.
  bool Load(const std::filesystem::path& dllFolder, std::string_view fileName = kDefaultName);
  bool IsLoaded() const { return entry_ != nullptr; }
  const std::string& FileName() const { return fileName_; }
  const std::string& LoadError() const { return loadError_; }

  // The plug-in's rewriting of `line`. A line longer than the buffer's 1023 bytes of text
  // is cut there on a character boundary, and the answer always ends within the buffer.
  std::string Rewrite(std::string_view line) const;

 private:
  void Unload();

  using Entry = void (*)(char*);
  void* handle_ = nullptr;
  Entry entry_ = nullptr;
  std::string fileName_{kDefaultName};
  std::string loadError_;
};

}  // namespace nax
