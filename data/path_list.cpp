#include "data/path_list.h"

#include <cstdint>

#include "text/sjis.h"

namespace nax {
namespace {

// A final 0x5C that is the second byte of a Shift-JIS pair (as in "ソ") is no separator.
bool EndsWithSeparator(std::string_view folder) {
  size_t last = 0;
  for (size_t at = 0; at < folder.size(); at = text::NextChar(folder, at)) last = at;
  return !folder.empty() && last == folder.size() - 1 && folder[last] == '\\';
}

std::string AsFolder(std::string_view folder) {
  std::string result(folder);
  if (!EndsWithSeparator(folder)) result += '\\';
  return result;
}

}  // namespace

void TNaxPath::Clear() {
  TNaxStringList::Clear();
  locked_ = false;
}

void TNaxPath::Add(std::string_view folder) { Insert(AsFolder(folder)); }

void TNaxPath::Remove(std::string_view folder) { TNaxStringList::Remove(AsFolder(folder)); }

void TNaxPath::Sync(Serializer& s) {
  TNaxStringList::Sync(s);
  s.Bool(locked_);
}

std::string TNaxPath::Resolve(std::string_view name, bool logIt) const {
  if (!exists_) return {};
  std::string taken(name);
  if (!exists_(taken)) {
    taken.clear();
    for (size_t i = 0; i < Count() && taken.empty(); ++i) {
      std::string candidate = Item(i) + std::string(name);
      if (exists_(candidate)) taken = std::move(candidate);
    }
  }
  if (!taken.empty() && logIt && fileLog_) fileLog_(taken);
  return taken;
}

}  // namespace nax
