// The scene's object classes and their command families, installed on an interpreter's
// object types: "eff" and "cam" (the screen of the interpreter whose objects the commands
// reach), "snd" and "dsnd" (the engine's sound channels) and "show" (its movie player).
#pragma once

namespace nax {

class MoviePlaceholder;
class ObjectTypeRegistry;
class TSound;

void InstallSceneObjects(ObjectTypeRegistry& types, TSound& sound, MoviePlaceholder& movie);

}  // namespace nax
