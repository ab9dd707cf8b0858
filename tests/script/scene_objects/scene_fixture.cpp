/*
 * Builds a scene interpreter over a headless audio device, sound channels, a compositor stage and
 * the fixture's movie placeholder, and gives tests helpers to run UTF-8 commands and read results,
 * errors, frames and recorded sound. SetUp builds each piece after the ones it takes by reference,
 * and TearDown and Played release them in the reverse order. Frames are composed by the script
 * through the stage's hook.
 */
#include "tests/script/scene_objects/scene_fixture.h"

#include "platform/wav_writer.h"
#include "tests/platform/temp_folder.h"
#include "tests/script/script_errors.h"
#include "tests/sound/sound_run.h"

namespace nax::testing {
namespace {

// The sound tests derive their lead-in of 16384 / 8 = 2048 frames from this length, so the two
// must change together.
constexpr int32_t kStreamLength = 16384;

}  // namespace

void SceneTest::SetUp() {
  InterpreterTest::SetUp();
  std::string error;
  audio_ = std::make_unique<platform::HeadlessAudio>(
      clock_, platform::WavWriter::Create(temp_.path() / "out.wav", &error));
  sound_ = std::make_unique<TSound>(
      *audio_, *lookup_, [this] { return uint32_t(clock_.NowMs()); }, kStreamLength);
  stage_ = std::make_unique<CompositorStage>(Pictures(), kWidth, kHeight);
  services_.stage = stage_.get();
  services_.sharedRandom = &pictures_.random;
  services_.screenWidth = kWidth;
  services_.screenHeight = kHeight;
  script_ = std::make_unique<TNaxScript>(*lookup_, log_, services_);
  script_->AddCatalogue(std::make_unique<TestCommands>(trace_));
  // Composing the stage calls back into the script, which draws its objects.
  stage_->SetComposeHook([this](RowParity rows, bool overlays, int32_t limit) {
    script_->Compose(rows, overlays, limit);
  });
  // movie_ is passed by reference, so tests can inspect what the movie commands stored.
  InstallSceneObjects(script_->Types(), *sound_, movie_);
  ASSERT_TRUE(script_->Init());
}

void SceneTest::TearDown() {
  script_.reset();
  sound_.reset();
  audio_.reset();
}

ImageServices SceneTest::Pictures() { return {pictures_.Services(), *lookup_, runtimeRandom_}; }

// The interpreter takes CP932 text, so the UTF-8 test source is converted first.
bool SceneTest::Run(std::string_view utf8) { return script_->RunLine(text::Utf8ToCp932(utf8)); }

int32_t SceneTest::Integer(int index) {
  // Reads element index of ResultInt, where a query leaves its numeric answers.
  return script_->Evaluate("ResultInt[" + std::to_string(index) + "]").integer;
}

std::string SceneTest::Text(int index) { return Value("ResultStr[" + std::to_string(index) + "]"); }

Lines SceneTest::ReportedErrors() {
  Lines errors = TakeScriptErrors(log_);
  std::erase_if(errors, [](const std::string& line) { return line.starts_with("[位置]"); });
  return errors;
}

const TARGB8888& SceneTest::Frame() {
  // Composes every row, with overlays and no layer limit, before returning the picture the
  // compositor presents.
  script_->Compose(RowParity::kEvery, true, TNaxScript::kNoLayerLimit);
  return stage_->Compositor()->PresentedPicture();
}

std::vector<int16_t> SceneTest::Played() {
  // The interpreter, channels and device are released, in the same order as TearDown, before the
  // recorded file is read back.
  script_.reset();
  sound_.reset();
  audio_.reset();
  return test::RecordedSamples(platform::testing::ReadFixture(temp_.path() / "out.wav"));
}

void SceneTest::PutSound(const std::string& name, const test::OggRecipe& recipe) {
  const std::vector<uint8_t>& bytes = test::MakeOgg(recipe);
  platform::testing::WriteFixture(game() / "GameData/data0" / name,
                                  std::string(bytes.begin(), bytes.end()));
}

}  // namespace nax::testing
