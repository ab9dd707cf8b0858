/*
 * Maps key indexes to names and back through one table of name and key pairs, built on first use.
 * Lookups by name scan the table ignoring ASCII case. Lookups by key return the first entry with
 * that key, so a key's canonical name must come before its aliases. Indexes with no name fall back
 * to a hexadecimal form, which both directions understand.
 */
#include "platform/virtual_keys.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

namespace nax::platform {
namespace {

struct KeyName {
  std::string name;
  int key;
};

// Appends `count` consecutive keys starting at `first`, each named `prefix` plus a number counting
// up from `firstNumber`; e.g. ("F", kF1, 24, 1) gives F1 = 0x70 through F24 = 0x87.
void AddSeries(std::vector<KeyName>& names, const char* prefix, int first, int count,
               int firstNumber) {
  for (int i = 0; i < count; ++i) {
    std::string name = prefix;
    name += std::to_string(firstNumber + i);
    names.push_back({std::move(name), first + i});
  }
}

// Canonical names come before their aliases.
std::vector<KeyName> BuildKeyNames() {
  std::vector<KeyName> names = {
      {"Return", vk::kReturn},
      {"Enter", vk::kReturn},
      {"Escape", vk::kEscape},
      {"Esc", vk::kEscape},
      {"Space", vk::kSpace},
      {"Tab", vk::kTab},
      {"Backspace", vk::kBack},
      {"Shift", vk::kShift},
      {"Ctrl", vk::kControl},
      {"Control", vk::kControl},
      {"Alt", vk::kMenu},
      {"LShift", vk::kLShift},
      {"RShift", vk::kRShift},
      {"LCtrl", vk::kLControl},
      {"RCtrl", vk::kRControl},
      {"LAlt", vk::kLMenu},
      {"RAlt", vk::kRMenu},
      {"Left", vk::kLeft},
      {"Up", vk::kUp},
      {"Right", vk::kRight},
      {"Down", vk::kDown},
      {"PageUp", vk::kPrior},
      {"PageDown", vk::kNext},
      {"Home", vk::kHome},
      {"End", vk::kEnd},
      {"Insert", vk::kInsert},
      {"Delete", vk::kDelete},
      {"Pause", vk::kPause},
      {"CapsLock", vk::kCapital},
      {"NumLock", vk::kNumLock},
      {"ScrollLock", vk::kScroll},
      {"PrintScreen", vk::kSnapshot},
      {"Multiply", vk::kMultiply},
      {"Add", vk::kAdd},
      {"Subtract", vk::kSubtract},
      {"Decimal", vk::kDecimal},
      {"Divide", vk::kDivide},
      {"Semicolon", vk::kOem1},
      {"Equals", vk::kOemPlus},
      {"Comma", vk::kOemComma},
      {"Minus", vk::kOemMinus},
      {"Period", vk::kOemPeriod},
      {"Slash", vk::kOem2},
      {"Grave", vk::kOem3},
      {"LeftBracket", vk::kOem4},
      {"Backslash", vk::kOem5},
      {"RightBracket", vk::kOem6},
      {"Quote", vk::kOem7},
      {"Oem102", vk::kOem102},
      {"Kana", vk::kKana},
      {"Kanji", vk::kKanji},
      {"Convert", vk::kConvert},
      {"NonConvert", vk::kNonConvert},
  };
  // Letters are contiguous in the index space, so "A" is kA and "Z" is kA + 25 = 0x5A.
  for (int i = 0; i < 26; ++i) names.push_back({std::string(1, char('A' + i)), vk::kA + i});
  // An empty prefix names the digit keys "0" to "9".
  AddSeries(names, "", vk::k0, 10, 0);
  AddSeries(names, "F", vk::kF1, 24, 1);
  AddSeries(names, "Numpad", vk::kNumpad0, 10, 0);
  return names;
}

const std::vector<KeyName>& KeyNames() {
  // Built once on first use; a function-local static is initialised only once even with concurrent
  // callers.
  static const std::vector<KeyName> names = BuildKeyNames();
  return names;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Only ASCII letters fold; every other byte must match exactly, and strings of different lengths
  // compare unequal.
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<int> HexKey(std::string_view name) {
  // Needs the "0x" or "0X" prefix followed by at least one more character.
  if (name.size() < 3 || name[0] != '0' || (name[1] != 'x' && name[1] != 'X')) return std::nullopt;
  int key = 0;
  auto [end, error] = std::from_chars(name.data() + 2, name.data() + name.size(), key, 16);
  // The rest must be entirely hex digits and the value must lie in 0-255; e.g. "0x1F" gives 31,
  // "0x100" is out of range, "0x1G" stops early, and a minus sign after the prefix parses but
  // fails key < 0.
  if (error != std::errc() || end != name.data() + name.size() || key < 0 || key >= vk::kCount) {
    return std::nullopt;
  }
  return key;
}

}  // namespace

// The table is scanned before the hex form is tried, so a named key always resolves through its
// entry.
std::optional<int> VirtualKeyFromName(std::string_view name) {
  for (const KeyName& entry : KeyNames()) {
    if (SameIgnoringAsciiCase(entry.name, name)) return entry.key;
  }
  return HexKey(name);
}

std::string VirtualKeyName(int key) {
  for (const KeyName& entry : KeyNames()) {
    if (entry.key == key) return entry.name;
  }
  char hex[8];
  // Unnamed keys print as "0x" and two uppercase hex digits, e.g. 31 gives "0x1F"; the mask keeps
  // the text within the 8-byte buffer.
  std::snprintf(hex, sizeof hex, "0x%02X", unsigned(key) & 0xFF);
  return hex;
}

}  // namespace nax::platform
