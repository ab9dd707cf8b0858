// The packed archive: many files under text IDs in one file, stored or byte-pair packed.
// Reader and writer share the field layout below, so the format is defined here only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/memory_stream.h"
#include "platform/files.h"

namespace nax {

// Raised by the archive reader (only there): the message is CP932 and names the fault,
// "not archive data" or "no entry with this ID". Callers that read archives catch it.
class ETRKError : public std::runtime_error {
 public:
  explicit ETRKError(const std::string& message) : std::runtime_error(message) {}
};

inline constexpr size_t kArchiveHeaderSize = 256;
inline constexpr size_t kArchiveEntrySize = 268;
inline constexpr size_t kArchiveIdSize = 256;
// The largest entry the reader unpacks; a bigger stated size is not archive data.
inline constexpr size_t kMaxArchiveEntrySize = 256u << 20;

struct ArchiveHeader {
  uint32_t compressed = 0;  // 1: every entry is byte-pair packed; else stored
  uint32_t entryCount = 0;
};

struct ArchiveDirectoryEntry {
  uint32_t offset = 0;  // 0: the entry counts as absent
  uint32_t storedSize = 0;
  uint32_t unpackedSize = 0;
  std::string id;  // CP932, at most 255 bytes
};

// Field by field; false when the stream ends early or (header) the magic is wrong.
bool ReadArchiveHeader(MemoryStream& in, ArchiveHeader& header);
void WriteArchiveHeader(MemoryStream& out, const ArchiveHeader& header);
bool ReadArchiveDirectoryEntry(MemoryStream& in, ArchiveDirectoryEntry& entry);
void WriteArchiveDirectoryEntry(MemoryStream& out, const ArchiveDirectoryEntry& entry);

// The entry whose ID matches `id` ignoring ASCII case (the first in directory order), as a
// stream of its unpacked size positioned at the start. Throws ETRKError.
std::unique_ptr<MemoryStream> ReadArchiveEntry(std::span<const uint8_t> archive,
                                               std::string_view id,
                                               size_t maxEntrySize = kMaxArchiveEntrySize);
// The same for a game-relative archive file; an unreadable file is not archive data.
std::unique_ptr<MemoryStream> ReadArchiveEntry(const platform::FileSystem& files,
                                               std::string_view archiveName, std::string_view id);

struct ArchiveFile {
  std::string id;
  std::vector<uint8_t> bytes;
};

// A whole archive holding `files` in order, byte-pair packed when `compress` is set.
std::vector<uint8_t> WriteArchive(std::span<const ArchiveFile> files, bool compress);

}  // namespace nax
