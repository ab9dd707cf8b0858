// The commands of the "inp" objects (key and mouse queries, simulated keys, navigation and
// cursor settings) and of the "skey" objects (the system-key bindings), installed on an
// interpreter's object types.
#pragma once

#include <memory>

#include "script/command_catalogue.h"

namespace nax {

class TInput;
class TNaxScript;
class TNaxSystemKey;

std::unique_ptr<ObjectCommands> MakeInputCommands(TInput& input);
// `parentKeys` is the parent interpreter's table, which the commands use while the
// interpreter's redirection switch is on; null for the game interpreter.
std::unique_ptr<ObjectCommands> MakeSystemKeyCommands(TNaxSystemKey& keys,
                                                      TNaxSystemKey* parentKeys);

// Both handlers on the interpreter's "inp" and "skey" types.
void InstallInputCommands(TNaxScript& script, TInput& input, TNaxSystemKey& keys,
                          TNaxSystemKey* parentKeys);

}  // namespace nax
