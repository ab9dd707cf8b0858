// TFileIOLib: a text file of the game data read into lines, for scripts that look up
// "name=value" lines or read lines by number. A saved game keeps only the file's name and
// reads the file again when it is loaded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_lookup.h"
#include "data/memory_stream.h"
#include "data/serializer.h"

namespace nax {

class TFileIOLib {
 public:
  explicit TFileIOLib(const DataLookup& lookup) : lookup_(lookup) {}

  // No lines, no name.
  void Clear();
  // Reads the game data file; false (and nothing changed) when it does not resolve or
  // cannot be read. Lines end with CR LF, LF or CR.
  bool Load(std::string_view name);
  // The value of the first "key=value" line whose key matches, case ignored; else empty.
  std::string Value(std::string_view key) const;
  // Empty when `index` is negative or not below Count().
  std::string Line(int index) const;
  size_t Count() const { return lines_.size(); }
  // The name the file was resolved to.
  const std::string& FileName() const { return fileName_; }
  // Exchanges lines and names (both read the same game data).
  void Swap(TFileIOLib& other) {
    lines_.swap(other.lines_);
    fileName_.swap(other.fileName_);
  }

  void SaveToStream(MemoryStream& out) const;
  // Reads the name and loads that file again (a file gone since leaves no lines); false
  // when the stream is cut short.
  bool LoadFromStream(MemoryStream& in);
  void Sync(Serializer& s);

 private:
  const DataLookup& lookup_;
  std::vector<std::string> lines_;
  std::string fileName_;
};

}  // namespace nax
