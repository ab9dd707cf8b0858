// The engine's name-value text files (game definition, settings, message table, font and
// voice lists, layouts): lines of name "=" value, names matched ignoring case, first line
// wins. Lines the engine does not know are kept, so rewriting a file never loses them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nax::platform {
class FileSystem;
}

namespace nax {

class NameValueFile {
 public:
  NameValueFile() = default;
  // CR LF, LF and CR all end a line; a line break at the very end adds no empty line.
  explicit NameValueFile(std::string_view text);
  explicit NameValueFile(std::span<const uint8_t> bytes)
      : NameValueFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
  }

  // The value of the first line whose name (everything before its first "=", untrimmed)
  // equals `name` ignoring case; nothing when no line has that name.
  std::optional<std::string_view> Find(std::string_view name) const;
  // The value, or an empty text when the name is missing.
  std::string Value(std::string_view name) const;
  // Decimal or "$" hexadecimal (an optional sign before either); `fallback` when the name
  // is missing or its value is not wholly a number in 32 bits.
  int32_t Integer(std::string_view name, int32_t fallback) const;
  // "TRUE" or "FALSE" in any case; anything else gives `fallback`.
  bool Boolean(std::string_view name, bool fallback) const;

  // Replaces the first line of that name in place (spelt as `name` from then on), or
  // appends one.
  void Set(std::string_view name, std::string_view value);
  // Removes every line of that name, so that no later duplicate takes its place.
  void Remove(std::string_view name);

  const std::vector<std::string>& Lines() const { return lines_; }
  // Every line followed by CR LF.
  std::string Text() const;

 private:
  // Index of the first line of that name, or the line count.
  size_t IndexOf(std::string_view name) const;

  std::vector<std::string> lines_;
};

// A file the engine writes (the writable root first, then the game folder), or nothing
// when it is missing or unreadable.
std::optional<NameValueFile> ReadWrittenNameValueFile(const platform::FileSystem& files,
                                                      std::string_view name);
// Writes the lines to the writable root atomically; false when that failed.
bool WriteNameValueFile(platform::FileSystem& files, std::string_view name,
                        const NameValueFile& file);

// The number a name-value file holds in `text`, as NameValueFile::Integer reads it.
std::optional<int32_t> ParseInteger(std::string_view text);

}  // namespace nax
