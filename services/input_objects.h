// The commands of the "inp" objects (key and mouse queries, simulated keys, navigation and
// cursor settings) and of the "skey" objects (the system-key bindings), installed on an
// interpreter's object types.
#pragma once

#include <memory>

#include "script/objects/object_commands.h"

namespace nax {

class ObjectTypeRegistry;
class TInput;
class TNaxSystemKey;

std::unique_ptr<ObjectCommands> MakeInputCommands(TInput& input);
// `parentKeys` is the parent interpreter's table, which the commands use while the
// interpreter's redirection switch is on; null for the game interpreter.
std::unique_ptr<ObjectCommands> MakeSystemKeyCommands(TNaxSystemKey& keys,
                                                      TNaxSystemKey* parentKeys);

// Both handlers on an interpreter's "inp" and "skey" types.
void InstallInputCommands(ObjectTypeRegistry& types, TInput& input, TNaxSystemKey& keys,
                          TNaxSystemKey* parentKeys);

}  // namespace nax
