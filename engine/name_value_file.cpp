/*
 * Keeps a name-value file as its raw lines and answers each lookup by scanning them in order
 * through IndexOf, so the first matching line wins. Set and Remove edit that list in place, and
 * Text joins it with CR LF. The free functions carry such files to and from the file system and
 * parse their numbers.
 */
#include "engine/name_value_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "platform/files.h"
#include "text/lines.h"
#include "text/sjis.h"

namespace nax {
namespace {

std::string_view NameOf(std::string_view line) { return line.substr(0, line.find('=')); }

// A line without "=" never has a name, so a bare "Title" line neither answers nor is removed for
// "Title". Names are compared untrimmed, so "Title =" does not match "Title".
bool HasName(std::string_view line, std::string_view name) {
  return line.find('=') != std::string_view::npos && text::EqualsIgnoringCase(NameOf(line), name);
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

NameValueFile::NameValueFile(std::string_view text) : lines_(text::SplitLines(text)) {}

size_t NameValueFile::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (HasName(lines_[i], name)) return i;
  }
  return lines_.size();
}

std::optional<std::string_view> NameValueFile::Find(std::string_view name) const {
  size_t index = IndexOf(name);
  if (index == lines_.size()) return std::nullopt;
  std::string_view line = lines_[index];
  // The value is everything after the first "=", untrimmed, and may itself contain "=": "a=b=c"
  // gives "b=c" for "a".
  return line.substr(line.find('=') + 1);
}

std::string NameValueFile::Value(std::string_view name) const {
  return std::string(Find(name).value_or(""));
}

int32_t NameValueFile::Integer(std::string_view name, int32_t fallback) const {
  std::optional<std::string_view> value = Find(name);
  return value ? ParseInteger(*value).value_or(fallback) : fallback;
}

bool NameValueFile::Boolean(std::string_view name, bool fallback) const {
  std::optional<std::string_view> value = Find(name);
  if (value && text::EqualsIgnoringCase(*value, "true")) return true;
  if (value && text::EqualsIgnoringCase(*value, "false")) return false;
  return fallback;
}

void NameValueFile::Set(std::string_view name, std::string_view value) {
  std::string line = std::string(name) + "=" + std::string(value);
  size_t index = IndexOf(name);
  // Replacing in place keeps the line's position, so a rewritten file keeps its order; only a new
  // name goes to the end.
  if (index == lines_.size()) {
    lines_.push_back(std::move(line));
  } else {
    lines_[index] = std::move(line);
  }
}

void NameValueFile::Remove(std::string_view name) {
  std::erase_if(lines_, [&](const std::string& line) { return HasName(line, name); });
}

std::string NameValueFile::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::optional<NameValueFile> ReadWrittenNameValueFile(const platform::FileSystem& files,
                                                      std::string_view name) {
  std::optional<std::vector<uint8_t>> bytes = files.ReadWrittenFile(name);
  if (!bytes) return std::nullopt;
  return NameValueFile(std::span<const uint8_t>(*bytes));
}

bool WriteNameValueFile(platform::FileSystem& files, std::string_view name,
                        const NameValueFile& file) {
  std::string text = file.Text();
  return files.WriteFileAtomically(name,
                                   {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

std::optional<int32_t> ParseInteger(std::string_view text) {
  // The sign is read before the "$", so "-$10" is -16 and "$-10" is rejected.
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  int64_t magnitude = 0;
  if (!text.empty() && text.front() == '$') {
    // Hexadecimal spells the 32 bits themselves: "$FFFFFFFF" is -1.
    text.remove_prefix(1);
    if (text.empty() || text.size() > 8 || !std::all_of(text.begin(), text.end(), IsHexDigit))
      return std::nullopt;
    uint32_t bits = 0;
    std::from_chars(text.data(), text.data() + text.size(), bits, 16);
    // Through int32_t, eight digits with the top bit set turn negative: "$FFFFFFFF" is -1, and
    // "-$FFFFFFFF" is then 1.
    magnitude = static_cast<int32_t>(bits);
  } else {
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, 10);
    // A second sign such as "--5" already fails the digit check above; here trailing text such as
    // "12a" and numbers beyond 64 bits give nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  }
  int64_t value = negative ? -magnitude : magnitude;
  // A magnitude of 2147483648 survives only when negative, so "-2147483648" is accepted and
  // "2147483648" is not.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace nax
