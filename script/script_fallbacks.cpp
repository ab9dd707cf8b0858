#include <optional>

#include "data/label_log.h"
#include "data/runtime_random.h"
#include "data/shared_random.h"
#include "engine/message_table.h"
#include "engine/system_data.h"
#include "graphics/core/cell_list.h"
#include "platform/clock.h"
#include "plugins/regexp/regexp.h"
#include "plugins/replace/script_replace.h"
#include "script/script_collaborators.h"

namespace nax {
namespace {

class NoInput final : public ScriptInput {
 public:
  ScreenPoint MousePosition() const override { return kNoMouse; }
  bool FirstButtonHeld() const override { return false; }
  void SetMousePosition(int, int) override {}
  void ApplySettings(int32_t, bool) override {}
  void Reset() override {}
};

class NoSystemKeys final : public SystemKeyTable {
 public:
  std::optional<SystemKeyTrigger> Poll() override { return std::nullopt; }
  void Clear() override {}
};

class NoSound final : public ScriptSound {
 public:
  int StreamState(int32_t) const override { return 0; }
  double StreamPositionSeconds(int32_t) const override { return 0.0; }
  bool VoicePlaying() const override { return false; }
  void SuspendUpdates(bool) override {}
};

// No compositor: the cells are dropped and the frame is the cleared screen.
class NoStage final : public ScriptStage {
 public:
  static constexpr uint32_t kClearedScreen = 0xFF000000;

  void Reset() override { cells_.ClearAll(); }
  void ResetCells() override { cells_.ClearAll(); }
  void AdvanceCamera(int32_t) override {}
  ScreenPoint CameraOffset() const override { return {}; }
  void AdvanceCompositor(int32_t) override {}
  TARGB8888CellDraw& Cells() override { return cells_; }
  void BuildFrame(TARGB8888& screen, RowParity, int32_t) override {
    cells_.ClearAll();
    if (!screen.Empty()) screen.FillRect({0, 0, screen.Width(), screen.Height()}, kClearedScreen);
  }
  void SuspendUpdates(bool) override {}

 private:
  TARGB8888CellDraw cells_;
};

class NoOverlays final : public ScriptOverlays {
 public:
  void Reset() override {}
  void Advance(int32_t, std::string_view, std::string_view) override {}
  void Draw(TARGB8888CellDraw&) override {}
  void StartSceneSkip() override {}
  void AdvanceSceneSkip(int32_t) override {}
  void DrawSceneSkip(TARGB8888&) override {}
};

class NoPlugins final : public ObjectPluginHost {
 public:
  std::unique_ptr<TNaxObjectDataCustom> CreateObject(std::string_view, std::string_view) override {
    return nullptr;
  }
};

// A clock that never moves: the pause of a pressed system button takes no time.
class StillClock final : public platform::Clock {
 public:
  uint64_t NowMs() const override { return 0; }
  void Sleep(uint32_t) override {}
  void IdleUntil(uint64_t) override {}
  uint32_t RandomSeed() const override { return 0; }
  platform::CalendarTime LocalTime() const override { return {}; }
};

}  // namespace

struct ScriptFallbacks::Parts {
  MessageTable messages;
  TSystemData systemData;
  StillClock clock;
  RuntimeRandom random;
  SharedRandom sharedRandom;
  TLabelLog readLog;
  TBRegExp regexp;
  TScriptReplaceDLL lineRewriter;
  NoInput input;
  NoSystemKeys systemKeys;
  NoSound sound;
  NoStage stage;
  NoOverlays overlays;
  NoPlugins plugins;
};

ScriptFallbacks::ScriptFallbacks() : parts_(std::make_unique<Parts>()) {}
ScriptFallbacks::~ScriptFallbacks() = default;

ScriptCollaborators ScriptFallbacks::Complete(ScriptCollaborators given) {
  Parts& parts = *parts_;
  auto fill = [](auto*& pointer, auto& fallback) {
    if (!pointer) pointer = &fallback;
  };
  fill(given.messages, parts.messages);
  fill(given.systemData, parts.systemData);
  fill(given.clock, parts.clock);
  fill(given.random, parts.random);
  fill(given.sharedRandom, parts.sharedRandom);
  fill(given.readLog, parts.readLog);
  fill(given.regexp, parts.regexp);
  fill(given.lineRewriter, parts.lineRewriter);
  fill(given.input, parts.input);
  fill(given.systemKeys, parts.systemKeys);
  fill(given.sound, parts.sound);
  fill(given.stage, parts.stage);
  fill(given.overlays, parts.overlays);
  fill(given.plugins, parts.plugins);
  return given;
}

}  // namespace nax
