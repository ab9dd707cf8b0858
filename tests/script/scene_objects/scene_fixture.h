// An interpreter with the scene's objects installed over a real compositor and camera and
// the engine's sound channels on the headless audio device (recorded to a WAV file), in a
// game folder whose sounds and pictures the tests make.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/runtime_random.h"
#include "platform/clock.h"
#include "platform/headless/audio.h"
#include "script/scene_objects/movie_placeholder.h"
#include "script/scene_objects/scene_objects.h"
#include "shell/script_stage.h"
#include "sound/sound_channels.h"
#include "tests/graphics/objects/animation_fixture.h"
#include "tests/script/interpreter_fixture.h"
#include "tests/sound/ogg_fixtures.h"

namespace nax::testing {

class SceneTest : public InterpreterTest {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  void SetUp() override;
  void TearDown() override;

  // Runs the "\"-separated commands (UTF-8) at once; false when one was refused or failed.
  bool Run(std::string_view utf8);
  int32_t Integer(int index = 0);
  std::string Text(int index = 0);
  // The script errors since the last call, without the position lines the log adds.
  Lines ReportedErrors();
  // Pictures and animations from the game folder.
  ImageServices Pictures();
  // The frame as the engine composes it.
  const TARGB8888& Frame();
  // Moves the sound device's clock on.
  void Listen(uint64_t ms) { clock_.Advance(ms); }
  // Ends the sound session: every frame the device played, interleaved.
  std::vector<int16_t> Played();
  void PutSound(const std::string& name, const test::OggRecipe& recipe);

  platform::VirtualClock clock_;
  std::unique_ptr<platform::HeadlessAudio> audio_;
  std::unique_ptr<TSound> sound_;
  test::AnimationFixture pictures_;
  RuntimeRandom runtimeRandom_{1};
  std::unique_ptr<CompositorStage> stage_;
  MoviePlaceholder movie_;
};

}  // namespace nax::testing
