// How a game's file name (CP932, "\" or "/" separators, relative to a root) is taken apart,
// and how one of its components is compared with the entries of a folder on disk, whose
// names are UTF-8 or, for files copied from Windows archives, raw CP932 bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nax::platform {

// One component of a game name in both spellings an entry on disk may have.
struct NameComponent {
  std::string cp932;
  std::string utf8;     // substitutes for bytes CP932 cannot map
  bool utf8IsFaithful;  // false when `utf8` holds a substitute: then only raw bytes match
};

// The components of `name`, or nothing when the name must never resolve: an absolute name
// ("\x", "/x", "C:x"), a ".." component, or a NUL byte. Empty and "." components are
// dropped, so "" and "." name the root itself.
std::optional<std::vector<NameComponent>> SplitGameName(std::string_view name);

// The keys under which names are compared ignoring case. Only ASCII letters fold: in UTF-8
// every byte of a multi-byte character is above 0x7F, so folding byte by byte is safe; in
// CP932 a trail byte may be a letter and is left alone.
std::string FoldUtf8Name(std::string_view utf8);
std::string FoldCp932Name(std::string_view cp932);

// The CP932 spelling of an entry whose name is UTF-8 that CP932 can spell, else nothing
// (the name is then taken to be raw CP932 bytes).
std::optional<std::string> Utf8EntryNameToCp932(std::string_view entry);

// An entry's name as the engine sees it.
inline std::string EntryNameToCp932(std::string_view entry) {
  return Utf8EntryNameToCp932(entry).value_or(std::string(entry));
}

// The name a new entry for `component` gets on disk: UTF-8, or the raw bytes when CP932
// cannot map them all (a substitute would make different names one).
inline const std::string& NewEntryName(const NameComponent& component) {
  return component.utf8IsFaithful ? component.utf8 : component.cp932;
}

}  // namespace nax::platform
