/*
 * Uniqueness is kept in Insert alone. Add and a load both go through it, and Remove and IndexOf
 * compare case-insensitively.
 */
#include "data/string_list.h"

#include <cstdint>

#include "text/sjis.h"

namespace nax {
namespace {

// Each saved text takes at least its 2-byte length.
constexpr size_t kMinSavedTextSize = 2;

}  // namespace

void TNaxStringList::Clear() { items_.clear(); }

void TNaxStringList::Add(std::string_view text) { Insert(text); }

void TNaxStringList::Remove(std::string_view text) {
  int index = IndexOf(text);
  if (index >= 0) items_.erase(items_.begin() + index);
}

void TNaxStringList::SaveToStream(MemoryStream& out) const { SaveRecord(*this, out); }

bool TNaxStringList::LoadFromStream(MemoryStream& in) { return LoadRecord(*this, in); }

void TNaxStringList::Sync(Serializer& s) {
  // Clear is virtual, so a subclass's own reset runs here too; a failed read leaves the list
  // empty.
  if (s.IsReading()) Clear();
  // Counting and reading work on this copy, and the list itself is filled only through Insert,
  // which drops duplicate saved texts.
  std::vector<std::string> items = items_;
  s.Count(items, kMinSavedTextSize);
  for (std::string& item : items) s.String16(item);
  if (s.IsReading() && s.Ok()) {
    for (const std::string& item : items) Insert(item);
  }
}

const std::string& TNaxStringList::Item(size_t index) const {
  // A static empty text, so an out-of-range index still yields a valid reference.
  static const std::string none;
  return index < items_.size() ? items_[index] : none;
}

int TNaxStringList::IndexOf(std::string_view text) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (text::EqualsIgnoringCase(items_[i], text)) return int(i);
  }
  return -1;
}

void TNaxStringList::Insert(std::string_view text) {
  if (IndexOf(text) < 0) items_.emplace_back(text);
}

}  // namespace nax
