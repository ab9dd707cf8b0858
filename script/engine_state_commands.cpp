/*
 * Installs the command families for the engine-wide object types into the registry, one SetHandler
 * call per type. Each family is built by its Make function. The config family gets both the
 * player's settings and the game defaults, and the two log families get the records they work on.
 */
#include "script/engine_state_commands.h"

#include "script/config_commands.h"
#include "script/extend_commands.h"
#include "script/label_log_commands.h"
#include "script/math_commands.h"
#include "script/objects/object_types.h"
#include "script/path_commands.h"
#include "script/replace_commands.h"
#include "script/system_commands.h"

namespace nax {

void InstallEngineStateCommands(ObjectTypeRegistry& types, const EngineStateRecords& records) {
  types.SetHandler(object_type::kSystem, MakeSystemCommands());
  types.SetHandler(object_type::kConfig, MakeConfigCommands(records.settings, records.defaults));
  types.SetHandler(object_type::kMath, MakeMathCommands());
  types.SetHandler(object_type::kPath, MakePathCommands());
  types.SetHandler(object_type::kReplace, MakeReplaceCommands());
  // The kSkipLog type is served by the read-log family over readLog.
  types.SetHandler(object_type::kSkipLog, MakeReadLogCommands(records.readLog));
  types.SetHandler(object_type::kFileLog,
                   MakeFileLogCommands(records.fileLog, records.fileLogWatch));
  types.SetHandler(object_type::kExtend, MakeExtendCommands());
}

}  // namespace nax
