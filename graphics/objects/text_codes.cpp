/*
 * Parses the bracketed style codes of message text. A table maps each code name to its TextCode,
 * to one of three disable bytes (kA, kB, kC) and to a bit in that byte. CodeEnd finds where a code
 * closes. SplitTextCode cuts the inside of a code into a lower-cased name and its comma-separated
 * arguments. TextCodeArgs reads those arguments as bounded integers, colours or percentages. Each
 * scan steps by text::NextChar, so the second byte of a two-byte character is never read as a
 * bracket or comma.
 */
#include "graphics/objects/text_codes.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "text/sjis.h"

namespace nax {
namespace {

struct NamedCode {
  std::string_view name;
  TextCodeInfo info;
};

// Indexes of the three disable bytes; the third field of each entry is that code's bit within its
// byte.
constexpr uint8_t kA = 0, kB = 1, kC = 2;

// Names are matched whole after SplitTextCode lower-cases them, so "n", "nn" and "np" are separate
// codes and no prefix matching happens.
constexpr std::array<NamedCode, 25> kCodes{{
    {"c", {TextCode::kColour, kA, 8}},
    {"f", {TextCode::kFont, kA, 64}},
    {"i", {TextCode::kIndentBy, kC, 1}},
    {"ip", {TextCode::kIndentByPercent, kC, 1}},
    {"n", {TextCode::kNewLine, kA, 1}},
    {"np", {TextCode::kNewLinePercent, kA, 1}},
    {"nn", {TextCode::kNewLineNoIndent, kA, 2}},
    {"nnp", {TextCode::kNewLineNoIndentPercent, kA, 2}},
    {"p", {TextCode::kPosition, kA, 32}},
    {"pp", {TextCode::kPositionPercent, kA, 32}},
    {"pc", {TextCode::kCentre, kC, 2}},
    {"pr", {TextCode::kRight, kC, 4}},
    {"s", {TextCode::kSize, kA, 16}},
    {"sp", {TextCode::kSizePercent, kA, 16}},
    {"pi", {TextCode::kPitch, kA, 4}},
    {"pip", {TextCode::kPitchPercent, kA, 4}},
    {"w", {TextCode::kWait, kA, 128}},
    {"spd", {TextCode::kSpeed, kB, 1}},
    {"rpi", {TextCode::kRubyPitch, kB, 2}},
    {"rs", {TextCode::kRubySize, kB, 4}},
    {"rb", {TextCode::kRuby, kB, 8}},
    {"rp", {TextCode::kRubyOffset, kB, 16}},
    {"rf", {TextCode::kRubyFont, kB, 32}},
    {"rc", {TextCode::kRubyColour, kB, 64}},
    {"lim", {TextCode::kLimit, kC, 16}},
}};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

const TextCodeInfo* FindTextCode(std::string_view name) {
  for (const NamedCode& code : kCodes) {
    if (code.name == name) return &code.info;
  }
  return nullptr;
}

// Counts nested brackets from open: in "[rb,a[x]]b", starting at 0 returns 9, just past the outer
// ']'. An unclosed code runs to the end of the text.
size_t CodeEnd(std::string_view text, size_t open) {
  int depth = 0;
  for (size_t pos = open; pos < text.size(); pos = text::NextChar(text, pos)) {
    if (text[pos] == '[') ++depth;
    if (text[pos] == ']' && --depth == 0) return pos + 1;
  }
  return text.size();
}

SplitCode SplitTextCode(std::string_view inside) {
  inside = Trim(inside);
  SplitCode split;
  int depth = 0;
  size_t start = 0;
  // The loop also visits pos == size so the last part is taken. Commas inside nested brackets do
  // not split. For " P , 10 ,20 ", the name is "p", the args are "10" and "20", and rest keeps "
  // 10 ,20" unparsed.
  for (size_t pos = 0; pos <= inside.size(); pos = text::NextChar(inside, pos)) {
    if (pos < inside.size() && inside[pos] == '[') ++depth;
    if (pos < inside.size() && inside[pos] == ']' && depth > 0) --depth;
    if (pos < inside.size() && (inside[pos] != ',' || depth > 0)) continue;
    std::string_view part = Trim(inside.substr(start, pos - start));
    if (start == 0) {
      split.name = text::ToLower(part);
      if (pos < inside.size()) split.rest = inside.substr(pos + 1);
    } else {
      split.args.push_back(part);
    }
    start = pos + 1;
    if (pos == inside.size()) break;
  }
  return split;
}

// Only colours accept a '$' hex prefix; a leading '+' is dropped, and the whole argument must
// parse. The result keeps the low 32 bits, so "$FF00FF00" becomes a negative int32 that reads back
// as the same colour.
std::optional<int32_t> ParseCodeInteger(std::string_view arg, bool colour) {
  arg = Trim(arg);
  int base = 10;
  if (colour && !arg.empty() && arg.front() == '$') {
    arg.remove_prefix(1);
    base = 16;
  }
  if (!arg.empty() && arg.front() == '+') arg.remove_prefix(1);
  int64_t value = 0;
  auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), value, base);
  if (arg.empty() || error != std::errc() || end != arg.data() + arg.size()) {
    if (base != 16 || error != std::errc::result_out_of_range) return std::nullopt;
    uint64_t wide = 0;  // a colour beyond the signed range keeps its low 32 bits
    auto [wideEnd, wideError] = std::from_chars(arg.data(), arg.data() + arg.size(), wide, 16);
    if (wideError != std::errc() || wideEnd != arg.data() + arg.size()) return std::nullopt;
    value = int64_t(wide);
  }
  return int32_t(uint32_t(uint64_t(value)));
}

