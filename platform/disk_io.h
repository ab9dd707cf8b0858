// Whole-file reads and safe writes of disk paths (no name mapping here). A replacing write
// goes through a temporary file in the same folder, flushed and renamed over the old one,
// so a crash or a full disk never leaves a half-written save or settings file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace nax::platform {

// The contents of a regular file of at most `maxBytes`, or nothing. Anything else (a
// folder, a FIFO, a device) is refused without waiting for it.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                  uint64_t maxBytes = UINT64_MAX);

// On failure the old file (if any) is untouched and the temporary file is gone. The
// temporary file is ".<name>.~nax<process id>-XXXXXX" beside the target.
bool ReplaceFileContents(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// The steps of a replacing write at which a crash test can stop it.
enum class WritePoint : uint8_t {
  kTemporaryCreated,    // "created"
  kPartlyWritten,       // "partial": half of the bytes are in the temporary file
  kWrittenBeforeSync,   // "written"
  kSyncedBeforeRename,  // "synced"
  kRenamed,             // "renamed": the new file is in place, its folder not yet synced
};

// A fault for crash tests: the replacing write that is the (skip + 1)-th to reach `point`
// ends the process there with SIGKILL, or (kill false) fails as a full disk would.
struct WriteFault {
  WritePoint point = WritePoint::kTemporaryCreated;
  uint32_t skip = 0;
  bool kill = true;
};

// "POINT[:SKIP][:fail]", POINT one of the names above; nothing for anything else.
std::optional<WriteFault> ParseWriteFault(std::string_view text);
// Arms the fault for the rest of the process (none: writes go through).
void SetWriteFault(std::optional<WriteFault> fault);

// Removes, anywhere under `root` (links not followed), the temporary files a killed write
// left: those of our pattern whose writer process is gone, or that are older than a minute
// (no write takes that long, and a process id may have been reused). A write in progress
// in another running instance is left alone. Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& root);

bool AppendFileContents(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// Creates the folder and its missing parents; true when it exists afterwards.
bool CreateFolders(const std::filesystem::path& path);

}  // namespace nax::platform
