// The byte scrambler of saved files (save data, system data, hash-table streams): 8-byte
// blocks of two 32-bit lanes XORed with a running key that is chained through the previous
// plain block, so files are bound to the key (the game's CodeKey) that wrote them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace nax {

// The scrambling key of the hash-table streams: only this engine reads them back, so any fixed
// value serves; these are the bytes "NaxH" read as a little-endian word.
inline constexpr uint32_t kEngineScrambleSeed = 0x4878614E;

inline constexpr size_t kKeyCheckBlockSize = 32;

// Both work in place on whole 8-byte blocks; the bytes after the last whole block, and a
// range shorter than 8 bytes, are left as they are. The key depends on the range's length,
// so a range must be unscrambled with the length it was scrambled with.
void ScrambleBytes(std::span<uint8_t> bytes, uint32_t seed);
void UnscrambleBytes(std::span<uint8_t> bytes, uint32_t seed);

// The fixed 32-character text scrambled with `seed`; a file carries it to prove its seed.
std::array<uint8_t, kKeyCheckBlockSize> MakeKeyCheckBlock(uint32_t seed);
// True when `block` is exactly a key check block made with `seed`.
bool KeyCheckBlockMatches(std::span<const uint8_t> block, uint32_t seed);

}  // namespace nax