// A missing or unparseable argument yields the fallback, and any value is held within plus or
// minus kCodeValueLimit.
int32_t TextCodeArgs::Int(size_t i, int32_t fallback) const {
  if (i >= split.args.size()) return fallback;
  return std::clamp(ParseCodeInteger(split.args[i]).value_or(fallback), -kCodeValueLimit,
                    kCodeValueLimit);
}

uint32_t TextCodeArgs::Colour(size_t i, uint32_t fallback) const {
  if (i >= split.args.size()) return fallback;
  // Colours are not clamped, so every 32-bit ARGB value passes through.
  return uint32_t(ParseCodeInteger(split.args[i], true).value_or(int32_t(fallback)));
}

bool TextCodeArgs::Has(size_t i) const {
  return i < split.args.size() && ParseCodeInteger(split.args[i]).has_value();
}

// Truncates toward zero: a base of 640 with "50" gives 320, and "33" gives 211.
int32_t TextCodeArgs::Percent(size_t i, int64_t base, int32_t fallback) const {
  if (!Has(i)) return fallback;
  return int32_t(std::clamp<int64_t>(base * Int(i, 0) / 100, -kCodeValueLimit, kCodeValueLimit));
}

// A two-byte character counts as visible even inside brackets. A single-byte character counts only
// outside them, and a stray ']' does not count. "[c,$FF]" gives false; "[n]a" gives true.
bool HasVisibleCharacters(std::string_view text) {
  int depth = 0;
  for (size_t pos = 0; pos < text.size(); pos = text::NextChar(text, pos)) {
    if (text::CharLength(text, pos) == 2) return true;
    if (text[pos] == '[') {
      ++depth;
    } else if (text[pos] == ']') {
      if (depth > 0) --depth;
    } else if (depth == 0) {
      return true;
    }
  }
  return false;
}

// Both "\r\n" and a lone "\r" become one "[n]", while a lone "\n" is kept: "a\r\nb" becomes
// "a[n]b".
std::string CarriageReturnsToNewLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    size_t next = text::NextChar(text, pos);
    if (text[pos] != '\r') {
      out.append(text.substr(pos, next - pos));
    } else {
      out += "[n]";
      if (next < text.size() && text[next] == '\n') ++next;
    }
    pos = next;
  }
  return out;
}

}  // namespace nax
