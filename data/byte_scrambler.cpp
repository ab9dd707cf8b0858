/*
 * Scrambles byte ranges in place by XORing each 8-byte block, read as two little-endian 32-bit
 * lanes, with a running key per lane. Each lane's key moves on by a fixed step and is mixed with
 * that lane's previous plain word. The first block instead mixes in a value made from the seed and
 * the range length. Both directions share one routine and differ only in which word they keep as
 * plain. The key check block scrambles a fixed text, so a reader can test a seed by unscrambling
 * it and comparing.
 */
#include "data/byte_scrambler.h"

#include <algorithm>
#include <string_view>

namespace nax {
namespace {

constexpr uint32_t kLengthMask = 0x5D1E83A7;
constexpr uint32_t kInitialKey = 0x3B94C6E1;
constexpr uint32_t kKeyStep = 0x71F02AD9;
constexpr std::string_view kKeyCheckText = "p4n7c2r9x1z6b8v3m5k0j2h7g9f4d1s6";
static_assert(kKeyCheckText.size() == kKeyCheckBlockSize);

enum class Direction { kScramble, kUnscramble };

uint32_t LoadLane(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
         uint32_t(bytes[3]) << 24;
}

void StoreLane(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = uint8_t(value >> (8 * i));
}

// The key of each block depends on the plain block before it, in both directions.
void Transform(std::span<uint8_t> bytes, uint32_t seed, Direction direction) {
  // The length takes part modulo 2^32, as a 32-bit field would carry it.
  uint32_t start = (uint32_t(bytes.size()) + seed) ^ kLengthMask;
  uint32_t previousPlain[2] = {start, start};
  uint32_t key[2] = {kInitialKey, kInitialKey};
  // The condition stops before any partial block: a 20-byte range transforms bytes 0-15 and leaves
  // the last 4 as they are.
  for (size_t at = 0; bytes.size() - at >= 8; at += 8) {
    for (int lane = 0; lane < 2; ++lane) {
      uint8_t* word = bytes.data() + at + 4 * lane;
      key[lane] = (key[lane] + kKeyStep) ^ previousPlain[lane];
      uint32_t input = LoadLane(word);
      uint32_t output = input ^ key[lane];
      StoreLane(word, output);
      // Keeping the plain word (the input when scrambling, the output when unscrambling) makes
      // both directions derive the same key sequence.
      previousPlain[lane] = direction == Direction::kScramble ? input : output;
    }
  }
}

}  // namespace

void ScrambleBytes(std::span<uint8_t> bytes, uint32_t seed) {
  Transform(bytes, seed, Direction::kScramble);
}

void UnscrambleBytes(std::span<uint8_t> bytes, uint32_t seed) {
  Transform(bytes, seed, Direction::kUnscramble);
}

std::array<uint8_t, kKeyCheckBlockSize> MakeKeyCheckBlock(uint32_t seed) {
  std::array<uint8_t, kKeyCheckBlockSize> block;
  std::copy(kKeyCheckText.begin(), kKeyCheckText.end(), block.begin());
  ScrambleBytes(block, seed);
  return block;
}

bool KeyCheckBlockMatches(std::span<const uint8_t> block, uint32_t seed) {
  if (block.size() != kKeyCheckBlockSize) return false;
  std::array<uint8_t, kKeyCheckBlockSize> plain;
  std::copy(block.begin(), block.end(), plain.begin());
  UnscrambleBytes(plain, seed);
  return std::equal(plain.begin(), plain.end(), kKeyCheckText.begin());
}

}  // namespace nax
