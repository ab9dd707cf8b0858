/*
 * Converts CP932 text between single-byte and double-byte character forms with lookup tables built
 * once from parallel strings. Each byte of the half-width string lines up with the two-byte
 * character at twice its position in the full-width string, and the voiced strings pair bases with
 * voiced characters the same way. ToFullWidth looks up each single byte, or a katakana with a
 * following mark, by byte value. ToHalfWidth looks up each two-byte character by its packed code.
 * Both pass through the characters they do not convert.
 */
#include "script/width_conversion.h"

#include <array>
#include <cstdint>
#include <map>

#include "text/encoding.h"
#include "text/sjis.h"

namespace nax {

using text::operator""_sj;

namespace {

// The same characters in both widths, position by position.
const std::string& HalfWidthTable() {
  // Each entry here is one byte, and its partner in FullWidthTable sits at twice its index, so
  // both strings must keep the same count and order. An entry added to only one of them shifts
  // every later pair.
  return " abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
         "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｧｨｩｪｫｯｬｭｮ"
         "1234567890-^\\!\"#$%&()=~|@[`{;:]+*},./<>?_'"_sj;
}
const std::string& FullWidthTable() {
  return "　ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ"
         "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
         "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワ"
         "ヲンァィゥェォッャュョ"
         "１２３４５６７８９０－＾￥！”＃＄％＆（）＝～｜＠［‘｛；：］＋＊｝、．／＜＞？＿’"_sj;
}
// Half-width katakana that a voicing mark (0xDE) or a semi-voicing mark (0xDF) follows, and
// what the pair becomes.
const std::string& VoicedBases() { return "ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾊﾋﾌﾍﾎ"_sj; }
// Character i of this string, at bytes 2i and 2i+1, belongs to byte i of VoicedBases. SemiVoiced
// pairs with SemiVoicedBases in the same way.
const std::string& Voiced() { return "ガギグゲゴザジズゼゾダヂヅデドバビブベボ"_sj; }
const std::string& SemiVoicedBases() { return "ﾊﾋﾌﾍﾎ"_sj; }
const std::string& SemiVoiced() { return "パピプペポ"_sj; }
constexpr char kVoicingMark = '\xDE';
constexpr char kSemiVoicingMark = '\xDF';

// Packs the two bytes big-endian into a map key, lead byte high. The caller must pass at least two
// bytes.
uint16_t PairCode(std::string_view pair) {
  return static_cast<uint16_t>(static_cast<uint8_t>(pair[0]) << 8 | static_cast<uint8_t>(pair[1]));
}

struct WidthTables {
  std::array<std::string, 256> fullOfByte;        // every byte; the full-width space by default
  std::array<std::string, 256> voicedOfByte;      // a base followed by the voicing mark
  std::array<std::string, 256> semiVoicedOfByte;  // a base followed by the semi-voicing mark
  std::map<uint16_t, std::string> halfOfPair;     // double-byte character -> half-width bytes

  WidthTables() {
    const std::string& half = HalfWidthTable();
    const std::string& full = FullWidthTable();
    const std::string fullSpace = full.substr(0, 2);
    // Bytes the half-width table lacks stay mapped to the full-width space, so ToFullWidth still
    // turns them into two bytes.
    fullOfByte.fill(fullSpace);
    for (size_t i = 0; i < half.size(); ++i) {
      const std::string pair = full.substr(2 * i, 2);
      fullOfByte[static_cast<uint8_t>(half[i])] = pair;
      // If a double-byte character appeared twice in the full-width table, the later half-width
      // byte would win.
      halfOfPair[PairCode(pair)] = half.substr(i, 1);
    }
    AddVoiced(VoicedBases(), Voiced(), kVoicingMark, voicedOfByte);
    AddVoiced(SemiVoicedBases(), SemiVoiced(), kSemiVoicingMark, semiVoicedOfByte);
  }

  void AddVoiced(const std::string& bases, const std::string& voiced, char mark,
                 std::array<std::string, 256>& ofByte) {
    for (size_t i = 0; i < bases.size(); ++i) {
      const std::string pair = voiced.substr(2 * i, 2);
      ofByte[static_cast<uint8_t>(bases[i])] = pair;
      // Runs after the plain pairs are registered, so a voiced character maps back to two
      // half-width bytes, its base and the mark.
      halfOfPair[PairCode(pair)] = std::string{bases[i], mark};
    }
  }
};

const WidthTables& Tables() {
  // Built on first use; the function-local static is initialized only once.
  static const WidthTables tables;
  return tables;
}

}  // namespace

std::string ToFullWidth(std::string_view text) {
  const WidthTables& tables = Tables();
  std::string result;
  for (size_t pos = 0; pos < text.size();) {
    // A double-byte character is copied whole, so its trail byte is never looked up as a single
    // byte.
    if (text::CharLength(text, pos, text::IsCountedLeadByte) == 2) {
      result.append(text.substr(pos, 2));
      pos += 2;
      continue;
    }
    const uint8_t byte = static_cast<uint8_t>(text[pos]);
    // At the end of the text, next is NUL, which matches neither mark.
    const char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
    const std::string* voiced = next == kVoicingMark       ? &tables.voicedOfByte[byte]
                                : next == kSemiVoicingMark ? &tables.semiVoicedOfByte[byte]
                                                           : nullptr;
    // A byte that is not a base for the mark that follows has an empty entry. It then takes its
    // own full form, and the mark is converted as a separate byte on the next pass.
    if (voiced && !voiced->empty()) {
      result += *voiced;
      pos += 2;
    } else {
      result += tables.fullOfByte[byte];
      pos += 1;
    }
  }
  return result;
}

std::string ToHalfWidth(std::string_view text) {
  const WidthTables& tables = Tables();
  std::string result;
  for (size_t pos = 0; pos < text.size();) {
    if (text::CharLength(text, pos, text::IsCountedLeadByte) == 1) {
      result += text[pos++];
      continue;
    }
    const auto found = tables.halfOfPair.find(PairCode(text.substr(pos, 2)));
    // A double-byte character with no half-width form becomes one ASCII space, so the text shrinks
    // by one byte.
    result += found != tables.halfOfPair.end() ? found->second : std::string(" ");
    pos += 2;
  }
  return result;
}

}  // namespace nax
