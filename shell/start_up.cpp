#include "shell/start_up.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_definition.h"
#include "engine/settings_file.h"
#include "graphics/core/icon_reader.h"
#include "platform/diagnostics.h"
#include "platform/disk_io.h"
#include "shell/display_mode.h"
#include "text/encoding.h"

namespace nax {

using text::operator""_sj;

namespace {

constexpr std::string_view kDataRoot = "GameData\\";
constexpr std::string_view kIconFile = "system\\etc\\icon.ico";

// The first fatal boxes have fixed texts: the message table may not be loaded yet.
bool FailWithFixedText(Engine& engine, const std::string& text, StartUpFailure& failure) {
  engine.dialogs.MessageBox1("", text, "ＯＫ"_sj);
  failure.message = text;
  return false;
}

void LoadMessages(Engine& engine) {
  if (auto table = engine.data.LoadGameData(kMessageFile))
    engine.messages.LoadMessages(table->View());
}

// The game's icon becomes the window's; a broken one is ignored.
void LoadIcon(Engine& engine) {
  const auto file = engine.data.LoadGameData(kIconFile);
  if (!file) return;
  if (auto icon = ReadIcon(file->Bytes())) {
    engine.platform.display().SetIcon(icon->pixels, icon->width, icon->height);
  }
}

// The game definition and the game's default settings; false without Game.dat.
bool ReadGameFiles(Engine& engine) {
  auto definition = engine.data.LoadGameData(kGameDefinitionFile);
  if (!definition) return false;
  ReadGameDefinition(engine.settings, definition->View());
  if (auto defaults = engine.data.LoadGameData(kDefaultSettingsFile)) {
    ReadSettings(engine.defaults, defaults->View());
  }
  engine.dialogs.SetApplicationTitle(engine.settings.game.gameTitle);
  LoadIcon(engine);
  return true;
}

// The player's settings over the live record. A player who has none yet starts from the
// game's default settings rather than the engine's built-in ones.
void ReadPlayerSettings(Engine& engine) {
  platform::FileSystem& files = engine.platform.files();
  if (!files.WrittenFileExists(kPlayerSettingsFile))
    engine.settings.settings = engine.defaults.settings;
  LoadSettingsFile(engine.settings, files, kPlayerSettingsFile);
  if (engine.settings.game.configForceWindowMode) engine.settings.settings.fullScreen = 0;
  if (!engine.settings.game.configStartupSkip) {
    platform::ReportToDeveloper(
        "the start-up settings window is not available yet; starting with the saved settings");
  }
  SaveSettingsFile(engine.settings, files, kPlayerSettingsFile);
}

bool OpenGameWindow(Engine& engine) {
  platform::Display& display = engine.platform.display();
  GameDefinition& game = engine.settings.game;
  display.PreferSoftwareRenderer(engine.settings.settings.surfaceMemory == 1);
  if (!display.Open(game.screenWidth, game.screenHeight)) return false;
  display.SetCaption(game.gameTitle);
  ApplyDisplayMode(engine);
  return true;
}

void LoadLineRewriter(Engine& engine) {
  if (auto folder = engine.platform.files().Resolve("DLL")) engine.lineRewriter.Load(*folder);
}

}  // namespace

bool FailWithMessage(Engine& engine, std::string_view key, StartUpFailure& failure) {
  engine.dialogs.MessageBox1FromTable(key);
  failure.message = engine.messages.Message(key);
  if (failure.message.empty()) failure.message = std::string(key);
  return false;
}

bool PrepareEngine(Engine& engine, StartUpFailure& failure) {
  // Before anything is read back: a killed write may have left its temporary file.
  platform::RemoveStaleTemporaries(engine.platform.files().WritableRoot());
  if (auto early = engine.platform.files().ReadFile(kEarlyMessageFile)) {
    engine.messages.LoadMessages({reinterpret_cast<const char*>(early->data()), early->size()});
  }
  const std::string noData = "起動に必要なデータがみつからないため起動できません。"_sj;
  if (!engine.data.FindDataRoots(kDataRoot, "")) return FailWithFixedText(engine, noData, failure);
  LoadMessages(engine);
  if (!ReadGameFiles(engine)) {
    return FailWithFixedText(engine, "設定に必要なデータがみつからないため起動できません。"_sj,
                             failure);
  }
  engine.data.ResetDataRoots();
  if (!engine.data.FindDataRoots(kDataRoot, engine.settings.game.cdMountPath)) {
    return FailWithFixedText(engine, noData, failure);
  }
  ReadPlayerSettings(engine);
  LoadLineRewriter(engine);
  if (!OpenGameWindow(engine)) return FailWithMessage(engine, "DirectDrawERROR", failure);
  return true;
}

}  // namespace nax
