/*
 * Checks how TOggPlayer mixes the decoders in its slots. The mix is each decoder's own output
 * summed, scaled by the master gain and clamped. A decoder sits in one slot at most, and empty or
 * out-of-range slots read neutral. The device's play cursor sets each decoder's heard position,
 * and slots may change while another thread mixes. Playing opens a looping decoder, and Alone
 * gives the reference output of one decoder by itself.
 */
#include "sound/ogg_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "tests/sound/ogg_fixtures.h"

namespace nax {
namespace {

using test::OggRecipe;
using test::OggStream;

constexpr size_t kStreamLength = 16384;
// A half is 8192 bytes, or 4096 int16 samples.
constexpr size_t kHalfSamples = kStreamLength / 4;

const OggRecipe kLoud{"synth 2 sine 500 vol 0.9", 44100, 2, {}};
const OggRecipe kOther{"synth 2 sine 700 vol 0.6", 44100, 2, {}};

std::unique_ptr<TOggData> Playing(const OggRecipe& recipe) {
  auto decoder = std::make_unique<TOggData>(kStreamLength, nullptr);
  EXPECT_TRUE(decoder->Open(OggStream(recipe)));
  decoder->SetGainControl(0, 0, 0, 0);
  decoder->Play(true);
  return decoder;
}

// What one decoder alone gives for its first half.
std::vector<int16_t> Alone(const OggRecipe& recipe) {
  auto decoder = Playing(recipe);
  std::vector<int16_t> half(kHalfSamples);
  decoder->DecodeBlock(half, 0);
  return half;
}

TEST(TOggPlayer, MixesTheSumOfItsDecodersScaledByItsMasterGainAndClamped) {
  // Each reference comes from a fresh decoder, so it starts at position zero like the decoders
  // mixed below.
  const std::vector<int16_t> a = Alone(kLoud), b = Alone(kLoud), c = Alone(kOther);
  for (int master : {255, 128}) {
    TOggPlayer player(kStreamLength, nullptr);
    auto first = Playing(kLoud), second = Playing(kLoud), third = Playing(kOther);
    player.SetSlot(0, first.get());
    player.SetSlot(5, second.get());
    player.SetSlot(15, third.get());
    player.SetMasterGain(master);
    const auto mixed = player.MixHalf();
    ASSERT_EQ(mixed.size(), kHalfSamples);
    bool clamped = false;
    for (size_t i = 0; i < kHalfSamples; ++i) {
      // At master 255 the peaks of sines at 0.9, 0.9 and 0.6 can pass full scale, and the check
      // after the loop requires that to happen; integer division truncates toward zero.
      const int sum = (a[i] + b[i] + c[i]) * master / 255;
      clamped |= std::abs(sum) > 32767;
      ASSERT_EQ(mixed[i], std::clamp(sum, -32767, 32767)) << "master " << master << " at " << i;
    }
    if (master == 255) EXPECT_TRUE(clamped);
  }
}

TEST(TOggPlayer, ADecoderHoldsOneSlotAndEmptySlotsReadNeutral) {
  TOggPlayer player(kStreamLength, nullptr);
  auto decoder = Playing(kLoud);
  player.SetSlot(2, decoder.get());
  // Setting the decoder into slot 7 takes it out of slot 2.
  player.SetSlot(7, decoder.get());
  EXPECT_EQ(player.Slot(2), nullptr);
  EXPECT_EQ(player.Slot(7), decoder.get());
  player.SwapSlots(7, 1);
  EXPECT_EQ(player.Slot(1), decoder.get());
  EXPECT_EQ(player.State(1), TOggData::kPlayingLooped);
  player.SetVolume(1, 0.0, 0.5);
  EXPECT_EQ(player.Volume(1), 0.5);

  // Slot 7 is empty after the swap, and -1 and 16 lie outside the bank.
  for (int slot : {7, -1, 16}) {
    player.Play(slot, true);
    EXPECT_EQ(player.State(slot), 0);
    EXPECT_EQ(player.Position(slot), 0.0);
    EXPECT_EQ(player.Volume(slot), 1.0);
    EXPECT_EQ(player.Level(slot, 2), 0.0);
  }
  player.SetSlot(1, nullptr);
  const auto silent = player.MixHalf();
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](int16_t s) { return s == 0; }));
}

TEST(TOggPlayer, TheDevicesPlayCursorSetsTheLatencyOfEachHalf) {
  uint32_t now = 5000;
  auto decoder = std::make_unique<TOggData>(kStreamLength, [&now] { return now; });
  ASSERT_TRUE(decoder->Open(OggStream(kLoud)));
  decoder->Play(true);
  // 1764 bytes into a half: 10 ms until this half is heard.
  TOggPlayer player(kStreamLength, [] { return TOggPlayer::StreamCursor{8192 + 1764, 16384}; });
  player.SetSlot(0, decoder.get());
  player.MixHalf();
  player.MixHalf();
  // The heard position lags the decoded position by the whole ring's duration, less the 10 ms left
  // before this half plays.
  const double buffered = double(kStreamLength) / TOggData::kBytesPerSecond;
  EXPECT_NEAR(decoder->HeardPosition(), decoder->Position() - buffered + 0.010, 1e-9);
}

TEST(TOggPlayer, SlotsChangeSafelyWhileTheRefillThreadMixes) {
  TOggPlayer player(kStreamLength, nullptr);
  auto a = Playing(kLoud), b = Playing(kOther);
  std::atomic<bool> done{false};
  std::thread refill([&] {
    while (!done) player.MixHalf();
  });
  for (int i = 0; i < 300; ++i) {
    player.SetSlot(i % 16, a.get());
    player.SetSlot((i + 3) % 16, b.get());
    player.SwapSlots(i % 16, (i + 7) % 16);
    player.SetVolume((i + 3) % 16, 0.0, (i % 3) / 2.0);
    b->Seek(0.5);
  }
  done = true;
  refill.join();
  int slotsHoldingA = 0;
  for (int slot = 0; slot < TOggPlayer::kSlots; ++slot)
    slotsHoldingA += player.Slot(slot) == a.get();
  // However the sets, swaps and mixes interleaved, decoder a never ends up in two slots.
  EXPECT_LE(slotsHoldingA, 1);
}

}  // namespace
}  // namespace nax
