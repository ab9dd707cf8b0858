// Whole-file reads and safe writes of disk paths (no name mapping here). A replacing write
// goes through a temporary file in the same folder, flushed and renamed over the old one,
// so a crash or a full disk never leaves a half-written save or settings file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace nax::platform {

// The contents of a regular file of at most `maxBytes`, or nothing. Anything else (a
// folder, a FIFO, a device) is refused without waiting for it.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                  uint64_t maxBytes = UINT64_MAX);

// On failure the old file (if any) is untouched and the temporary file is gone. The
// temporary file is ".<name>.~nax<process id>-XXXXXX" beside the target.
bool ReplaceFileContents(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Removes, anywhere under `root` (links not followed), the temporary files a killed write
// left: those of our pattern whose writer process is gone, or that are older than a minute
// (no write takes that long, and a process id may have been reused). A write in progress
// in another running instance is left alone. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& root);

bool AppendFileContents(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateFolders(const std::filesystem::path& path);

}  // namespace nax::platform
