// The image, message window and button objects with their command families, and the "csr"
// and "scsr" objects that command the interpreter's overlay images, installed on an
// interpreter's object types before its first reset creates the built-in objects.
#pragma once

#include "graphics/objects/image_lib.h"

namespace nax {

class ObjectTypeRegistry;
class OverlayImages;

struct DisplayObjectServices {
  ImageServices image;
  // The object manager's flag that holds display changes back during a fast run.
  const bool* deferred = nullptr;
  OverlayImages& overlays;
};

void InstallDisplayObjectCommands(ObjectTypeRegistry& types, const DisplayObjectServices& services);

}  // namespace nax
