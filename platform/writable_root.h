// Where the engine writes (saves, settings, logs): one root per run, chosen at start-up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace nax::platform {

struct WritableRootInputs {
  std::filesystem::path gameFolder;                   // absolute
  std::optional<std::filesystem::path> explicitRoot;  // --write-root
  std::optional<std::filesystem::path> xdgDataHome;   // $XDG_DATA_HOME when set and absolute
  std::optional<std::filesystem::path> home;          // $HOME
  std::function<bool(const std::filesystem::path&)> isWritable;
};

// The explicit root when given; else the game folder when it is writable; else
// <data home>/nax/<game folder name>-<8 hex digits of the FNV-1a hash of its full path>,
// with <data home> = $XDG_DATA_HOME or $HOME/.local/share. Nothing when none applies.
std::optional<std::filesystem::path> ChooseWritableRoot(const WritableRootInputs& inputs);

// Whether a file can really be created in `folder` (a permission check alone would say
// yes for root on a read-only mount or under /proc). Leaves no file behind.
bool CanCreateFilesIn(const std::filesystem::path& folder);

// The process's own environment: $XDG_DATA_HOME, $HOME and the real writability test.
WritableRootInputs WritableRootInputsFromEnvironment(
    const std::filesystem::path& gameFolder,
    const std::optional<std::filesystem::path>& explicitRoot);

uint32_t Fnv1a32(std::string_view bytes);

}  // namespace nax::platform
