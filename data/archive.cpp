/*
 * Reads and writes the archive format. It is a 256-byte header (compressed flag, magic, entry
 * count, zero padding), then a directory of 268-byte entries (offset, stored size, unpacked size,
 * NUL-padded 256-byte ID), then the payloads back to back. ReadArchiveEntry checks the header,
 * finds the entry with FindEntry, checks its range against the buffer, and then either copies the
 * bytes or expands them from byte pairs. Any malformed input throws ETRKError through
 * ThrowNotArchive or ThrowNoSuchId. WriteArchive builds the same layout, working out each offset
 * before any payload is written.
 */
#include "data/archive.h"

#include "data/byte_pair.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {
namespace {

using text::operator""_sj;

constexpr std::string_view kMagic = "TRK0";
constexpr uint32_t kCompressedFlag = 1;

[[noreturn]] void ThrowNotArchive() {
  throw ETRKError("Velkor Archiveの扱えるデータではありません"_sj);
}

[[noreturn]] void ThrowNoSuchId(std::string_view id) {
  std::string message = "アーカイブ内には指定されたID '%s' を持つデータが見つかりません"_sj;
  // Puts the ID where the placeholder stands in the message.
  message.replace(message.find("%s"), 2, id);
  throw ETRKError(message);
}

MemoryStream CopyRange(std::span<const uint8_t> bytes, size_t offset, size_t size) {
  auto range = bytes.subspan(offset, size);
  return MemoryStream(std::vector<uint8_t>(range.begin(), range.end()));
}

ArchiveDirectoryEntry FindEntry(std::span<const uint8_t> archive, const ArchiveHeader& header,
                                std::string_view id) {
  // For example, 3 entries need 804 bytes after the header. The caller has already checked that
  // the archive holds the whole header, so the subtraction cannot wrap.
  size_t directorySize = size_t(header.entryCount) * kArchiveEntrySize;
  if (archive.size() - kArchiveHeaderSize < directorySize) ThrowNotArchive();
  MemoryStream directory = CopyRange(archive, kArchiveHeaderSize, directorySize);
  ArchiveDirectoryEntry entry;
  for (uint32_t i = 0; i < header.entryCount; ++i) {
    if (!ReadArchiveDirectoryEntry(directory, entry)) ThrowNotArchive();
    // Only the first matching ID counts. If it has offset 0 the search stops and reports no such
    // ID, so a later entry with the same ID is never used.
    if (text::EqualsIgnoringCase(entry.id, id)) {
      if (entry.offset == 0) break;
      return entry;
    }
  }
  ThrowNoSuchId(id);
}

}  // namespace

bool ReadArchiveHeader(MemoryStream& in, ArchiveHeader& header) {
  std::string magic;
  // The fields are read in order: the flag, the magic, then the count. The last step skips the
  // header's remaining 244 bytes, since 12 have been read.
  return in.ReadU32(header.compressed) && in.ReadBytes(magic, kMagic.size()) && magic == kMagic &&
         in.ReadU32(header.entryCount) && in.Skip(kArchiveHeaderSize - 12);
}

void WriteArchiveHeader(MemoryStream& out, const ArchiveHeader& header) {
  out.WriteU32(header.compressed);
  out.WriteBytes(kMagic);
  out.WriteU32(header.entryCount);
  out.Write(std::vector<uint8_t>(kArchiveHeaderSize - 12));
}

bool ReadArchiveDirectoryEntry(MemoryStream& in, ArchiveDirectoryEntry& entry) {
  std::string id;
  if (!in.ReadU32(entry.offset) || !in.ReadU32(entry.storedSize) ||
      !in.ReadU32(entry.unpackedSize) || !in.ReadBytes(id, kArchiveIdSize)) {
    return false;
  }
  // The ID is cut at its first NUL; if the field has none, all 256 bytes stay.
  entry.id = id.substr(0, id.find('\0'));
  return true;
}

void WriteArchiveDirectoryEntry(MemoryStream& out, const ArchiveDirectoryEntry& entry) {
  out.WriteU32(entry.offset);
  out.WriteU32(entry.storedSize);
  out.WriteU32(entry.unpackedSize);
  std::vector<uint8_t> idField(kArchiveIdSize);
  // The ID is limited to 255 bytes, so the field always ends with at least one NUL.
  std::string_view id = text::CutToBytes(entry.id, kArchiveIdSize - 1);
  std::copy(id.begin(), id.end(), idField.begin());
  out.Write(idField);
}

std::unique_ptr<MemoryStream> ReadArchiveEntry(std::span<const uint8_t> archive,
                                               std::string_view id, size_t maxEntrySize) {
  if (archive.size() < kArchiveHeaderSize) ThrowNotArchive();
  MemoryStream headerStream = CopyRange(archive, 0, kArchiveHeaderSize);
  ArchiveHeader header;
  if (!ReadArchiveHeader(headerStream, header)) ThrowNotArchive();
  ArchiveDirectoryEntry entry = FindEntry(archive, header, id);

  // Any flag value other than 1 means the entries are stored as they are. A packed entry takes
  // storedSize bytes from the archive.
  bool compressed = header.compressed == kCompressedFlag;
  size_t size = compressed ? entry.storedSize : entry.unpackedSize;
  // This is written as a subtraction so offset + size cannot overflow. For example, a 1000-byte
  // archive with offset 900 and size 200 leaves 100 < 200, so it throws.
  if (entry.offset > archive.size() || archive.size() - entry.offset < size) ThrowNotArchive();
  std::span<const uint8_t> stored = archive.subspan(entry.offset, size);
  if (!compressed) return std::make_unique<MemoryStream>(std::vector(stored.begin(), stored.end()));

  // The size is capped before expanding, at 256 MiB by default.
  if (entry.unpackedSize > maxEntrySize) ThrowNotArchive();
  std::optional<std::vector<uint8_t>> unpacked = ExpandBytePairs(stored, entry.unpackedSize);
  if (!unpacked) ThrowNotArchive();
  unpacked->resize(entry.unpackedSize);  // a short expansion leaves the rest zero
  return std::make_unique<MemoryStream>(std::move(*unpacked));
}

std::unique_ptr<MemoryStream> ReadArchiveEntry(const platform::FileSystem& files,
                                               std::string_view archiveName, std::string_view id) {
  std::optional<std::vector<uint8_t>> archive = files.ReadFile(archiveName);
  if (!archive) ThrowNotArchive();
  return ReadArchiveEntry(*archive, id);
}

std::vector<uint8_t> WriteArchive(std::span<const ArchiveFile> files, bool compress) {
  MemoryStream out;
  // Payloads begin after the header and the whole directory: with 2 files, 256 + 536 = 792. Each
  // later offset adds the size of the payload before it. The directory is written first, and the
  // buffered payloads follow in the same order.
  WriteArchiveHeader(out, {compress ? kCompressedFlag : 0, uint32_t(files.size())});
  std::vector<std::vector<uint8_t>> payloads;
  size_t offset = kArchiveHeaderSize + files.size() * kArchiveEntrySize;
  for (const ArchiveFile& file : files) {
    // storedSize records the packed length and unpackedSize the original length, so the reader
    // knows both.
    payloads.push_back(compress ? PackBytePairs(file.bytes) : file.bytes);
    WriteArchiveDirectoryEntry(out, {uint32_t(offset), uint32_t(payloads.back().size()),
                                     uint32_t(file.bytes.size()), file.id});
    offset += payloads.back().size();
  }
  for (const auto& payload : payloads) out.Write(payload);
  return out.TakeBytes();
}

}  // namespace nax
