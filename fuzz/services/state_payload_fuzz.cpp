// Arbitrary bytes as the state payload of a save file, loaded into a headless interpreter
// whose game holds two small scripts for the reader to reopen. A payload that loads is run
// for a few steps and saved again, and the saved state is loaded once more. Nothing may
// crash, read out of bounds, leak or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "data/memory_stream.h"
#include "engine/error_log.h"
#include "engine/message_table.h"
#include "engine/system_dialogs.h"
#include "fuzz/script/fuzz_game.h"
#include "platform/headless/dialogs.h"
#include "script/interpreter.h"

namespace {

struct Game : nax::fuzzing::FuzzGame {
  Game() {
    scripts["0.s"] = "@@top\n\\var,int,a\n\\cal,a=a+1\n\\wait,10\n\\jmp,@@top\n";
    scripts["1.s"] = "@@top\n\\sub,@@s\n@@s\n\\wait,5\n\\ret\n";
  }
  std::ostream discard{nullptr};
  nax::platform::HeadlessDialogs dialogs{discard};
  nax::MessageTable messages;
  nax::SystemDialogs systemDialogs{dialogs, messages, "fuzz"};
};

Game& TheGame() {
  static Game game;
  return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Game& game = TheGame();
  nax::ErrorLog log(nullptr);
  nax::ScriptCollaborators services;
  services.files = game.files.get();
  services.dialogs = &game.systemDialogs;
  services.messages = &game.messages;
  services.regexp = &game.regexp;
  services.screenWidth = 32;
  services.screenHeight = 24;
  nax::TNaxScript script(*game.lookup, log, services);
  if (!script.Init()) return 0;
  nax::MemoryStream payload(std::vector<uint8_t>(data, data + size));
  if (!script.LoadState(payload)) return 0;
  script.State().pieceBudget = std::clamp(script.State().pieceBudget, 1, 64);
  for (int step = 0; step < 4; ++step) {
    script.Step(16, true);
    log.ClearErrors();
    log.ClearScriptErrorFlag();
  }
  nax::MemoryStream saved;
  if (!script.SaveState(saved)) std::abort();
  saved.Seek(0);
  script.LoadState(saved);
  return 0;
}
