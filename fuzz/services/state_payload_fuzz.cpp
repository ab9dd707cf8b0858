// Arbitrary bytes as the state payload of a save file, loaded into a headless interpreter
// whose game holds two small scripts for the reader to reopen. A payload that loads is run
// for a few steps and saved again, and the saved state is loaded once more. Nothing may
// crash, read out of bounds, leak or hang.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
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

// One interpreter for every input: loading a payload resets it first.
struct Game : nax::fuzzing::FuzzGame {
  Game() {
    scripts["0.s"] = "@@top\n\\var,int,a\n\\cal,a=a+1\n\\wait,10\n\\jmp,@@top\n";
    scripts["1.s"] = "@@top\n\\sub,@@s\n@@s\n\\wait,5\n\\ret\n";
    nax::ScriptCollaborators services;
    services.files = files.get();
    services.dialogs = &systemDialogs;
    services.messages = &messages;
    services.regexp = &regexp;
    services.screenWidth = 32;
    services.screenHeight = 24;
    script = std::make_unique<nax::TNaxScript>(*lookup, log, services);
    script->Init();
  }
  std::ostream discard{nullptr};
  nax::platform::HeadlessDialogs dialogs{discard};
  nax::MessageTable messages;
  nax::SystemDialogs systemDialogs{dialogs, messages, "fuzz"};
  nax::ErrorLog log{nullptr};
  std::unique_ptr<nax::TNaxScript> script;
};

Game& TheGame() {
  static Game game;
  return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Game& game = TheGame();
  nax::TNaxScript& script = *game.script;
  nax::MemoryStream payload(std::vector<uint8_t>(data, data + size));
  if (script.LoadState(payload)) {
    script.State().pieceBudget = std::clamp(script.State().pieceBudget, 1, 64);
    for (int step = 0; step < 4; ++step) {
      script.Step(16, true);
      game.log.ClearErrors();
      game.log.ClearScriptErrorFlag();
    }
    nax::MemoryStream saved;
    if (!script.SaveState(saved)) std::abort();
    saved.Seek(0);
    script.LoadState(saved);
  }
  game.log.ClearErrors();
  game.log.ClearScriptErrorFlag();
  return 0;
}
