// The controller's virtual files, asked after the data folders: captures of either
// interpreter's screen ("$$$gamethreadimage…", "$$$systemthreadimage…"), the thumbnails of
// save files ("$$$saveimage,<save file>.bmp") and files from
// outside the game ("$$$fileimport,<path>": absolute, or relative to the game folder; never
// a script). Names are compared lower-cased.
#include <charconv>

#include "shell/engine_controller.h"
#include "text/sjis.h"
#include "text/splitter.h"

namespace nax {
namespace {

constexpr std::string_view kBitmapExtension = ".bmp";
constexpr std::string_view kFileImport = "$$$fileimport";
constexpr std::string_view kSaveImage = "$$$saveimage";
constexpr int32_t kUnlimitedLayers = 0xFFFF;

// How a capture name asks a thread's screen to be drawn.
struct CaptureRequest {
  bool systemThread = false;
  bool overlays = true;
  int32_t layerLimit = TNaxScript::kNoLayerLimit;
};

// The second comma-separated piece of a name, cut as the name was given.
std::string SecondPiece(std::string_view name) {
  std::vector<std::string> pieces = text::SplitOutsideQuotes(name, ',');
  return pieces.size() > 1 ? pieces[1] : std::string();
}

// The capture a lower-cased name asks of the thread images named `prefix`, or nothing.
std::optional<CaptureRequest> ParseThreadCapture(std::string_view lowered,
                                                 std::string_view prefix) {
  if (lowered == std::string(prefix) + ",0.bmp") return CaptureRequest{};
  if (lowered == std::string(prefix) + ",1.bmp") return CaptureRequest{.overlays = false};
  const std::string limited = std::string(prefix) + "z";
  if (!lowered.starts_with(limited) || !lowered.ends_with(kBitmapExtension)) return std::nullopt;
  const std::string field =
      SecondPiece(lowered.substr(0, lowered.size() - kBitmapExtension.size()));
  int32_t limit = kUnlimitedLayers;
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), limit);
  if (error != std::errc() || end != field.data() + field.size()) limit = kUnlimitedLayers;
  return CaptureRequest{.layerLimit = limit};
}

std::optional<CaptureRequest> ParseCapture(std::string_view lowered) {
  if (auto capture = ParseThreadCapture(lowered, "$$$gamethreadimage")) return capture;
  auto capture = ParseThreadCapture(lowered, "$$$systemthreadimage");
  if (capture) capture->systemThread = true;
  return capture;
}

// The disk path of "$$$fileimport,<path>": the engine's names carry "\" separators.
std::string ImportedPath(std::string_view name) {
  std::string path = SecondPiece(name);
  for (size_t pos = 0; pos < path.size(); pos = text::NextChar(path, pos)) {
    if (text::CharLength(path, pos) == 1 && path[pos] == '\\') path[pos] = '/';
  }
  return path;
}

// The save file whose thumbnail a name asks for, or nothing.
std::optional<std::string> SaveImageFile(const std::string& name, std::string_view lowered) {
  if (lowered.find(kSaveImage) == std::string::npos || !lowered.ends_with(kBitmapExtension)) {
    return std::nullopt;
  }
  return SecondPiece(std::string_view(name).substr(0, name.size() - kBitmapExtension.size()));
}

}  // namespace

void TNaxSystem::RegisterVirtualFiles() {
  engine_.data.OnDataExists = [this](const std::string& name) { return VirtualFileExists(name); };
  engine_.data.OnDataLoad = [this](const std::string& name) { return LoadVirtualFile(name); };
}

bool TNaxSystem::VirtualFileExists(const std::string& name) {
  const std::string lowered = text::ToLower(name);
  if (ParseCapture(lowered)) return true;
  if (auto file = SaveImageFile(name, lowered)) return saves_ && saves_->Exists(*file);
  if (lowered.find(kFileImport) != std::string::npos) {
    return platform_.files().OutsideFileExists(ImportedPath(name));
  }
  return false;
}

std::unique_ptr<MemoryStream> TNaxSystem::LoadVirtualFile(const std::string& name) {
  const std::string lowered = text::ToLower(name);
  if (auto capture = ParseCapture(lowered)) {
    return CaptureScreen(capture->systemThread ? *systemScript_ : *gameScript_, capture->overlays,
                         capture->layerLimit);
  }
  if (auto file = SaveImageFile(name, lowered)) {
    auto thumbnail = saves_ ? saves_->ReadThumbnail(*file) : std::nullopt;
    return thumbnail ? std::make_unique<MemoryStream>(std::move(*thumbnail)) : nullptr;
  }
  if (lowered.find(kFileImport) != std::string::npos) {
    if (auto bytes = platform_.files().ReadOutsideFile(ImportedPath(name))) {
      return std::make_unique<MemoryStream>(std::move(*bytes));
    }
  }
  return nullptr;
}

// The screen drawn as asked, as a bitmap file; a capture drawn differently from the
// normal frame is followed by the normal one, so the screen stays as it was.
std::unique_ptr<MemoryStream> TNaxSystem::CaptureScreen(TNaxScript& script, bool overlays,
                                                        int32_t layerLimit) {
  script.Compose(RowParity::kEvery, overlays, layerLimit);
  auto stream = std::make_unique<MemoryStream>();
  const bool written = StageOf(script).Compositor()->CaptureToStream(*stream);
  if (!overlays || layerLimit != TNaxScript::kNoLayerLimit) {
    script.Compose(InterlacedRows(), true, TNaxScript::kNoLayerLimit);
  }
  if (!written) return nullptr;
  stream->Seek(0);
  return stream;
}

}  // namespace nax
