#include "script/general_commands.h"

#include <algorithm>
#include <utility>

#include "script/general_command_table.h"
#include "script/interpreter.h"

namespace nax {
namespace {

// ResultStr has this many elements.
constexpr size_t kResultSlots = 16;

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

  bool Execute(TNaxScript& script, const CommandLine& line) override {
    const auto found = std::lower_bound(handlers_.begin(), handlers_.end(),
                                        std::pair<int32_t, GeneralCommand>{line.code, nullptr});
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

int32_t IntegerArgument(TNaxScript& script, const CommandLine& line, size_t index) {
  return script.Evaluate(line.Arg(index)).integer;
}

std::string TextArgument(TNaxScript& script, const CommandLine& line, size_t index) {
  return script.Evaluate(line.Arg(index)).text;
}

void ReturnInteger(TNaxScript& script, int32_t value) {
  script.ClearResults();
  script.SetSystemInteger("ResultInt", 0, value);
}

void ReturnText(TNaxScript& script, std::string text) {
  script.ClearResults();
  script.SetSystemString("ResultStr", 0, std::move(text));
}

void ReturnObject(TNaxScript& script, std::string name) {
  script.ClearResults();
  script.SetSystemObject("ResultObj", 0, std::move(name));
}

void ReturnPieces(TNaxScript& script, const std::vector<std::string>& pieces) {
  script.ClearResults();
  script.SetSystemInteger("ResultInt", 0,
                          static_cast<int32_t>(std::min<size_t>(pieces.size(), INT32_MAX)));
  for (size_t i = 0; i < pieces.size() && i < kResultSlots; ++i) {
    script.SetSystemString("ResultStr", static_cast<int64_t>(i), pieces[i]);
  }
}

}  // namespace nax
