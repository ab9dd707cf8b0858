// The command families of the objects that address engine-wide state rather than a picture
// on the screen: "sys" (requests and the interpreter's state), "cfg" (the player's
// settings), "math", "path" (the path list), "rep" (the reader's replacements), "slog" and
// "flog" (the read-text and file logs) and "ext".
#pragma once

namespace nax {

class ObjectTypeRegistry;
class TFileLogWatch;
class TLabelLog;
struct TSystemData;

// The engine-wide records the families work on.
struct EngineStateRecords {
  TSystemData& settings;
  const TSystemData& defaults;  // the game's own settings
  TLabelLog& readLog;
  TLabelLog& fileLog;
  TFileLogWatch& fileLogWatch;
};

void InstallEngineStateCommands(ObjectTypeRegistry& types, const EngineStateRecords& records);

}  // namespace nax
