// The commands of the "slog" objects (the read-text log: how far each script label has been
// read) and the "flog" objects (the file log: how often each watched game file was loaded,
// and the name fragments that choose the files watched). Both logs are engine-wide.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

class TFileLogWatch;
class TLabelLog;

std::unique_ptr<ObjectCommands> MakeReadLogCommands(TLabelLog& readLog);
std::unique_ptr<ObjectCommands> MakeFileLogCommands(TLabelLog& fileLog, TFileLogWatch& watch);

}  // namespace nax
