// An interpreter with the display object classes installed, over a game folder whose
// pictures and ".b" files the test writes, a stage whose camera the test places, and the
// frame read back pixel by pixel.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system_data.h"
#include "graphics/core/cell_list.h"
#include "graphics/screen/camera.h"
#include "script/display_objects/display_object_classes.h"
#include "script/display_objects/display_objects.h"
#include "script/display_objects/overlay_images.h"
#include "script/display_objects/scroll_bar_object.h"
#include "script/path_commands.h"
#include "tests/graphics/objects/display_fixture.h"
#include "tests/graphics/objects/message_fixture.h"
#include "tests/script/interpreter_fixture.h"

namespace nax::testing {

// Renders the cells over black, seen from a camera the test sets.
class CameraStage final : public ScriptStage {
 public:
  static constexpr uint32_t kBackground = 0xFF000000;

  CameraStage(int width, int height) { cells_.SetScreenSize(width, height); }
  void Reset() override { cells_.ClearAll(); }
  void ResetCells() override { cells_.ClearAll(); }
  void AdvanceCamera(int32_t) override {}
  ScreenPoint CameraOffset() const override { return camera; }
  void AdvanceCompositor(int32_t) override {}
  TARGB8888CellDraw& Cells() override { return cells_; }
  void BuildFrame(RowParity rows, int32_t) override {
    cells_.Render(kBackground, rows, TARGB8888CellDraw::kNoLayerLimit);
  }
  void SuspendUpdates(bool) override {}
  TNaxGraphic* Compositor() override { return nullptr; }
  TCamera& Camera() override { return unused_; }
  // Nothing of a saved game lives here.
  bool SaveCompositor(MemoryStream&) override { return true; }
  bool LoadCompositor(MemoryStream&) override { return true; }
  void SaveCamera(MemoryStream&) override {}
  bool LoadCamera(MemoryStream&) override { return true; }
  const TARGB8888& Frame() { return cells_.Screen(); }

  ScreenPoint camera;

 private:
  TARGB8888CellDraw cells_;
  SharedRandom random_;
  TCamera unused_{random_};
};

// A mouse the test places and presses.
class PlacedMouse final : public ScriptInput {
 public:
  ScreenPoint MousePosition() const override { return at; }
  bool FirstButtonHeld() const override { return held; }
  void SetMousePosition(int x, int y) override { at = {x, y}; }
  void ApplySettings(int32_t, bool) override {}
  void Reset() override {}

  ScreenPoint at = kNoMouse;
  bool held = false;
};

class DisplayObjectsTest : public InterpreterTest {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 48;

  void SetUp() override {
    InterpreterTest::SetUp();
    services_.screenWidth = kWidth;
    services_.screenHeight = kHeight;
    services_.stage = &stage_;
    overlays_ = std::make_unique<OverlayImages>(Images());
    services_.overlays = overlays_.get();
    services_.systemData = &settings_;
    services_.input = &input_;
    script_ = std::make_unique<TNaxScript>(*lookup_, log_, services_);
    script_->AddCatalogue(std::make_unique<TestCommands>(trace_));
    InstallDisplayObjectCommands(
        script_->Types(), {Images(), script_->Objects().DeferFlag(), *overlays_, solid_.fonts,
                           settings_, *script_, &input_, nullptr, &backlog_});
    script_->Types().SetHandler(object_type::kPath, MakePathCommands());
    ASSERT_TRUE(script_->Init());
  }

  void TearDown() override { script_.reset(); }  // before the caches its objects borrow from

  ImageServices Images() { return {anim_.Services(), *lookup_, runtimeRandom_}; }
  void File(const std::string& name, const std::vector<uint8_t>& bytes) {
    platform::testing::WriteFixture(
        game() / "GameData/data0" / name,
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // Goes to @@top of a new script file (the reader keeps the files it has read).
  void Begin(std::string_view utf8) {
    const std::string file = "s" + std::to_string(files_++) + ".s";
    Script(file, utf8);
    Routine().waitKind = WaitKind::kRunning;  // out of the last script's halt
    ASSERT_TRUE(script_->RunLine("\\go,\"@@top\",\"" + file + "\""));
  }
  // Runs the lines (UTF-8, "\n" between them) from a fresh @@top, one step.
  void Run(std::string_view lines) {
    Begin("@@top\n" + std::string(lines) + "\n\\halt");
    Step();
  }
  template <typename Class = DisplayObjectData>
  Class& Object(std::string_view name) {
    TNaxObjectDataCustom* object = script_->Objects().Find(name);
    EXPECT_TRUE(object) << name;
    return dynamic_cast<Class&>(*object);
  }
  // Whether some error since the last call holds `utf8`; the error flag is cleared.
  bool Reported(std::string_view utf8) {
    for (const std::string& line : Errors()) {
      if (line.find(utf8) != std::string::npos) return true;
    }
    return false;
  }
  uint32_t Pixel(int x, int y) {
    script_->Compose(RowParity::kEvery, true, TNaxScript::kNoLayerLimit);
    return stage_.Frame().Pixel(x, y) | 0xFF000000;
  }

  test::AnimationFixture anim_;
  test::SolidFonts solid_;
  test::RecordingLog backlog_;
  TSystemData settings_;
  PlacedMouse input_;
  RuntimeRandom runtimeRandom_{1};
  CameraStage stage_{kWidth, kHeight};
  std::unique_ptr<OverlayImages> overlays_;
  int files_ = 0;
};

}  // namespace nax::testing
