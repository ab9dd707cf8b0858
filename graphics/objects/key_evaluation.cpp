/*
 * Evaluates one animation layer at time t. It finds the last key whose time has passed and gathers
 * that key's neighbours, clamped at both ends of the list. It then measures progress f from the
 * current key to the next and eases colours, geometry, depth, angle, source rectangle and two
 * plain values between them. Each value follows the curve named by the key's easing byte, and
 * every shake evaluation takes one draw from the shared random sequence.
 */
#include "graphics/objects/key_evaluation.h"

#include <algorithm>
#include <cmath>

#include "data/shared_random.h"
#include "graphics/core/rounding.h"

namespace nax {
namespace {

// Rounds to nearest, ties to even, wide enough for the unsigned 32-bit range.
int64_t RoundWide(float value) {
  // NaN becomes 0, and clamping to ±4e9 keeps llrint's result defined while still covering the
  // whole unsigned 32-bit range.
  if (std::isnan(value)) return 0;
  constexpr float kLimit = 4.0e9f;
  return std::llrint(std::clamp(value, -kLimit, kLimit));
}

float Mix(float from, float to, float d) { return from * (1 - d) + to * d; }

float EaseOutShare(float f) { return 1 - std::pow(1 - f, 2.4f); }

float EasedValue(uint8_t easing, const EasingPoints& v, float f, SharedRandom& random) {
  switch (Easing(easing)) {
    case Easing::kLinear:
      return v.next == v.current ? v.current : Mix(v.current, v.next, f);
    case Easing::kSpline: {
      // The result is a uniform cubic B-spline whose four weights sum to 6 at every f. At f=0 it
      // gives (previous + 4·current + next)/6, so it passes through a key only where its
      // neighbours match it.
      if (v.previous == v.current && v.next == v.current && v.afterNext == v.current) {
        return v.current;
      }
      float g = 1 - f;
      float f2 = f * f, f3 = f2 * f;
      return (v.previous * g * g * g + v.current * (3 * f3 - 6 * f2 + 4) +
              v.next * (-3 * f3 + 3 * f2 + 3 * f + 1) + v.afterNext * f3) /
             6;
    }
    case Easing::kEaseOut:
      return v.next == v.current ? v.current : Mix(v.current, v.next, EaseOutShare(f));
    case Easing::kEaseIn:
      return v.next == v.current ? v.current : Mix(v.current, v.next, std::pow(f, 2.4f));
    case Easing::kHermite: {
      // Hermite uses tangents next−previous and afterNext−current. When the segment itself is
      // flat, the tangents are quartered so the curve bulges less between two equal keys.
      if (v.current == v.next && v.previous == v.afterNext) return v.current;
      float t0 = v.next - v.previous;
      float t1 = v.afterNext - v.current;
      if (v.current == v.next) {
        t0 *= 0.25f;
        t1 *= 0.25f;
      }
      return v.current * (f - 1) * (f - 1) * (2 * f + 1) + v.next * f * f * (3 - 2 * f) +
             f * (1 - f) * (1 - f) * t0 + f * f * (f - 1) * t1;
    }
    case Easing::kShake: {
      // The draw is taken even when current equals next. The offset r−20 is scaled by 1−f, so at
      // f=1 only the eased value remains and the shake dies out at the next key.
      float r = float(random.Draw(40));
      float settled = v.next == v.current ? v.current : Mix(v.current, v.next, EaseOutShare(f));
      return settled + (r - 20) * (1 - f);
    }
    default:
      return v.current;
  }
}

// Depth, angle and zoom neither shake nor step in cells.
uint8_t SteadyEasing(uint8_t easing) {
  if (easing == uint8_t(Easing::kShake)) return uint8_t(Easing::kEaseOut);
  if (easing == uint8_t(Easing::kWholeCells)) return uint8_t(Easing::kHold);
  return easing;
}

struct Neighbours {
  const TABMPKey* previous;
  const TABMPKey* current;
  const TABMPKey* next;
  const TABMPKey* afterNext;
  float f;

