/*
 * Collects the five command families into one vector of packed command codes and handlers, sorted
 * once at construction, and finds each line's code by binary search. A code not listed returns
 * false, so the interpreter offers the line to later handlers.
 */
#include "script/general_commands.h"

#include <algorithm>
#include <utility>

#include "script/general_command_table.h"
#include "script/interpreter.h"

namespace nax {
namespace {

class GeneralCommands final : public CommandCatalogue {
 public:
  GeneralCommands() {
    for (auto family :
         {VariableCommands(), StringCommands(), FileCommands(), WaitCommands(), SystemCommands()}) {
      for (const GeneralCommandEntry& entry : family) {
        handlers_.emplace_back(PackCommandCode(entry.name), entry.run);
      }
    }
    std::sort(handlers_.begin(), handlers_.end());
  }

  bool Execute(TNaxScript& script, const CommandPiece& line) override {
    const auto found = std::lower_bound(handlers_.begin(), handlers_.end(),
                                        std::pair<int32_t, GeneralCommand>{line.code, nullptr});
    // An unknown code reports false and runs nothing.
    if (found == handlers_.end() || found->first != line.code) return false;
    found->second(script, line);
    return true;
  }

 private:
  std::vector<std::pair<int32_t, GeneralCommand>> handlers_;
};

}  // namespace

std::unique_ptr<CommandCatalogue> MakeGeneralCommands() {
  return std::make_unique<GeneralCommands>();
}

}  // namespace nax
