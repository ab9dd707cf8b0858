/*
 * Checks run in a fixed order: key-code ranges, then scancode ranges mapped by offset, then a
 * linear search of the table. The first match wins. A key found nowhere gives nothing, and the
 * pump drops its events.
 */
#include "platform/sdl/sdl_keys.h"

#include <algorithm>
#include <utility>

#include "platform/virtual_keys.h"

namespace nax::platform {
namespace {

// Several scancodes share a virtual key: both Enter keys give kReturn, and four language keys give
// kKana. The lookup returns the first entry with a matching scancode.
constexpr std::pair<SDL_Scancode, int> kScancodeKeys[] = {
    {SDL_SCANCODE_RETURN, vk::kReturn},
    {SDL_SCANCODE_KP_ENTER, vk::kReturn},
    {SDL_SCANCODE_ESCAPE, vk::kEscape},
    {SDL_SCANCODE_BACKSPACE, vk::kBack},
    {SDL_SCANCODE_TAB, vk::kTab},
    {SDL_SCANCODE_SPACE, vk::kSpace},
    {SDL_SCANCODE_LSHIFT, vk::kLShift},
    {SDL_SCANCODE_RSHIFT, vk::kRShift},
    {SDL_SCANCODE_LCTRL, vk::kLControl},
    {SDL_SCANCODE_RCTRL, vk::kRControl},
    {SDL_SCANCODE_LALT, vk::kLMenu},
    {SDL_SCANCODE_RALT, vk::kRMenu},
    {SDL_SCANCODE_PAUSE, vk::kPause},
    {SDL_SCANCODE_CAPSLOCK, vk::kCapital},
    {SDL_SCANCODE_PAGEUP, vk::kPrior},
    {SDL_SCANCODE_PAGEDOWN, vk::kNext},
    {SDL_SCANCODE_END, vk::kEnd},
    {SDL_SCANCODE_HOME, vk::kHome},
    {SDL_SCANCODE_LEFT, vk::kLeft},
    {SDL_SCANCODE_UP, vk::kUp},
    {SDL_SCANCODE_RIGHT, vk::kRight},
    {SDL_SCANCODE_DOWN, vk::kDown},
    {SDL_SCANCODE_PRINTSCREEN, vk::kSnapshot},
    {SDL_SCANCODE_INSERT, vk::kInsert},
    {SDL_SCANCODE_DELETE, vk::kDelete},
    {SDL_SCANCODE_KP_MULTIPLY, vk::kMultiply},
    {SDL_SCANCODE_KP_PLUS, vk::kAdd},
    {SDL_SCANCODE_KP_MINUS, vk::kSubtract},
    {SDL_SCANCODE_KP_PERIOD, vk::kDecimal},
    {SDL_SCANCODE_KP_DIVIDE, vk::kDivide},
    {SDL_SCANCODE_NUMLOCKCLEAR, vk::kNumLock},
    {SDL_SCANCODE_SCROLLLOCK, vk::kScroll},
    {SDL_SCANCODE_SEMICOLON, vk::kOem1},
    {SDL_SCANCODE_EQUALS, vk::kOemPlus},
    {SDL_SCANCODE_COMMA, vk::kOemComma},
    {SDL_SCANCODE_MINUS, vk::kOemMinus},
    {SDL_SCANCODE_PERIOD, vk::kOemPeriod},
    {SDL_SCANCODE_SLASH, vk::kOem2},
    {SDL_SCANCODE_GRAVE, vk::kOem3},
    {SDL_SCANCODE_LEFTBRACKET, vk::kOem4},
    {SDL_SCANCODE_BACKSLASH, vk::kOem5},
    {SDL_SCANCODE_RIGHTBRACKET, vk::kOem6},
    {SDL_SCANCODE_APOSTROPHE, vk::kOem7},
    {SDL_SCANCODE_NONUSBACKSLASH, vk::kOem102},
    {SDL_SCANCODE_INTERNATIONAL1, vk::kOem102},  // ろ
    {SDL_SCANCODE_INTERNATIONAL3, vk::kOem5},    // ¥
    {SDL_SCANCODE_INTERNATIONAL2, vk::kKana},    // カタカナ/ひらがな
    {SDL_SCANCODE_LANG1, vk::kKana},
    {SDL_SCANCODE_LANG3, vk::kKana},
    {SDL_SCANCODE_LANG4, vk::kKana},
    {SDL_SCANCODE_LANG5, vk::kKanji},                // 半角/全角
    {SDL_SCANCODE_INTERNATIONAL4, vk::kConvert},     // 変換
    {SDL_SCANCODE_INTERNATIONAL5, vk::kNonConvert},  // 無変換
};

}  // namespace

std::optional<int> VirtualKeyOf(const SDL_Keysym& key) {
  // Key codes are checked first, so a layout that moves letters still gives the letter's own
  // virtual key. For example, SDLK_c is 2 past SDLK_a and gives vk::kA + 2.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return vk::kA + (key.sym - SDLK_a);
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return vk::k0 + (key.sym - SDLK_0);
  SDL_Scancode code = key.scancode;
  // Letters that a layout reports with other key codes fall back to their key position here.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return vk::kA + (code - SDL_SCANCODE_A);
  // SDL's scancodes run 1..9 and then 0, while virtual keys run 0..9. So 1 starts at k0 + 1, and 0
  // is handled on its own; SDL_SCANCODE_5 gives k0 + 5.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return vk::k0 + 1 + (code - SDL_SCANCODE_1);
  if (code == SDL_SCANCODE_0) return vk::k0;
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return vk::kF1 + (code - SDL_SCANCODE_F1);
  // F13..F24 form a separate scancode range, offset from kF1 + 12, so F13 gives kF1 + 12.
  if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24)
    return vk::kF1 + 12 + (code - SDL_SCANCODE_F13);
  // The keypad, like the top row, runs 1..9 and then 0 in SDL.
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
    return vk::kNumpad0 + 1 + (code - SDL_SCANCODE_KP_1);
  if (code == SDL_SCANCODE_KP_0) return vk::kNumpad0;
  auto found = std::ranges::find(kScancodeKeys, code, &std::pair<SDL_Scancode, int>::first);
  if (found != std::end(kScancodeKeys)) return found->second;
  return std::nullopt;
}

}  // namespace nax::platform