  template <typename Field>
  EasingPoints Points(Field field) const {
    return {float(field(*previous)), float(field(*current)), float(field(*next)),
            float(field(*afterNext))};
  }
};

Neighbours FindNeighbours(const TABMPLayer10& layer, int k, int64_t t) {
  int last = int(layer.keys.size()) - 1;
  // Clamped indices make the first and last keys stand in for missing neighbours. On the last key,
  // next equals current, so span is 0 and f stays 0.
  auto at = [&](int i) { return &layer.keys[size_t(std::clamp(i, 0, last))]; };
  Neighbours n{at(k - 1), at(k), at(k + 1), at(k + 2), 0};
  int64_t span = int64_t(n.next->time) - n.current->time;
  if (span != 0) n.f = float(t - n.current->time) / float(span);
  // This keeps f in [0,1] and also turns a NaN into 0.
  if (!(n.f > 0)) n.f = 0;
  n.f = std::min(n.f, 1.0f);
  return n;
}

uint32_t MixColour(uint32_t from, uint32_t to, int w) {
  uint32_t mixed = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    uint32_t a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    // Each byte is mixed with weight w out of 255. For example, with a=0, b=255 and w=128, the
    // byte becomes 128·255/255 = 128.
    mixed |= ((uint32_t(255 - w) * a + uint32_t(w) * b) / 255) << shift;
  }
  return mixed;
}

void EvaluateColours(const Neighbours& n, EvaluatedKey& e) {
  const TABMPKey& k = *n.current;
  // Only colour interpolation 1 blends towards the next key; any other value holds the current
  // key's colours until the next key.
  if (k.colourInterpolation != 1) {
    e.add = k.add;
    e.mul = k.mul;
    e.alpha = k.alpha;
    return;
  }
  int w = int(std::floor(n.f * 255));
  e.add = MixColour(k.add, n.next->add, w);
  e.mul = MixColour(k.mul, n.next->mul, w);
  e.alpha = ((255 - w) * k.alpha + w * n.next->alpha) / 255;
}

// A value stepped in whole cells of `size` from `from` towards `to`.
int32_t CellStep(int32_t from, int32_t to, int32_t size, float f) {
  // For example, from 0 towards 100 with size 30 at f=0.5: trunc(50/30)=1, which gives 30. The
  // value moves only in whole cells.
  return from + int32_t(std::trunc(f * float(to - from) / float(size))) * size;
}

// Four edges (left, top, right, bottom) stepped in whole cells of key k's size.
std::array<int32_t, 4> WholeCells(std::array<int32_t, 4> from, std::array<int32_t, 4> to, float f) {
  // The cell size comes from the current key and is at least 1, which avoids dividing by zero. The
  // result keeps that size rather than growing towards the next key's size.
  int32_t width = std::max(std::abs(from[2] - from[0]), 1);
  int32_t height = std::max(std::abs(from[3] - from[1]), 1);
  int32_t x = CellStep(from[0], to[0], width, f);
  int32_t y = CellStep(from[1], to[1], height, f);
  return {x, y, x + width, y + height};
}

std::array<int32_t, 4> Geometry(const TABMPKey& key) {
  return {key.x, key.y, key.right, key.bottom};
}

std::array<int32_t, 4> Source(const TABMPKey& key) {
  return {key.source[0], key.source[1], key.source[2], key.source[3]};
}

// Percent becomes 4096ths: 100 gives 4096 and 50 gives 2048. Angles below use the same scale, so
// 90 degrees gives 1024.
int32_t Zoom(int16_t percent) { return int32_t(percent) * 4096 / 100; }

void EvaluatePosition(const Neighbours& n, SharedRandom& random, EvaluatedKey& e) {
  const TABMPKey& k = *n.current;
  uint8_t g = k.geometryEasing;
  if (g == uint8_t(Easing::kWholeCells)) {
    auto cells = WholeCells(Geometry(k), Geometry(*n.next), n.f);
    e.x = cells[0], e.y = cells[1], e.right = cells[2], e.bottom = cells[3];
  } else {
    e.x = Ease(g, n.Points([](const TABMPKey& key) { return key.x; }), n.f, random);
    e.y = Ease(g, n.Points([](const TABMPKey& key) { return key.y; }), n.f, random);
    // On rotate keys, right and bottom hold zoom percentages rather than edges, so they ease on
    // the steady curve.
    if (k.kind == uint8_t(KeyKind::kRotate)) {
      uint8_t steady = SteadyEasing(g);
      e.right =
          Ease(steady, n.Points([](const TABMPKey& key) { return Zoom(key.right); }), n.f, random);
      e.bottom =
          Ease(steady, n.Points([](const TABMPKey& key) { return Zoom(key.bottom); }), n.f, random);
    } else {
      e.right = Ease(g, n.Points([](const TABMPKey& key) { return key.right; }), n.f, random);
      e.bottom = Ease(g, n.Points([](const TABMPKey& key) { return key.bottom; }), n.f, random);
    }
  }
  uint8_t steady = SteadyEasing(g);
  e.depth = Ease(steady, n.Points([](const TABMPKey& key) { return key.depth; }), n.f, random);
  e.angle =
      Ease(steady, n.Points([](const TABMPKey& key) { return int32_t(key.angle) * 4096 / 360; }),
           n.f, random);
}

void EvaluateSource(const Neighbours& n, SharedRandom& random, EvaluatedKey& e) {
  const TABMPKey& k = *n.current;
  std::array<int32_t, 4> edges;
  if (k.sourceEasing == uint8_t(Easing::kWholeCells)) {
    edges = WholeCells(Source(k), Source(*n.next), n.f);
  } else {
    for (size_t i = 0; i < edges.size(); ++i) {
      edges[i] = Ease(k.sourceEasing, n.Points([i](const TABMPKey& key) { return key.source[i]; }),
                      n.f, random);
    }
  }
  e.sourceLeft = edges[0], e.sourceTop = edges[1];
  e.sourceRight = edges[2], e.sourceBottom = edges[3];
}

uint32_t LinearValue(uint32_t from, uint32_t to, float f) {
  if (from == to) return from;
  // The blend is rounded and then clamped back into the unsigned 32-bit range.
  return uint32_t(std::clamp<int64_t>(RoundWide(Mix(float(from), float(to), f)), 0, UINT32_MAX));
}

}  // namespace

