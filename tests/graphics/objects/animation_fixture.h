// Animations built in memory for the tests, played through a real TAnimationBmp.
#pragma once

#include <initializer_list>

#include "data/shared_random.h"
#include "graphics/core/image_cache.h"
#include "graphics/objects/animation_bmp.h"
#include "graphics/objects/animation_file.h"
#include "sound/sound_cache.h"

namespace nax::test {

// Only the time and kind are set; every other field keeps its TABMPKey default.
inline TABMPKey Key(int32_t time, uint8_t kind = 0) {
  TABMPKey key;
  key.time = time;
  key.kind = kind;
  return key;
}

inline TABMPLayer10 Layer(std::initializer_list<TABMPKey> keys, uint8_t type = 0) {
  TABMPLayer10 layer;
  layer.keys.assign(keys);
  layer.type = type;
  return layer;
}

// Fills the first motion of a default AnimationFile; its other fields stay default.
inline AnimationFile OneMotion(std::initializer_list<TABMPLayer10> layers) {
  AnimationFile file;
  file.data.motions[0].layers.assign(layers);
  return file;
}

struct AnimationFixture {
  TARGB8888Manager images;
  TWaveDataManager sounds;
  SharedRandom random;
  int32_t messageAlpha = 255;
  // Services hands over references to images, sounds, random and messageAlpha. animation is
  // declared after them, so they are built before it; moving animation above them would pass
  // unbuilt members.
  AnimationServices Services() { return {images, sounds, random, nullptr, messageAlpha}; }
  TAnimationBmp animation{Services()};

  // Through the one writer and the readers, as a ".b" file.
  bool Load(const AnimationFile& file) {
    auto bytes = WriteAnimationFile(file);
    if (!bytes) return false;
    MemoryStream stream(std::move(*bytes));
    // The name test.b makes the full names of embedded entries start with test_.
    return animation.LoadAnimation(stream, "test.b");
  }
  int32_t Time(int layer) { return animation.LayerTimes()[size_t(layer)]; }
};

}  // namespace nax::test
