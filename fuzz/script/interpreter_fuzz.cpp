// The interpreter over arbitrary scripts: the input is a few control bytes (steps, piece
// budget, elapsed times, clicks, read mode) followed by up to four script files "0.s" to
// "3.s" separated by NUL bytes, then the clipboard's text; "0.s" starts at an "@@top" put
// in front of it. Every step
// is bounded by the piece budget, boxes are answered headless, and errors are cleared so
// that the run goes on. Nothing may crash, read out of bounds, leak or hang.
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "data/file_log_watch.h"
#include "data/label_log.h"
#include "data/memory_stream.h"
#include "data/runtime_random.h"
#include "data/shared_random.h"
#include "engine/error_log.h"
#include "engine/message_table.h"
#include "engine/system_data.h"
#include "engine/system_dialogs.h"
#include "fuzz/script/fuzz_game.h"
#include "platform/clock.h"
#include "platform/headless/audio.h"
#include "platform/clipboard.h"
#include "platform/headless/dialogs.h"
#include "plugins/regexp/regexp.h"
#include "script/data_objects/data_objects.h"
#include "script/engine_state_commands.h"
#include "script/interpreter.h"
#include "script/scene_objects/movie_placeholder.h"
#include "script/scene_objects/scene_objects.h"
#include "services/backlog_objects.h"
#include "services/backlog_records.h"
#include "sound/sound_channels.h"
#include "script/display_objects/display_objects.h"
#include "script/display_objects/overlay_images.h"
#include "script/engine_state_commands.h"
#include "script/interpreter.h"
#include "services/backlog_message_log.h"
#include "services/backlog_objects.h"
#include "services/backlog_records.h"
#include "tests/graphics/objects/message_fixture.h"
#include "tests/script/test_commands.h"
#include "text/sjis.h"

namespace {

constexpr size_t kControlBytes = 6;
constexpr size_t kMaxFiles = 4;

// The fuzz game with headless boxes for the text-outside-a-command question.
struct Game : nax::fuzzing::FuzzGame {
  std::ostream discard{nullptr};
  nax::platform::HeadlessDialogs dialogs{discard};
  nax::MessageTable messages;
  nax::SystemDialogs systemDialogs{dialogs, messages, "fuzz"};
  nax::TSystemData settings;
  nax::TLabelLog fileLog;
  nax::TFileLogWatch fileLogWatch;
  nax::TNaxLogData backlog;
  // The sound objects' channels, on a device whose clock stands still: nothing is mixed.
  nax::platform::VirtualClock clock;
  nax::platform::HeadlessAudio audio{clock, nullptr};
  nax::TSound sound{audio, *lookup, [this] { return uint32_t(clock.NowMs()); }, 16384};
  nax::MoviePlaceholder movie;
  nax::platform::MemoryClipboard clipboard;
  nax::BacklogMessageLog backlogLog{backlog};
  // What the display objects borrow: picture and sound caches, a solid bitmap font.
  nax::TARGB8888Manager images;
  nax::TWaveDataManager sounds;
  nax::SharedRandom sharedRandom;
  nax::RuntimeRandom random{1};
  int32_t messageAlpha = 255;
  nax::test::SolidFonts fonts;
  nax::ImageServices Images() {
    return {{images, sounds, sharedRandom, nullptr, messageAlpha}, *lookup, random};
  }
};

Game& TheGame() {
  static Game game;
  return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kControlBytes) return 0;
  Game& game = TheGame();
  const int32_t budget = data[1] % 200 + 1;
  const int32_t elapsed = data[2] * 8;
  const uint8_t clicks = data[3];
  const auto readMode = static_cast<nax::ReadMode>(data[4] % 5);
  const uint8_t extras = data[5];

  std::string_view input(reinterpret_cast<const char*>(data + kControlBytes), size - kControlBytes);
  game.scripts.clear();
  size_t start = 0;
  for (size_t file = 0; file < kMaxFiles && start <= input.size(); ++file) {
    size_t end = std::min(input.find('\0', start), input.size());
    std::string text(input.substr(start, end - start));
    game.scripts[std::to_string(file) + ".s"] = file == 0 ? "@@top\n" + text : text;
    start = end + 1;
  }

  nax::ErrorLog log(nullptr);
  nax::TLabelLog readLog;
  nax::ScriptCollaborators services;
  services.files = game.files.get();
  services.dialogs = &game.systemDialogs;
  services.messages = &game.messages;
  services.regexp = &game.regexp;
  services.readLog = &readLog;
  services.screenWidth = 32;
  services.screenHeight = 24;
  nax::OverlayImages overlays(game.Images());
  services.overlays = &overlays;
  nax::TNaxScript script(*game.lookup, log, services);
  nax::testing::Lines trace;
  script.AddCatalogue(std::make_unique<nax::testing::TestCommands>(trace));
  nax::InstallEngineStateCommands(
      script.Types(), {game.settings, game.settings, readLog, game.fileLog, game.fileLogWatch});
  script.Types().SetHandler(nax::object_type::kLog, nax::MakeBacklogCommands(game.backlog));
  nax::InstallSceneObjects(script.Types(), game.sound, game.movie);
  // What follows the fourth file is the clipboard's text, for "clip" to paste into lists.
  nax::InstallDataObjects(script.Types(), {*game.lookup, *game.files, game.dialogs, game.clipboard,
                                           game.systemDialogs, true});
  game.clipboard.SetText(start < input.size() ? input.substr(start) : std::string_view());
  nax::InstallDisplayObjectCommands(
      script.Types(), {game.Images(), script.Objects().DeferFlag(), overlays, game.fonts.fonts,
                       game.settings, script, nullptr, nullptr, &game.backlogLog});
  if (!script.Init()) return 0;
  script.RunLine("\\go,\"@@top\",\"0.s\"");
  script.State().pieceBudget = budget;
  script.State().lockMask = extras & 1 ? 0 : script.State().lockMask;
  script.SetReadMode(readMode);
  // A run to a line executes thousands of pieces a step; a few steps show what it does.
  const bool runToLine = (extras & 0x30) == 0x30;
  if (runToLine) script.RunToLine(extras & 0x0F, (extras & 2) != 0);

  const uint8_t steps = runToLine ? data[0] % 4 + 1 : data[0] % 24 + 1;
  for (uint8_t step = 0; step < steps; ++step) {
    script.Step(elapsed, true);
    if (clicks & (1u << (step % 8))) {
      script.Click(step * 3, step * 2, (step & 1) != 0);
    }
    script.Compose(nax::RowParity::kEvery, true, nax::TNaxScript::kNoLayerLimit);
    trace.clear();
    log.ClearErrors();
    log.ClearScriptErrorFlag();
  }
  nax::MemoryStream saved;
  script.Thread().Save(saved);
  saved.Seek(0);
  script.Thread().Load(saved);
  script.Reset();
  game.sound.ClearAll();
  game.movie.Reset();
  return 0;
}