int32_t Ease(uint8_t easing, const EasingPoints& points, float f, SharedRandom& random) {
  return RoundToInt32(EasedValue(easing, points, f, random));
}

// Selectors 0 to 6 map to modes 2 to 8, and anything larger falls back to 2.
int32_t BlendMode(uint8_t selector) { return selector <= 6 ? selector + 2 : 2; }

int CurrentKey(const TABMPLayer10& layer, int64_t t) {
  int current = -1;
  // The scan stops at the first key later than t, so keys are taken as ordered by time. It returns
  // −1 for an empty layer or for a time before the first key.
  for (size_t i = 0; i < layer.keys.size() && layer.keys[i].time <= t; ++i) current = int(i);
  return current;
}

EvaluatedKey EvaluateLayer(const TABMPLayer10& layer, int64_t t, SharedRandom& random) {
  EvaluatedKey e;
  int k = CurrentKey(layer, t);
  // Before the first key, the default-constructed EvaluatedKey is returned.
  if (k < 0) return e;
  Neighbours n = FindNeighbours(layer, k, t);
  const TABMPKey& key = *n.current;
  e.kind = key.kind;
  e.blendMode = BlendMode(key.blend);
  e.image = key.image;
  e.image2 = key.image2;
  e.action = key.action;
  for (size_t i = 0; i < key.parameters.size(); ++i) e.parameters[i] = key.parameters[i];
  // Colours, then position, then source: this order fixes which shake draw each value receives.
  EvaluateColours(n, e);
  EvaluatePosition(n, random, e);
  EvaluateSource(n, random, e);
  e.valueA = LinearValue(key.valueA, n.next->valueA, n.f);
  e.valueB = LinearValue(key.valueB, n.next->valueB, n.f);
  return e;
}

}  // namespace nax
