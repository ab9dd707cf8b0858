#include "data/path_list.h"

#include <cstdint>

#include "text/file_names.h"

namespace nax {
namespace {

std::string AsFolder(std::string_view folder) {
  std::string result(folder);
  // A final 0x5C that is the second byte of a Shift-JIS pair (as in "ソ") is no separator.
  if (!text::EndsWithSingleByte(folder, '\\')) result += '\\';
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
