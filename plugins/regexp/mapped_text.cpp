#include "plugins/regexp/mapped_text.h"

#include <cstdint>

#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {
namespace {

constexpr std::string_view kSubstituteUtf8 = "\xEF\xBF\xBD";

size_t Utf8SequenceLength(char first) {
  uint8_t byte = static_cast<uint8_t>(first);
  return byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

size_t CountCodePoints(std::string_view utf8) {
  size_t count = 0;
  for (char byte : utf8) count += (static_cast<uint8_t>(byte) & 0xC0) != 0x80;
  return count;
}

bool IsAscii(std::string_view character) {
  return character.size() == 1 && static_cast<uint8_t>(character[0]) < 0x80;
}

}  // namespace

char32_t CharacterCodePoint(std::string_view character) {
  if (IsAscii(character)) return static_cast<char32_t>(character[0]);
  std::u32string converted = text::Cp932ToUtf32(character);
  return converted.size() == 1 ? converted[0] : text::kDecodeSubstitute;
}

MappedText::MappedText(std::string_view cp932) : original_(cp932) {
  if (!MapOneToOne()) MapCharacterByCharacter();
}

std::string_view MappedText::OriginalSpan(size_t utf8Start, size_t utf8End) const {
  size_t start = ToCp932(utf8Start);
  return original_.substr(start, ToCp932(utf8End) - start);
}

// A text without unmappable bytes converts in one pass, every character to exactly one
// code point, so the two forms can be walked side by side.
bool MappedText::MapOneToOne() {
  utf8_ = text::Cp932ToUtf8(original_);
  if (utf8_.find(kSubstituteUtf8) != std::string::npos) return false;
  cp932Offsets_.assign(utf8_.size() + 1, 0);
  size_t cp932 = 0;
  size_t utf8 = 0;
  while (cp932 < original_.size() && utf8 < utf8_.size()) {
    size_t length = Utf8SequenceLength(utf8_[utf8]);
    if (utf8 + length > utf8_.size()) return false;
    for (size_t k = 0; k < length; ++k) cp932Offsets_[utf8 + k] = cp932;
    utf8 += length;
    cp932 = text::NextChar(original_, cp932);
  }
  cp932Offsets_[utf8] = cp932;
  return cp932 == original_.size() && utf8 == utf8_.size();
}

// Unmappable bytes make the one-pass conversion's length differ from the character
// count; converting each character alone keeps one code point per character.
void MappedText::MapCharacterByCharacter() {
  utf8_.clear();
  cp932Offsets_.clear();
  for (size_t cp932 = 0; cp932 < original_.size(); cp932 = text::NextChar(original_, cp932)) {
    std::string_view character = original_.substr(cp932, text::CharLength(original_, cp932));
    std::string converted =
        IsAscii(character) ? std::string(character) : text::Cp932ToUtf8(character);
    if (CountCodePoints(converted) != 1) converted = kSubstituteUtf8;
    utf8_ += converted;
    cp932Offsets_.insert(cp932Offsets_.end(), converted.size(), cp932);
  }
  cp932Offsets_.push_back(original_.size());
}

}  // namespace nax
