// A CP932 text beside its UTF-8 form for the expression engine, one code point per
// Shift-JIS character, so that a match never ends inside a pair and every offset of the
// UTF-8 form leads back to the original bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nax {

// The code point a single Shift-JIS character stands for; U+FFFD when CP932 has none
// (0x80, 0xA0, 0xFD-0xFF, a lone lead byte, a broken pair).
char32_t CharacterCodePoint(std::string_view character);

class MappedText {
 public:
  // Keeps a view of `cp932`: the text must outlive the object.
  explicit MappedText(std::string_view cp932);

  std::string_view Original() const { return original_; }
  const std::string& Utf8() const { return utf8_; }

  // The CP932 offset of a UTF-8 offset that starts a character or is the end.
  size_t ToCp932(size_t utf8Offset) const { return cp932Offsets_[utf8Offset]; }
  // The original bytes behind the UTF-8 range [utf8Start, utf8End).
  std::string_view OriginalSpan(size_t utf8Start, size_t utf8End) const;

 private:
  bool MapOneToOne();
  void MapCharacterByCharacter();

  std::string_view original_;
  std::string utf8_;
  std::vector<size_t> cp932Offsets_;  // indexed by UTF-8 offset, size utf8_.size() + 1
};

}  // namespace nax
