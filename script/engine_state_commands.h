// The command families of the objects that address engine-wide state rather than a picture
// on the screen: "sys" (requests and the interpreter's state), "cfg" (the player's
// settings), "math", "path" (the path list), "rep" (the reader's replacements) and "ext".
#pragma once

namespace nax {

class ObjectTypeRegistry;
struct TSystemData;

// `settings` is the live settings record, `defaults` the game's defaults.
void InstallEngineStateCommands(ObjectTypeRegistry& types, TSystemData& settings,
                                const TSystemData& defaults);

}  // namespace nax
