#include <optional>

#include "data/data_lookup.h"
#include "data/file_log_watch.h"
#include "data/label_log.h"
#include "data/runtime_random.h"
#include "data/serializer.h"
#include "data/shared_random.h"
#include "engine/message_table.h"
#include "engine/system_data.h"
#include "graphics/core/cell_list.h"
#include "graphics/core/image_cache.h"
#include "graphics/screen/camera.h"
#include "graphics/screen/compositor.h"
#include "platform/clock.h"
#include "plugins/regexp/regexp.h"
#include "plugins/replace/script_replace.h"
#include "script/saved_records.h"
#include "script/script_collaborators.h"
#include "sound/sound_cache.h"
#include "sound/sound_channels.h"
#include "sound/sound_records.h"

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
  void Clear() override { table_ = {}; }
  // The table is kept as loaded, so it goes back into the next save.
  void SaveToStream(MemoryStream& stream) const override { SaveRecord(table_, stream); }
  bool LoadFromStream(MemoryStream& stream) override { return LoadRecord(table_, stream); }

 private:
  SystemKeyRecord table_;
};

class NoSound final : public ScriptSound {
 public:
  int StreamState(int32_t) const override { return 0; }
  double StreamPositionSeconds(int32_t) const override { return 0.0; }
  bool VoicePlaying() const override { return false; }
  void SuspendUpdates(bool) override {}
  // Every channel empty, as a sound object without a device saves them.
  void SaveChannels(MemoryStream& stream) const override {
    Serializer s = Serializer::Writing(stream);
    Walk(s);
  }
  bool LoadChannels(MemoryStream& stream) override {
    Serializer s = Serializer::Reading(stream);
    Walk(s);
    return s.Ok();
  }

 private:
  static void Walk(Serializer& s) {
    for (int i = 0; i < TSound::kEffectChannels; ++i) {
      EffectRecord record;
      SyncEffectRecord(s, record);
    }
    for (int i = 0; i < TSound::kStreamChannels; ++i) {
      StreamRecord record;
      SyncStreamRecord(s, record);
    }
  }
};

// No compositor: the cells are dropped, and the "eff" commands are taken and change
// nothing. The "cam" objects move a camera nobody looks through.
class NoStage final : public ScriptStage {
 public:
  explicit NoStage(SharedRandom& random) : random_(random) {}
  // The folder a resting compositor's data lookup reads (it never finds anything to read).
  void UseFiles(platform::FileSystem& files) { files_ = &files; }

  void Reset() override { cells_.ClearAll(); }
  void ResetCells() override { cells_.ClearAll(); }
  void AdvanceCamera(int32_t) override {}
  ScreenPoint CameraOffset() const override { return {}; }
  void AdvanceCompositor(int32_t) override {}
  TARGB8888CellDraw& Cells() override { return cells_; }
  void BuildFrame(RowParity, int32_t) override { cells_.ClearAll(); }
  void SuspendUpdates(bool) override {}
  TNaxGraphic* Compositor() override { return nullptr; }
  TCamera& Camera() override { return camera_; }
  // A save still holds the pieces of a compositor and a camera at rest. The compositor is
  // made only when a game is saved or loaded.
  bool SaveCompositor(MemoryStream& stream) override { return Resting().SaveState(stream); }
  bool LoadCompositor(MemoryStream& stream) override { return Resting().LoadState(stream); }
  void SaveCamera(MemoryStream& stream) override { SaveRecord(camera_, stream); }
  bool LoadCamera(MemoryStream& stream) override { return LoadRecord(camera_, stream); }

 private:
  struct RestingScreen {
    RestingScreen(platform::FileSystem& files, SharedRandom& shared)
        : data(files),
          compositor([](RowParity, bool, int) {},
                     ImageServices{{images, sounds, shared, nullptr, messageAlpha}, data, random}) {
    }
    TARGB8888Manager images;
    TWaveDataManager sounds;
    int32_t messageAlpha = 255;
    DataLookup data;
    RuntimeRandom random{1};
    TNaxGraphic compositor;
  };

  TNaxGraphic& Resting() {
    if (!resting_) resting_ = std::make_unique<RestingScreen>(*files_, random_);
    return resting_->compositor;
  }

  TARGB8888CellDraw cells_;
  SharedRandom& random_;
  TCamera camera_{random_};
  platform::FileSystem* files_ = nullptr;
  std::unique_ptr<RestingScreen> resting_;
};

class NoOverlays final : public ScriptOverlays {
 public:
  void Reset() override {}
  void Advance(int32_t, std::string_view, std::string_view) override {}
  void Draw(TARGB8888CellDraw&) override {}
  void StartSceneSkip() override {}
  void AdvanceSceneSkip(int32_t) override {}
  void DrawSceneSkip(TARGB8888CellDraw&) override {}
  // No images, so nothing of theirs is saved.
  bool SaveImages(MemoryStream&) override { return true; }
  bool LoadImages(MemoryStream&) override { return true; }
};

// The saved form of an absent owner, kept as loaded so that it goes back into the next save.
template <typename Record>
class KeptRecord final : public SavedPiece {
 public:
  explicit KeptRecord(Record record = {}) : record_(std::move(record)) {}
  bool SaveState(MemoryStream& stream) override { return SaveRecord(record_, stream); }
  bool LoadState(MemoryStream& stream) override { return LoadRecord(record_, stream); }

 private:
  Record record_;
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
  TLabelLog fileLog;
  TFileLogWatch fileLogWatch;
  TBRegExp regexp;
  TScriptReplaceDLL lineRewriter;
  NoInput input;
  NoSystemKeys systemKeys;
  NoSound sound;
  NoStage stage{sharedRandom};
  NoOverlays overlays;
  NoPlugins plugins;
  KeptRecord<BacklogRecord> backlog;
  KeptRecord<MovieRecord> movie;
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
  fill(given.fileLog, parts.fileLog);
  fill(given.fileLogWatch, parts.fileLogWatch);
  fill(given.regexp, parts.regexp);
  fill(given.lineRewriter, parts.lineRewriter);
  fill(given.input, parts.input);
  fill(given.systemKeys, parts.systemKeys);
  fill(given.sound, parts.sound);
  if (!given.stage && given.files) parts.stage.UseFiles(*given.files);
  fill(given.stage, parts.stage);
  fill(given.overlays, parts.overlays);
  fill(given.plugins, parts.plugins);
  fill(given.backlog, parts.backlog);
  fill(given.movie, parts.movie);
  return given;
}

}  // namespace nax
