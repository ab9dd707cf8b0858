// The commands of the "dat" objects (saving, loading, deleting and inspecting saved games)
// and of the "sdat" objects (the system data), installed on an interpreter's object types.
// Both act on the game interpreter through its save operations, whichever interpreter runs
// them.
#pragma once

namespace nax {

class ObjectTypeRegistry;
class TNaxGameSaves;

void InstallSaveCommands(ObjectTypeRegistry& types, TNaxGameSaves& saves);

}  // namespace nax
