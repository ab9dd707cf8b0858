/*
 * Saves and loads games and system data in the save folder. A save file wraps the interpreter's
 * serialized state with a header (save names, the newest backlog line, a day count), a thumbnail
 * and the payload. System data bundles the shared variable store with the file log and the read
 * log. Every name passes through SavePath, which refuses anything but a plain file name. Loads
 * keep a snapshot of what they replace and put it back when the new data does not load, so the
 * running game stays as it was after a bad file.
 */
#include "services/game_saves.h"

#include <memory>

#include "data/label_log.h"
#include "data/memory_stream.h"
#include "engine/error_log.h"
#include "engine/message_table.h"
#include "engine/system_dialogs.h"
#include "graphics/core/argb_image.h"
#include "graphics/screen/compositor.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/files.h"
#include "script/interpreter.h"
#include "services/backlog_records.h"
#include "services/system_data_file.h"
#include "text/sjis.h"

namespace nax {
namespace {

// A plain file name: no separator (a 0x5C trail byte of a pair is none), not "." or "..".
bool PlainFileName(std::string_view name) {
  // Only character starts are tested, so a 0x5C trail byte is not taken for a separator.
  if (name.empty() || name == "." || name == "..") return false;
  for (size_t at = 0; at < name.size(); at = text::NextChar(name, at)) {
    if (name[at] == '\\' || name[at] == '/' || name[at] == ':' || name[at] == '\0') return false;
  }
  return true;
}

// The screen composed with the overlays, reduced to the thumbnail's size; empty when a
// side is out of range or the interpreter shows nothing.
std::unique_ptr<TARGB8888> MakeThumbnail(TNaxScript& game, int width, int height) {
  const auto fits = [](int side) { return side >= 1 && side <= TNaxGameSaves::kMaxThumbSide; };
  TNaxGraphic* screen = game.Collaborators().stage->Compositor();
  // Returns an empty image rather than null, so WriteSaveFile can dereference the result
  // unconditionally.
  if (!fits(width) || !fits(height) || !screen) return std::make_unique<TARGB8888>();
  return screen->Thumbnail(width, height);
}

}  // namespace

std::optional<std::string> TNaxGameSaves::SavePath(std::string_view name) {
  if (!PlainFileName(name)) return std::nullopt;
  return std::string(TNaxScript::kSaveFolder) + "\\" + std::string(name);
}

bool TNaxGameSaves::SaveGame(std::string_view name, bool pack) {
  // The system data and its backup are written before the save file, so they are written even when
  // the save itself fails.
  const std::vector<uint8_t> systemData = BuildSystemData();
  WriteSystemData(kSystemDataFile, systemData);
  WriteSystemData(kSystemDataBackup, systemData);
  if (WriteSaveFile(name, pack)) return true;
  // A game that words the text as empty wants no box.
  if (!services_.messages.Message("WriteSaveFileError").empty()) {
    services_.dialogs.MessageBox1FromTable("WriteSaveFileError");
  }
  return false;
}

bool TNaxGameSaves::WriteSaveFile(std::string_view name, bool pack) {
  const std::optional<std::string> path = SavePath(name);
  if (!path) return false;
  MemoryStream payload;
  if (!game_.SaveState(payload)) return false;
  TNaxSaveData save(services_.codeKey);
  const std::array<std::string, 4>& info = game_.State().saveNames;
  // The newest backlog message, stripped of codes, becomes the header's text.
  save.SetHeader(info[0], info[1], services_.backlog.PlainText(0), info[3], info[2],
                 platform::DaysSince1899(services_.clock.LocalTime()));
  save.SetThumbnail(*MakeThumbnail(game_, services_.thumbWidth, services_.thumbHeight));
  save.SetPayload(payload.TakeBytes());
  return save.SaveFile(services_.files, *path, true, pack);
}

bool TNaxGameSaves::LoadGame(std::string_view name) {
  if (!Exists(name)) return false;
  // The current system data is written first, so the shared store and logs in use are kept on disk
  // before the game state is replaced.
  SaveSystemData(kSystemDataFile);
  TNaxSaveData save(services_.codeKey);
  // Only the payload is read, not the thumbnail.
  if (!ReadSaveFile(name, save, false, true)) {
    services_.dialogs.MessageBox1FromTable("ReadSaveFileError");
    return false;
  }
  // The game as it is, to go back to when a piece of the file does not load.
  MemoryStream kept;
  // The error flag is recorded so that errors raised while restoring the snapshot are cleared
  // again if none were flagged before.
  const bool errorBefore = game_.Log().ScriptErrorFlag();
  game_.SaveState(kept);
  MemoryStream payload(save.Payload());
  if (!game_.LoadState(payload)) {
    // The snapshot is rewound before being read back, because saving left its position at the end.
    kept.Seek(0);
    game_.LoadState(kept);
    if (!errorBefore) game_.Log().ClearScriptErrorFlag();
    // After a failed load, the screen is still rebuilt in full from the restored state.
    game_.ResetCellDrawing();
    game_.Compose(RowParity::kEvery, true, TNaxScript::kNoLayerLimit);
    services_.dialogs.MessageBox1FromTable("ReadSaveFileError");
    return false;
  }
  game_.ResetCellDrawing();
  game_.ClearReadMode();
  game_.Compose(RowParity::kEvery, true, TNaxScript::kNoLayerLimit);
  return true;
}

bool TNaxGameSaves::SaveSystemData(std::string_view name) {
  return WriteSystemData(name, BuildSystemData());
}

std::vector<uint8_t> TNaxGameSaves::BuildSystemData() {
  MemoryStream shared, fileCounts, readLog;
  game_.Calculation().SaveStore(StoreId::kShared, shared);
  services_.fileLog.Save(fileCounts);
  services_.readLog.Save(readLog);
  const SystemDataBlocks blocks{shared.TakeBytes(), fileCounts.TakeBytes(), readLog.TakeBytes()};
  return BuildSystemDataFile(blocks, services_.codeKey);
}

bool TNaxGameSaves::WriteSystemData(std::string_view name, const std::vector<uint8_t>& file) {
  const std::optional<std::string> path = SavePath(name);
  if (!path) return false;
  // An empty file counts as a failure and is reported like a failed write.
  if (!file.empty() && services_.files.WriteFileAtomically(*path, file)) return true;
  platform::ReportToDeveloper("the system data could not be written: " + *path);
  return false;
}

bool TNaxGameSaves::LoadSystemData(std::string_view name) {
  const std::optional<std::string> path = SavePath(name);
  if (!path) return false;
  const std::optional<std::vector<uint8_t>> file = services_.files.ReadWrittenFile(*path);
  if (!file) return false;
  std::optional<SystemDataBlocks> blocks = ReadSystemDataFile(*file, services_.codeKey);
  if (!blocks) return false;
  TLabelLog fileLog, readLog;
  MemoryStream fileCounts(std::move(blocks->fileCounts)), reads(std::move(blocks->readLog));
  // Both logs are read into temporaries and must load completely, so the services stay untouched
  // on failure.
  if (fileLog.Load(fileCounts) != HashTableLoad::kLoaded ||
      readLog.Load(reads) != HashTableLoad::kLoaded) {
    return false;
  }
  TNaxCalculation& calculation = game_.Calculation();
  MemoryStream kept, shared(std::move(blocks->sharedStore));
  // The shared store is the only part applied before everything has been checked, so it is
  // snapshotted and rolled back if the new one does not load. The logs are swapped in only after
  // that.
  calculation.SaveStore(StoreId::kShared, kept);
  if (!calculation.LoadStore(StoreId::kShared, shared)) {
    kept.Seek(0);
    calculation.LoadStore(StoreId::kShared, kept);
    return false;
  }
  // The stopped state of each log carries over from the logs in use, not from the file.
  fileLog.SetStopped(services_.fileLog.Stopped());
  readLog.SetStopped(services_.readLog.Stopped());
  services_.fileLog = std::move(fileLog);
  services_.readLog = std::move(readLog);
  return true;
}

void TNaxGameSaves::LoadSystemDataAtStart() {
  // The backup is tried when the main file fails; if both fail, the shared store starts empty.
  if (LoadSystemData(kSystemDataFile) || LoadSystemData(kSystemDataBackup)) return;
  game_.Calculation().ClearStore(StoreId::kShared);
}

bool TNaxGameSaves::Exists(std::string_view name) const {
  const std::optional<std::string> path = SavePath(name);
  return path && services_.files.WrittenFileExists(*path);
}

bool TNaxGameSaves::Delete(std::string_view name) {
  const std::optional<std::string> path = SavePath(name);
  return path && services_.files.RemoveFile(*path);
}

std::optional<SaveHeader> TNaxGameSaves::ReadHeader(std::string_view name) const {
  TNaxSaveData save(services_.codeKey);
  if (!ReadSaveFile(name, save, false, false)) return std::nullopt;
  return save.Header();
}

std::string TNaxGameSaves::NextQuickSaveFile(int count) const {
  std::string oldest;
  double oldestTime = 0;
  // The first missing slot is returned at once. Otherwise the slot whose header has the smallest
  // time is chosen; slots with unreadable headers are never chosen, and an empty string comes back
  // when none can be read.
  for (int slot = 0; slot < count; ++slot) {
    const std::string file = "QuickSaveData" + std::to_string(slot) + ".svd";
    if (!Exists(file)) return file;
    const std::optional<SaveHeader> header = ReadHeader(file);
    if (header && (oldest.empty() || header->time < oldestTime)) {
      oldest = file;
      oldestTime = header->time;
    }
  }
  return oldest;
}

std::optional<std::vector<uint8_t>> TNaxGameSaves::ReadThumbnail(std::string_view name) const {
  TNaxSaveData save(services_.codeKey);
  // Only the thumbnail is read, not the payload; an empty thumbnail counts as none.
  if (!ReadSaveFile(name, save, true, false) || save.Thumbnail().empty()) return std::nullopt;
  return save.Thumbnail();
}

bool TNaxGameSaves::ReadSaveFile(std::string_view name, TNaxSaveData& save, bool thumbnail,
                                 bool payload) const {
  const std::optional<std::string> path = SavePath(name);
  // A name that is not a plain file name fails without touching the file system.
  return path && save.LoadFile(services_.files, *path, thumbnail, payload);
}

}  // namespace nax
