#include <memory>

#include "script/display_objects/button_commands.h"
#include "script/display_objects/display_object_classes.h"
#include "script/display_objects/display_objects.h"
#include "script/display_objects/image_commands.h"
#include "script/display_objects/overlay_images.h"
#include "script/objects/object_types.h"

namespace nax {
namespace {

// Images: the image family on the object's own image.
class ImageObjectCommands final : public ObjectCommands {
 public:
  bool Execute(CommandContext& context, TNaxObjectDataCustom& object,
               const CommandPiece& piece) override {
    return RunImageCommand(static_cast<DisplayObjectData&>(object).Image(), context, piece);
  }
};

// Buttons: the button family, then the image family.
class ButtonObjectCommands final : public ObjectCommands {
 public:
  bool Execute(CommandContext& context, TNaxObjectDataCustom& object,
               const CommandPiece& piece) override {
    TButtonLib& button = static_cast<TNaxObjectDataButton&>(object).Button();
    return RunButtonCommand(button, context, piece) || RunImageCommand(button, context, piece);
  }
};

// Cursor objects: the image family on the one image every object of the type shares.
class SharedImageCommands final : public ObjectCommands {
 public:
  explicit SharedImageCommands(TImageLib& image) : image_(image) {}
  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& piece) override {
    return RunImageCommand(image_, context, piece);
  }

 private:
  TImageLib& image_;
};

template <typename Class>
ObjectTypeRegistry::Factory DisplayFactory(const DisplayObjectServices& services) {
  return [image = services.image, deferred = services.deferred](const ObjectType& type,
                                                                std::string_view name) {
    return std::make_unique<Class>(name, type.typeId, type.kind, image, deferred);
  };
}

}  // namespace

void InstallDisplayObjectCommands(ObjectTypeRegistry& types,
                                  const DisplayObjectServices& services) {
  types.SetFactory(object_type::kImage, DisplayFactory<TNaxObjectDataImage>(services));
  types.SetFactory(object_type::kSystemImage, DisplayFactory<TNaxObjectDataSysImage>(services));
  types.SetFactory(object_type::kButton, DisplayFactory<TNaxObjectDataButton>(services));
  types.SetFactory(object_type::kSystemButton, DisplayFactory<TNaxObjectDataSysButton>(services));
  types.SetHandler(object_type::kImage, std::make_unique<ImageObjectCommands>());
  types.SetHandler(object_type::kSystemImage, std::make_unique<ImageObjectCommands>());
  types.SetHandler(object_type::kButton, std::make_unique<ButtonObjectCommands>());
  types.SetHandler(object_type::kSystemButton, std::make_unique<ButtonObjectCommands>());
  types.SetHandler(object_type::kCursor,
                   std::make_unique<SharedImageCommands>(services.overlays.WaitCursor()));
  types.SetHandler(object_type::kSystemCursor,
                   std::make_unique<SharedImageCommands>(services.overlays.Notice()));
}

}  // namespace nax
