#include "text/sjis.h"

namespace nax::text {
namespace {

char LowerByte(char byte) { return (byte >= 'A' && byte <= 'Z') ? char(byte + 32) : byte; }
char UpperByte(char byte) { return (byte >= 'a' && byte <= 'z') ? char(byte - 32) : byte; }

// The lead-byte test is inlined: names are folded on every lookup.
template <char (*Map)(char)>
std::string MapSingleByteChars(std::string_view text) {
  std::string out(text);
  for (size_t pos = 0; pos < out.size(); ++pos) {
    if (IsLeadByte(out[pos]) && pos + 1 < out.size()) {
      ++pos;  // a pair: the trail byte stays as it is
    } else {
      out[pos] = Map(out[pos]);
    }
  }
  return out;
}

}  // namespace

size_t CharLength(std::string_view text, size_t pos, LeadBytePredicate isLead) {
  if (pos >= text.size()) return 0;
  return (isLead(static_cast<uint8_t>(text[pos])) && pos + 1 < text.size()) ? 2 : 1;
}

size_t CountChars(std::string_view text, LeadBytePredicate isLead) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); pos = NextChar(text, pos, isLead)) ++count;
  return count;
}

size_t CharOffset(std::string_view text, size_t index, LeadBytePredicate isLead) {
  size_t pos = 0;
  for (size_t i = 0; i < index && pos < text.size(); ++i) pos = NextChar(text, pos, isLead);
  return pos;
}

std::string_view CutToBytes(std::string_view text, size_t maxBytes) {
  size_t end = 0;
  while (end < text.size()) {
    size_t next = NextChar(text, end);
    if (next > maxBytes) break;
    end = next;
  }
  return text.substr(0, end);
}

std::string ToLower(std::string_view text) { return MapSingleByteChars<LowerByte>(text); }
std::string ToUpper(std::string_view text) { return MapSingleByteChars<UpperByte>(text); }

namespace {

// The bytes of a text as ToLower would give them, one at a time, without building the copy:
// name lookups compare and hash many texts and should not allocate for each. The lead-byte
// test is inlined here, as this walk runs for every name the script touches.
class LoweredBytes {
 public:
  explicit LoweredBytes(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  uint8_t Next() {
    char byte = text_[pos_];
    if (pos_ >= charEnd_) {
      const bool pair = IsLeadByte(byte) && pos_ + 1 < text_.size();
      charEnd_ = pos_ + (pair ? 2 : 1);
      if (!pair) byte = LowerByte(byte);
    }
    ++pos_;
    return static_cast<uint8_t>(byte);
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  size_t charEnd_ = 0;  // where the character the last byte belongs to ends
};

}  // namespace

int CompareIgnoringCase(std::string_view a, std::string_view b) {
  LoweredBytes left(a), right(b);
  while (!left.AtEnd() && !right.AtEnd()) {
    const uint8_t l = left.Next(), r = right.Next();
    if (l != r) return l < r ? -1 : 1;
  }
  return left.AtEnd() ? (right.AtEnd() ? 0 : -1) : 1;
}

size_t Find(std::string_view haystack, std::string_view needle, size_t from, bool ignoreCase) {
  std::string loweredHaystack, loweredNeedle;
  if (ignoreCase) {
    loweredHaystack = ToLower(haystack);
    loweredNeedle = ToLower(needle);
    haystack = loweredHaystack;
    needle = loweredNeedle;
  }
  for (size_t pos = 0; pos + needle.size() <= haystack.size(); pos = NextChar(haystack, pos)) {
    if (pos >= from && haystack.compare(pos, needle.size(), needle) == 0) return pos;
    if (pos == haystack.size()) break;
  }
  return std::string_view::npos;
}

// Folds as it goes: the read-text log hashes a name for every line a script enters.
uint32_t NameHash(std::string_view name) {
  uint32_t hash = 0;
  LoweredBytes bytes(name);
  for (size_t i = 0; !bytes.AtEnd(); ++i) hash += uint32_t{bytes.Next()} * uint32_t((i + 1) % 256);
  return hash;
}

}  // namespace nax::text
