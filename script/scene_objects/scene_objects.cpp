/*
 * Registers the scene's object types. "snd" and "dsnd" get a factory that builds their objects on
 * the shared TSound and a handler for their commands, while "eff", "cam" and "show" get only a
 * handler. The sound and the movie are captured by reference, so both must outlive the registry.
 */
#include "script/scene_objects/scene_objects.h"

#include <memory>

#include "script/objects/object_types.h"
#include "script/scene_objects/movie_commands.h"
#include "script/scene_objects/screen_commands.h"
#include "script/scene_objects/sound_commands.h"
#include "script/scene_objects/sound_objects.h"

namespace nax {

void InstallSceneObjects(ObjectTypeRegistry& types, TSound& sound, MoviePlaceholder& movie) {
  types.SetHandler(object_type::kEffect, MakeEffectCommands());
  types.SetHandler(object_type::kCamera, MakeCameraCommands());
  // The factory builds an object named as asked, bound to the captured sound.
  types.SetFactory(object_type::kSound, [&sound](const ObjectType&, std::string_view name) {
    return std::make_unique<TNaxObjectDataSound>(name, sound);
  });
  types.SetHandler(object_type::kSound, MakeStreamCommands(sound));
  types.SetFactory(object_type::kDirectSound, [&sound](const ObjectType&, std::string_view name) {
    return std::make_unique<TNaxObjectDataDirectSound>(name, sound);
  });
  types.SetHandler(object_type::kDirectSound, MakeEffectChannelCommands(sound));
  types.SetHandler(object_type::kMovie, MakeMovieCommands(movie));
}

}  // namespace nax
