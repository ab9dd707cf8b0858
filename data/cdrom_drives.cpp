/*
 * Finds a mounted optical disc that holds a given folder. The mount table is read through the file
 * system and split into lines and space-separated fields. The mount point of each iso9660 or udf
 * entry is unescaped, and each is opened as a file system in table order until one has the folder.
 * The text form puts the disc's mount point, converted to CP932, ahead of the folder.
 */
#include "data/cdrom_drives.h"

#include <optional>
#include <vector>

#include "text/encoding.h"

namespace nax {
namespace {

bool IsFieldSpace(char c) { return c == ' ' || c == '\t'; }

// The mount table escapes space, tab, newline and backslash as "\ooo" (three octal digits).
std::string DecodeMountField(std::string_view field) {
  std::string decoded;
  for (size_t pos = 0; pos < field.size(); ++pos) {
    // A backslash is an escape only when three more characters follow and all are octal digits, so
    // "\040" becomes a space (4*8 = 32), while "\x" or a trailing "\12" is copied as it is.
    bool escaped = field[pos] == '\\' && pos + 3 < field.size();
    if (escaped) {
      int value = 0;
      for (size_t i = 1; i <= 3 && escaped; ++i) {
        char digit = field[pos + i];
        escaped = digit >= '0' && digit <= '7';
        value = value * 8 + (digit - '0');
      }
      if (escaped) {
        decoded += char(value);
        pos += 3;
        continue;
      }
    }
    decoded += field[pos];
  }
  return decoded;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && IsFieldSpace(line[pos])) ++pos;
    size_t start = pos;
    while (pos < line.size() && !IsFieldSpace(line[pos])) ++pos;
    if (pos > start) fields.push_back(line.substr(start, pos - start));
  }
  return fields;
}

// Mount points of iso9660 and udf file systems, in table order.
std::vector<std::string> OpticalDiscMountPoints(std::string_view table) {
  std::vector<std::string> mountPoints;
  while (!table.empty()) {
    size_t end = table.find('\n');
    std::string_view line = table.substr(0, end);
    // A last line without a newline is still read, and the table is then emptied so the loop ends.
    table = end == std::string_view::npos ? std::string_view() : table.substr(end + 1);
    std::vector<std::string_view> fields = SplitFields(line);
    // The second field is the mount point and the third the file system type; lines with fewer
    // fields are skipped.
    if (fields.size() >= 3 && (fields[2] == "iso9660" || fields[2] == "udf")) {
      mountPoints.push_back(DecodeMountField(fields[1]));
    }
  }
  return mountPoints;
}

}  // namespace

std::unique_ptr<platform::FileSystem> OpenDiscHoldingFolder(const platform::FileSystem& files,
                                                            std::string_view folder,
                                                            std::string_view mountsFile) {
  std::optional<std::vector<uint8_t>> table = files.ReadOutsideFile(mountsFile);
  if (!table) return nullptr;
  std::string_view text(reinterpret_cast<const char*>(table->data()), table->size());
  for (const std::string& mountPoint : OpticalDiscMountPoints(text)) {
    std::string error;
    auto disc = platform::FileSystem::Open(mountPoint, files.WritableRoot(), &error);
    if (disc && disc->FolderExists(folder)) return disc;
  }
  return nullptr;
}

std::string FindFolderOnCdromDrives(const platform::FileSystem& files, std::string_view folder,
                                    std::string_view mountsFile) {
  auto disc = OpenDiscHoldingFolder(files, folder, mountsFile);
  if (!disc) return {};
  return text::Utf8ToCp932(disc->GameFolder().string()) + "/" + std::string(folder);
}

}  // namespace nax
