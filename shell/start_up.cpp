#include "shell/start_up.h"

#include <algorithm>

#include "graphics/core/icon_reader.h"
#include "platform/diagnostics.h"
#include "shell/engine_services.h"
#include "shell/game_definition.h"
#include "shell/settings_file.h"
#include "text/encoding.h"

namespace nax {

using text::operator""_sj;

namespace {

constexpr std::string_view kDataRoot = "GameData\\";
constexpr int32_t kLargestScreenSide = 4096;
constexpr std::string_view kIconFile = "system\\etc\\icon.ico";

// The first fatal boxes have fixed texts: the message table may not be loaded yet.
bool FailWithFixedText(EngineServices& services, const std::string& text, StartUpFailure& failure) {
  services.dialogs.MessageBox1("", text, "ＯＫ"_sj);
  failure.message = text;
  return false;
}

void LoadMessages(EngineServices& services) {
  if (auto table = services.data.LoadGameData(kMessageFile)) services.messages.LoadMessages(table->View());
}

// The game's icon becomes the window's; a broken one is ignored.
void LoadIcon(EngineServices& services) {
  const auto file = services.data.LoadGameData(kIconFile);
  if (!file) return;
  if (auto icon = ReadIcon(file->Bytes())) {
    services.platform.display().SetIcon(icon->pixels, icon->width, icon->height);
  }
}

// The game definition and the game's default settings; false without Game.dat.
bool ReadGameFiles(EngineServices& services) {
  auto definition = services.data.LoadGameData(kGameDefinitionFile);
  if (!definition) return false;
  ReadGameDefinition(services.settings, definition->View());
  if (auto defaults = services.data.LoadGameData(kDefaultSettingsFile)) {
    ReadSettings(services.defaults, defaults->View());
  }
  services.dialogs.SetApplicationTitle(services.settings.game.gameTitle);
  LoadIcon(services);
  return true;
}

// The player's settings over the live record. A player who has none yet starts from the
// game's default settings rather than the engine's built-in ones.
void ReadPlayerSettings(EngineServices& services) {
  platform::FileSystem& files = services.platform.files();
  if (!files.WrittenFileExists(kPlayerSettingsFile)) services.settings.settings = services.defaults.settings;
  LoadSettingsFile(services.settings, files, kPlayerSettingsFile);
  if (services.settings.game.configForceWindowMode) services.settings.settings.fullScreen = 0;
  if (!services.settings.game.configStartupSkip) {
    platform::ReportToDeveloper("the start-up settings window is not available yet; starting with the saved settings");
  }
  SaveSettingsFile(services.settings, files, kPlayerSettingsFile);
}

bool OpenGameWindow(EngineServices& services) {
  platform::Display& display = services.platform.display();
  GameDefinition& game = services.settings.game;
  auto clampSide = [](int32_t side) { return side < 0 || side > kLargestScreenSide ? kLargestScreenSide : side; };
  game.screenWidth = clampSide(game.screenWidth);
  game.screenHeight = clampSide(game.screenHeight);
  display.PreferSoftwareRenderer(services.settings.settings.surfaceMemory == 1);
  if (!display.Open(game.screenWidth, game.screenHeight)) return false;
  display.SetCaption(game.gameTitle);
  display.SetFullScreen(services.settings.settings.fullScreen == 1);
  return true;
}

void LoadLineRewriter(EngineServices& services) {
  if (auto folder = services.platform.files().Resolve("DLL")) services.lineRewriter.Load(*folder);
}

}  // namespace

bool FailWithMessage(EngineServices& services, std::string_view key, StartUpFailure& failure) {
  services.dialogs.MessageBox1FromTable(key);
  failure.message = services.messages.Message(key);
  if (failure.message.empty()) failure.message = std::string(key);
  return false;
}

bool PrepareEngine(EngineServices& services, StartUpFailure& failure) {
  if (auto early = services.platform.files().ReadFile(kEarlyMessageFile)) {
    services.messages.LoadMessages({reinterpret_cast<const char*>(early->data()), early->size()});
  }
  const std::string noData = "起動に必要なデータがみつからないため起動できません。"_sj;
  if (!services.data.FindDataRoots(kDataRoot, "")) return FailWithFixedText(services, noData, failure);
  LoadMessages(services);
  if (!ReadGameFiles(services)) {
    return FailWithFixedText(services, "設定に必要なデータがみつからないため起動できません。"_sj, failure);
  }
  services.data.ResetDataRoots();
  if (!services.data.FindDataRoots(kDataRoot, services.settings.game.cdMountPath)) {
    return FailWithFixedText(services, noData, failure);
  }
  ReadPlayerSettings(services);
  LoadLineRewriter(services);
  if (!OpenGameWindow(services)) return FailWithMessage(services, "DirectDrawERROR", failure);
  return true;
}

}  // namespace nax
