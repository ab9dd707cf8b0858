#include "script/core_object_commands.h"

#include "script/command_context.h"
#include "script/objects/object_types.h"
#include "text/encoding.h"

namespace nax {

using text::operator""_sj;

namespace {

// The engine object knows its commands itself and names the one it does not know.
class UnknownSystemCommands final : public ObjectCommands {
 public:
  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& piece) override {
    context.ScriptError("未定義の命令です：(sys)/"_sj, piece.Arg(0));
    return true;
  }
};

// Network objects take every command and do nothing.
class IgnoredCommands final : public ObjectCommands {
 public:
  bool Execute(CommandContext&, TNaxObjectDataCustom&, const CommandPiece&) override {
    return true;
  }
};

}  // namespace

void InstallCoreObjectCommands(ObjectTypeRegistry& types) {
  types.SetHandler(object_type::kSystem, std::make_unique<UnknownSystemCommands>());
  types.SetHandler(object_type::kTcp, std::make_unique<IgnoredCommands>());
}

}  // namespace nax
