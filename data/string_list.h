// TNaxStringList: an ordered list of texts in which each text occurs once, case ignored;
// saved as a 32-bit count followed by each text with its 16-bit length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/memory_stream.h"
#include "data/serializer.h"

namespace nax {

class TNaxStringList {
 public:
  virtual ~TNaxStringList() = default;

  virtual void Clear();
  // Ignored when the text is already present.
  virtual void Add(std::string_view text);
  virtual void Remove(std::string_view text);
  void SaveToStream(MemoryStream& out) const;
  // Replaces the list; false when the stream is cut short or its count is impossible.
  bool LoadFromStream(MemoryStream& in);
  virtual void Sync(Serializer& s);

  size_t Count() const { return items_.size(); }
  // Empty when `index` is not below Count().
  const std::string& Item(size_t index) const;
  int IndexOf(std::string_view text) const;

 protected:
  // Appends `text` unless present, exactly as given.
  void Insert(std::string_view text);

 private:
  std::vector<std::string> items_;
};

}  // namespace nax
