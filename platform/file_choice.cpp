/*
 * Turns a name typed in a file dialog into a normalised path, or into a refusal message that keeps
 * the dialog open.
 */
#include "platform/file_choice.h"

#include "text/encoding.h"

namespace nax::platform {

using text::operator""_sj;

FileChoice ChooseFile(const FileDialogRequest& request, const std::filesystem::path& folder,
                      std::string_view name) {
  namespace fs = std::filesystem;
  if (name.empty()) return Refusal{"ファイル名を入力してください。"_sj};
  fs::path path = fs::path(text::Cp932ToUtf8(name));
  if (path.is_relative()) path = folder / path;
  // With "txt" as the default extension, "save" becomes "save.txt", while "save.dat" is left as it
  // is.
  if (!path.has_extension() && !request.defaultExtension.empty()) {
    path += "." + text::Cp932ToUtf8(request.defaultExtension);
  }
  std::error_code error;
  if (fs::is_directory(path, error)) return Refusal{"フォルダは選べません。"_sj};
  // A path whose type cannot be read counts as not found.
  if (request.mode == FileDialogMode::kOpen && !fs::is_regular_file(path, error)) {
    return Refusal{"ファイルが見つかりません。"_sj};
  }
  return path.lexically_normal();
}

}  // namespace nax::platform
