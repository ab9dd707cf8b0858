// The image, message window and button objects with their command families, and the "csr"
// and "scsr" objects that command the interpreter's overlay images, installed on an
// interpreter's object types before its first reset creates the built-in objects.
#pragma once

#include "graphics/objects/image_lib.h"
#include "graphics/objects/message_host.h"

namespace nax {

class CommandContext;
class FontTable;
class ObjectTypeRegistry;
class OverlayImages;
class ScriptInput;
class TSound;
struct TSystemData;

struct DisplayObjectServices {
  ImageServices image;
  // The object manager's flag that holds display changes back during a fast run.
  const bool* deferred;
  OverlayImages& overlays;
  FontTable& fonts;
  // The player's reading settings and actors.
  const TSystemData& settings;
  // The interpreter whose skipping and auto-read delay the message windows follow.
  CommandContext& script;
  // Whether the first button is held, for dragging scroll bars; none: never.
  const ScriptInput* input = nullptr;
  TSound* sound = nullptr;    // none: voices are neither played nor faded
  MessageLog* log = nullptr;  // none: lg only forgets the message
};

void InstallDisplayObjectCommands(ObjectTypeRegistry& types, const DisplayObjectServices& services);

}  // namespace nax
