/*
 * Backs TFileIOLib. Load resolves a name through the data lookup, splits the file into lines and
 * records the resolved name. Value and Line read those lines. Sync carries only the name and
 * reloads the file when reading.
 */
#include "data/file_io.h"

#include <memory>

#include "text/lines.h"
#include "text/sjis.h"

namespace nax {
void TFileIOLib::Clear() {
  lines_.clear();
  fileName_.clear();
}

bool TFileIOLib::Load(std::string_view name) {
  std::string resolved = lookup_.ResolveGameData(name);
  if (resolved.empty()) return false;
  std::unique_ptr<MemoryStream> file = lookup_.LoadGameData(resolved);
  if (!file) return false;
  lines_ = text::SplitLines(file->View());
  fileName_ = std::move(resolved);
  return true;
}

std::string TFileIOLib::Value(std::string_view key) const {
  for (const std::string& line : lines_) {
    size_t equals = line.find('=');
    if (equals != std::string::npos &&
        text::EqualsIgnoringCase(std::string_view(line).substr(0, equals), key)) {
      return line.substr(equals + 1);
    }
  }
  return {};
}

std::string TFileIOLib::Line(int index) const {
  return index >= 0 && size_t(index) < lines_.size() ? lines_[size_t(index)] : std::string();
}

void TFileIOLib::SaveToStream(MemoryStream& out) const { SaveRecord(*this, out); }

bool TFileIOLib::LoadFromStream(MemoryStream& in) { return LoadRecord(*this, in); }

void TFileIOLib::Sync(Serializer& s) {
  std::string name = fileName_;
  s.String16(name);
  // When reading, a failed stream leaves the object as it was; otherwise it is cleared first, so a
  // file that no longer resolves leaves no lines and no name.
  if (s.IsWriting() || !s.Ok()) return;
  Clear();
  if (!name.empty()) Load(name);
}

}  // namespace nax
