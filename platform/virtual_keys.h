// The Windows virtual-key indexes the engine's key codes use (0-255), and the names the
// input files give them. One table serves reading and writing those files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nax::platform {

namespace vk {
inline constexpr int kLeftButton = 0x01, kRightButton = 0x02, kMiddleButton = 0x04;
inline constexpr int kBack = 0x08, kTab = 0x09, kReturn = 0x0D;
inline constexpr int kShift = 0x10, kControl = 0x11, kMenu = 0x12, kPause = 0x13, kCapital = 0x14;
inline constexpr int kKana = 0x15, kKanji = 0x19, kEscape = 0x1B, kConvert = 0x1C,
                     kNonConvert = 0x1D;
inline constexpr int kSpace = 0x20, kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24;
inline constexpr int kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
inline constexpr int kSnapshot = 0x2C, kInsert = 0x2D, kDelete = 0x2E;
inline constexpr int k0 = 0x30, kA = 0x41;  // digits and letters follow in order
inline constexpr int kNumpad0 = 0x60, kMultiply = 0x6A, kAdd = 0x6B, kSubtract = 0x6D;
inline constexpr int kDecimal = 0x6E, kDivide = 0x6F, kF1 = 0x70;  // F1-F24 follow in order
inline constexpr int kNumLock = 0x90, kScroll = 0x91;
inline constexpr int kLShift = 0xA0, kRShift = 0xA1, kLControl = 0xA2, kRControl = 0xA3;
inline constexpr int kLMenu = 0xA4, kRMenu = 0xA5;
inline constexpr int kOem1 = 0xBA, kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD;
inline constexpr int kOemPeriod = 0xBE, kOem2 = 0xBF, kOem3 = 0xC0, kOem4 = 0xDB, kOem5 = 0xDC;
inline constexpr int kOem6 = 0xDD, kOem7 = 0xDE, kOem102 = 0xE2;
inline constexpr int kCount = 256;
}  // namespace vk

// Key names, compared ignoring case:
//   A-Z, 0-9, F1-F24, Numpad0-Numpad9, Return (Enter), Escape (Esc), Space, Tab, Backspace,
//   Shift, Ctrl (Control), Alt, LShift, RShift, LCtrl, RCtrl, LAlt, RAlt, Left, Up, Right,
//   Down, PageUp, PageDown, Home, End, Insert, Delete, Pause, CapsLock, NumLock, ScrollLock,
//   PrintScreen, Multiply, Add, Subtract, Decimal, Divide, Semicolon, Equals, Comma, Minus,
//   Period, Slash, Grave, LeftBracket, Backslash, RightBracket, Quote, Oem102, Kana, Kanji,
//   Convert, NonConvert; and any index as hexadecimal "0x1F".
std::optional<int> VirtualKeyFromName(std::string_view name);
// The first name listed for the key, or "0x.." for a key without one.
std::string VirtualKeyName(int key);

}  // namespace nax::platform
