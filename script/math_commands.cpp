/*
 * Integer math for scripts: random numbers, absolute value, square, root, power, min, max and
 * trigonometry. Angles are thousandths of a radian placed on a circle of kSteps steps; sine and
 * cosine read a sine table built on first use, and atan turns a point into a step through a slope
 * table built from tangents, then back into thousandths. Each command reads its integer arguments
 * by position and returns one integer through the context, and MathCommands dispatches codes
 * through the single kMathCommands table.
 */
#include "script/math_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "data/runtime_random.h"
#include "graphics/core/rounding.h"
#include "script/command_context.h"
#include "script/command_rows.h"

namespace nax {
namespace {

// One step is pi/512 radians, and the masking with kSteps - 1 depends on kSteps being a power of
// two.
constexpr int kSteps = 1024;
constexpr uint32_t kDefaultRandomRange = 0xFFFFFF;

const std::array<float, kSteps>& SineTable() {
  static const std::array<float, kSteps> table = [] {
    std::array<float, kSteps> sines{};
    for (int k = 0; k < kSteps; ++k) sines[k] = float(std::sin(k * std::numbers::pi / 512));
    return sines;
  }();
  return table;
}

// Thousandths of a radian to a step of the circle, negative angles wrapping.
size_t StepOf(int32_t angle) {
  // Truncation is toward zero and the mask wraps negatives: 1571 gives 256.03, so step 256 and
  // sine 1000; -1571 gives -256, masked to 768, so sine -1000.
  const auto step = static_cast<int64_t>(std::trunc(angle / 1000.0 * 512 / std::numbers::pi));
  return static_cast<size_t>(step & (kSteps - 1));
}

// The sine of the step is scaled by 1000 and rounded with RoundToInt32.
int32_t TableThousandths(size_t step) { return RoundToInt32(1000.0 * SineTable()[step]); }

// A[r]: the step of the slope r / 1024 within the first eighth of the circle.
const std::array<int32_t, kSteps + 1>& SlopeTable() {
  static const std::array<int32_t, kSteps + 1> table = [] {
    std::array<int32_t, kSteps + 1> steps{};
    // Step k owns the slopes from the previous bound up to round(1024·tan(k·pi/512)), capped at
    // 1024; for k = 1 that bound is 6, so entries 1 to 6 get step 1.
    int bound = 0;
    for (int k = 0; k < 128; ++k) {
      const int upper = static_cast<int>(
          std::min<long>(kSteps, std::lround(kSteps * std::tan(k * std::numbers::pi / 512))));
      for (int r = bound; r <= upper; ++r) steps[r] = k;
      bound = upper;
    }
    // The 128 steps cover just under 45 degrees, so the slopes left up to 1024, which is 45
    // degrees itself, get step 128.
    for (int r = bound; r <= kSteps; ++r) steps[r] = 128;
    // Each slope's range begins on the last entry of the one before, which would turn the
    // +x direction itself into step 1 (1023 once mirrored): a zero slope is step 0.
    steps[0] = 0;
    return steps;
  }();
  return table;
}

// The step of the circle, 0 … 1024, for a point other than the origin.
int32_t DirectionStep(int64_t x, int64_t y) {
  const int64_t ax = x < 0 ? -x : x;
  const int64_t ay = y < 0 ? -y : y;
  const int64_t smaller = std::min(ax, ay);
  const int64_t larger = std::max(ax, ay);
  // The larger component is never zero because the origin is excluded, and the index runs from 0
  // to 1024; 64-bit arithmetic keeps smaller·1024 from overflowing for 32-bit inputs.
  const int32_t a = SlopeTable()[static_cast<size_t>(smaller * kSteps / larger)];
  // The octant tests mirror the first-eighth step a across the axes and diagonals: (0, 5) gives
  // 256 + 0 = 256; (-5, 0) gives 512; (5, 0) gives 1024, which DirectionThousandths folds to 0.
  if (x > 0 && y > 0) return y < x ? a : 256 - a;
  if (x <= 0 && y > 0) return y < -x ? 512 - a : 256 + a;
  if (x <= 0) return -y < -x ? 512 + a : 768 - a;
  return -y < x ? 1024 - a : 768 + a;
}

// ---- The commands ----

using MathCommand = void (*)(CommandContext& context, const CommandPiece& line);

int32_t Argument(CommandContext& context, const CommandPiece& line, size_t index) {
  return IntegerArgument(context, line, index);
}

void Random(CommandContext& context, const CommandPiece& line) {
  if (!Given(line, 1)) {
    // With no argument the range is kDefaultRandomRange.
    ReturnInteger(context, int32_t(context.Random().Below(kDefaultRandomRange)));
    return;
  }
  const int32_t n = Argument(context, line, 1);
  // An n below 1, including 0 and any negative, returns 0 without drawing from the generator.
  ReturnInteger(context, n < 1 ? 0 : int32_t(context.Random().Below(uint32_t(n))));
}

// The least integer has no positive twin and stays itself, as 32-bit arithmetic gives.
void Absolute(CommandContext& context, const CommandPiece& line) {
  const auto a = static_cast<uint32_t>(Argument(context, line, 1));
  // Negation is done on the unsigned value, so it wraps instead of overflowing a signed integer.
  ReturnInteger(context, static_cast<int32_t>(int32_t(a) < 0 ? 0u - a : a));
}

void Square(CommandContext& context, const CommandPiece& line) {
  const auto a = static_cast<uint32_t>(Argument(context, line, 1));
  // The product wraps modulo 2^32: 65536 squared returns 0.
  ReturnInteger(context, static_cast<int32_t>(a * a));
}

void SquareRoot(CommandContext& context, const CommandPiece& line) {
  const int32_t a = Argument(context, line, 1);
  // A negative argument returns 0 instead of a NaN.
  ReturnInteger(context, a < 0 ? 0 : RoundToInt32(std::sqrt(double(a))));
}

void Power(CommandContext& context, const CommandPiece& line) {
  const int32_t a = Argument(context, line, 1);
  const int32_t b = Argument(context, line, 2);
  // A negative exponent gives a fraction before rounding: pow 2, -1 is 0.5.
  ReturnInteger(context, RoundToInt32(std::pow(double(a), double(b))));
}

// Over the arguments written; none gives 0.
template <bool kLargest>
void Extreme(CommandContext& context, const CommandPiece& line) {
  std::optional<int32_t> best;
  // Blank positions are skipped, so "min 3,,1" returns 1 and a line with no written values returns
  // 0.
  for (size_t i = 1; i <= WrittenArguments(line); ++i) {
    if (!Given(line, i)) continue;
    const int32_t value = Argument(context, line, i);
    if (!best || (kLargest ? value > *best : value < *best)) best = value;
  }
  ReturnInteger(context, best.value_or(0));
}

void Sine(CommandContext& context, const CommandPiece& line) {
  ReturnInteger(context, SineThousandths(Argument(context, line, 1)));
}

void Cosine(CommandContext& context, const CommandPiece& line) {
  // The step is moved by 768 of the 1024 steps, three quarters of the circle, so the result is the
  // negated cosine: angle 0 returns -1000.
  ReturnInteger(context, ReversedCosineThousandths(Argument(context, line, 1)));
}

void Tangent(CommandContext& context, const CommandPiece& line) {
  // Computed directly with std::tan rather than the table, so the angle is not rounded to a step.
  ReturnInteger(context, RoundToInt32(1000.0 * std::tan(Argument(context, line, 1) / 1000.0)));
}

void Direction(CommandContext& context, const CommandPiece& line) {
  const int32_t x = Argument(context, line, 1);
  const int32_t y = Argument(context, line, 2);
  // Argument 1 is x and argument 2 is y.
  ReturnInteger(context, DirectionThousandths(x, y));
}

constexpr CommandRow<MathCommand> kMathCommands[] = {
    {PackCommandCode("rnd"), Random},        {PackCommandCode("abs"), Absolute},
    {PackCommandCode("sqr"), Square},        {PackCommandCode("sqrt"), SquareRoot},
    {PackCommandCode("pow"), Power},         {PackCommandCode("min"), Extreme<false>},
    {PackCommandCode("max"), Extreme<true>}, {PackCommandCode("sin"), Sine},
    {PackCommandCode("cos"), Cosine},        {PackCommandCode("tan"), Tangent},
    {PackCommandCode("atan"), Direction},
};

class MathCommands final : public ObjectCommands {
 public:
  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& line) override {
    // Returns false when the code is not in kMathCommands.
    return RunCommandRow<MathCommand>(kMathCommands, line.code, context, line);
  }
};

}  // namespace

int32_t SineThousandths(int32_t angle) { return TableThousandths(StepOf(angle)); }

int32_t ReversedCosineThousandths(int32_t angle) {
  return TableThousandths((StepOf(angle) + 768) % kSteps);
}

int32_t DirectionThousandths(int32_t x, int32_t y) {
  // The origin has no direction and returns 0.
  if (x == 0 && y == 0) return 0;
  const int32_t step = DirectionStep(x, y) % kSteps;
  // Step 256, from (0, 5), gives 256·1000·pi/512, about 1570.8, so 1571; the largest result, from
  // step 1023, is about 6277.
  return RoundToInt32(step * 1000.0 * std::numbers::pi / 512);
}

// Each call makes a fresh commands object, which holds no state.
std::unique_ptr<ObjectCommands> MakeMathCommands() { return std::make_unique<MathCommands>(); }

}  // namespace nax
