// The handlers every interpreter starts with: the engine object "sys", which names the
// commands it does not know, and the network objects "tcp", which take every command and
// do nothing. Modules that build a family replace them through their own install function.
#pragma once

namespace nax {

class ObjectTypeRegistry;

void InstallCoreObjectCommands(ObjectTypeRegistry& types);

}  // namespace nax
