// The command families of the objects that address engine-wide state rather than a picture
// on the screen: "sys" (requests and the interpreter's state) and "math".
#pragma once

namespace nax {

class ObjectTypeRegistry;

void InstallEngineStateCommands(ObjectTypeRegistry& types);

}  // namespace nax
