/*
 * Tests a camera that eases its position from a start towards a target over a duration, can shake
 * from a shared random sequence, and saves its state. Each test calls MoveTo with a target and a
 * duration in milliseconds, then Update with elapsed milliseconds. It then reads X and Y, whose
 * offsets are their negations.
 */
#include "graphics/screen/camera.h"

#include <gtest/gtest.h>

#include "data/memory_stream.h"
#include "data/serializer.h"
#include "data/shared_random.h"

namespace nax {
namespace {

struct HalfwayCase {
  uint8_t easing;
  int32_t expected;  // from 100 towards 1124, p = 512
};

TEST(Camera, EasingsHalfwayMatchTheirCurves) {
  // g = round(512^2.4 / 16384) = 194 for the two power curves.
  for (const HalfwayCase c : {HalfwayCase{1, 612}, {2, 612}, {3, 930}, {4, 294}, {5, 612}}) {
    SharedRandom random;
    TCamera camera(random);
    camera.MoveTo(100, 100, 0);
    camera.Update(0);
    camera.SetEasing(c.easing);
    camera.MoveTo(1124, 1124, 1000);
    camera.Update(500);
    EXPECT_EQ(camera.X(), c.expected) << "easing " << int(c.easing);
    EXPECT_EQ(camera.Y(), c.expected) << "easing " << int(c.easing);
  }
}

// Easing 0 keeps the start position until the whole duration has passed. The Update of 50 crosses
// 100 ms and jumps to the target.
TEST(Camera, EasingZeroJumpsOnlyAtTheEnd) {
  SharedRandom random;
  TCamera camera(random);
  camera.MoveTo(-300, 40, 100);
  camera.Update(99);
  EXPECT_EQ(camera.X(), 0);
  camera.Update(50);
  EXPECT_EQ(camera.X(), -300);
  EXPECT_EQ(camera.Y(), 40);
  EXPECT_EQ(camera.OffsetX(), 300);
  EXPECT_EQ(camera.OffsetY(), -40);
}

TEST(Camera, ShakeDrawsFromTheSharedSequenceAndSettles) {
  SharedRandom random, replay;
  TCamera camera(random);
  camera.SetEasing(6);
  camera.MoveTo(0, 0, 1000);
  camera.Update(0);  // p = 0: easing 3 gives the start, the shake its full draw
  // replay starts where random starts, so its draws match the shaken position. The bounds show
  // that Draw(−40) lands in −20..19.
  EXPECT_EQ(camera.X(), replay.Draw(-40));
  EXPECT_EQ(camera.Y(), replay.Draw(-40));
  EXPECT_GE(camera.X(), -20);
  EXPECT_LE(camera.X(), 19);
  // At the end the shake settles, leaving the position exactly on the target.
  camera.Update(1000);
  EXPECT_EQ(camera.X(), 0);
  EXPECT_EQ(camera.Y(), 0);
}

TEST(Camera, LongMovesAndEmptyDurationsStayDefined) {
  SharedRandom random;
  TCamera camera(random);
  camera.SetEasing(1);
  camera.MoveTo(1000, 0, 3 * 3600 * 1000);  // × 1024 leaves 32 bits after 35 minutes
  camera.Update(3600 * 1000);
  // One hour of three gives 1000 / 3 = 333, which shows the progress arithmetic does not wrap.
  EXPECT_EQ(camera.X(), 333);
  // A zero-length move reaches its target at Update(0).
  camera.MoveTo(7, 8, 0);
  camera.Update(0);
  EXPECT_EQ(camera.X(), 7);
  EXPECT_EQ(camera.Y(), 8);
}

TEST(Camera, BlockIs161BytesAndRoundTrips) {
  SharedRandom random;
  TCamera camera(random), loaded(random);
  camera.SetEasing(4);
  camera.MoveTo(640, -480, 2000);
  camera.Update(700);
  MemoryStream stream;
  Serializer writer = Serializer::Writing(stream);
  camera.Sync(writer);
  // Sync writes exactly 161 bytes. A camera read back mid-move then follows the same path as the
  // original over the next 500 ms.
  ASSERT_EQ(stream.Size(), 161u);
  stream.Seek(0);
  Serializer reader = Serializer::Reading(stream);
  loaded.Sync(reader);
  ASSERT_TRUE(reader.Ok());
  EXPECT_EQ(loaded.X(), camera.X());
  camera.Update(500);
  loaded.Update(500);
  EXPECT_EQ(loaded.X(), camera.X());
  EXPECT_EQ(loaded.Y(), camera.Y());
}

}  // namespace
}  // namespace nax
