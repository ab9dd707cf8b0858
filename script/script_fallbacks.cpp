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
#include "graphics/objects/image_lib.h"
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

// What a compositor and overlay images at rest are made with, for the saved pieces of an
// interpreter that has none: made only when a game is saved or loaded. Its data lookup
// reads the interpreter's folder and never finds anything to read.
class RestingPictures {
 public:
  explicit RestingPictures(SharedRandom& random) : random_(random) {}
  void UseFiles(platform::FileSystem& files) { files_ = &files; }
  ImageServices Services() {
    if (!data_) data_ = std::make_unique<DataLookup>(*files_);
    return {{images_, sounds_, random_, nullptr, messageAlpha_}, *data_, runtimeRandom_};
  }

 private:
  SharedRandom& random_;
  platform::FileSystem* files_ = nullptr;
  TARGB8888Manager images_;
  TWaveDataManager sounds_;
  int32_t messageAlpha_ = 255;
  std::unique_ptr<DataLookup> data_;
  RuntimeRandom runtimeRandom_{1};
};

// No compositor: the cells are dropped, and the "eff" commands are taken and change
// nothing. The "cam" objects move a camera nobody looks through.
class NoStage final : public ScriptStage {
 public:
  NoStage(SharedRandom& random, RestingPictures& pictures) : camera_(random), pictures_(pictures) {}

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
  // A save still holds the pieces of a compositor and a camera at rest.
  bool SaveCompositor(MemoryStream& stream) override { return Resting().SaveState(stream); }
  bool LoadCompositor(MemoryStream& stream) override { return Resting().LoadState(stream); }
  void SaveCamera(MemoryStream& stream) override { SaveRecord(camera_, stream); }
  bool LoadCamera(MemoryStream& stream) override { return LoadRecord(camera_, stream); }

 private:
  TNaxGraphic& Resting() {
    if (!resting_) {
      resting_ = std::make_unique<TNaxGraphic>([](RowParity, bool, int) {}, pictures_.Services());
    }
    return *resting_;
  }

  TARGB8888CellDraw cells_;
  TCamera camera_;
  RestingPictures& pictures_;
  std::unique_ptr<TNaxGraphic> resting_;
};

// No wait cursor and no notice image; a save still holds theirs at rest.
class NoOverlays final : public ScriptOverlays {
 public:
  explicit NoOverlays(RestingPictures& pictures) : pictures_(pictures) {}

  void Reset() override {}
  void Advance(int32_t, std::string_view, std::string_view) override {}
  void Draw(TARGB8888CellDraw&) override {}
  void StartSceneSkip() override {}
  void AdvanceSceneSkip(int32_t) override {}
  void DrawSceneSkip(TARGB8888CellDraw&) override {}
  bool SaveImages(MemoryStream& stream) override {
    Images& images = Resting();
    return images.cursor.SaveState(stream) && images.notice.SaveState(stream);
  }
  bool LoadImages(MemoryStream& stream) override {
    Images& images = Resting();
    return images.cursor.LoadState(stream) && images.notice.LoadState(stream);
  }

 private:
  struct Images {
    explicit Images(const ImageServices& services) : cursor(services), notice(services) {}
    TImageLib cursor;
    TImageLib notice;
  };

  Images& Resting() {
    if (!resting_) resting_ = std::make_unique<Images>(pictures_.Services());
    return *resting_;
  }

  RestingPictures& pictures_;
  std::unique_ptr<Images> resting_;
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
  RestingPictures pictures{sharedRandom};
  NoStage stage{sharedRandom, pictures};
  NoOverlays overlays{pictures};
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
  if (given.files) parts.pictures.UseFiles(*given.files);
  fill(given.stage, parts.stage);
  fill(given.overlays, parts.overlays);
  fill(given.plugins, parts.plugins);
  fill(given.backlog, parts.backlog);
  fill(given.movie, parts.movie);
  return given;
}

}  // namespace nax
