/*
 * Registers, for each display object type, a factory that builds its script object and a handler
 * that runs its commands. Message windows and both button types share one MessageParts bundle,
 * held by shared pointer in their factories, so one message host and one voice serve all of them.
 * Handlers try command families from the most specific to the most general and stop at the first
 * that knows the code. The two cursor types get handlers bound to shared overlay images instead of
 * the object passed in.
 */
#include <memory>
#include <optional>

#include "script/display_objects/button_commands.h"
#include "script/display_objects/display_object_classes.h"
#include "script/display_objects/display_objects.h"
#include "script/display_objects/image_commands.h"
#include "script/display_objects/message_commands.h"
#include "script/display_objects/overlay_images.h"
#include "script/display_objects/script_message_host.h"
#include "script/display_objects/scroll_bar_commands.h"
#include "script/display_objects/scroll_bar_object.h"
#include "script/objects/object_types.h"

namespace nax {
namespace {

// Images: the image family on the object's own image.
class ImageObjectCommands final : public ObjectCommands {
 public:
  bool Execute(CommandContext& context, TNaxObjectDataCustom& object,
               const CommandPiece& piece) override {
    // The static cast holds because this handler is installed only for the two image types, whose
    // objects are DisplayObjectData.
    return RunImageCommand(static_cast<DisplayObjectData&>(object).Image(), context, piece);
  }
};

// Message windows: the message family, then the image family.
class MessageObjectCommands final : public ObjectCommands {
 public:
  bool Execute(CommandContext& context, TNaxObjectDataCustom& object,
               const CommandPiece& piece) override {
    TMessageLib& window = static_cast<TNaxObjectDataMessage&>(object).Message();
    // The || chain stops at the first family that knows the code, so a message code shadows an
    // image command of the same code. The result is false only when neither family has it.
    return RunMessageCommand(window, context, piece) || RunImageCommand(window, context, piece);
  }
};

// Buttons: the button family, then the message family, then the image family.
class ButtonObjectCommands final : public ObjectCommands {
 public:
  bool Execute(CommandContext& context, TNaxObjectDataCustom& object,
               const CommandPiece& piece) override {
    TButtonLib& button = static_cast<TNaxObjectDataButton&>(object).Button();
    // A button payload is also a message and an image payload, so all three families act on the
    // same object.
    return RunButtonCommand(button, context, piece) || RunMessageCommand(button, context, piece) ||
           RunImageCommand(button, context, piece);
  }
};

class ScrollBarObjectCommands final : public ObjectCommands {
 public:
  bool Execute(CommandContext& context, TNaxObjectDataCustom& object,
               const CommandPiece& piece) override {
    // Scroll bars run only their own family, with no image family to fall back to.
    return RunScrollBarCommand(static_cast<TNaxObjectDataScrollBar&>(object).Bar(), context, piece);
  }
};

// Cursor objects: the image family on the one image every object of the type shares.
class SharedImageCommands final : public ObjectCommands {
 public:
  explicit SharedImageCommands(TImageLib& image) : image_(image) {}
  // The object argument is ignored, so a command sent to any object of the type changes the same
  // image.
  bool Execute(CommandContext& context, TNaxObjectDataCustom&, const CommandPiece& piece) override {
    return RunImageCommand(image_, context, piece);
  }

 private:
  TImageLib& image_;
};

// What the message windows and buttons of one interpreter share, kept alive by the
// factories that hand it out.
struct MessageParts {
  // Members are built in declaration order, so host and voice exist before message takes their
  // addresses. Voice stays empty when there is no sound service.
  explicit MessageParts(const DisplayObjectServices& services)
      : host(services.settings, services.script),
        voice(services.sound ? std::optional<SoundChannelVoice>(*services.sound) : std::nullopt),
        message{services.fonts, host, voice ? &*voice : nullptr, services.log} {}

  ScriptMessageHost host;
  // The message services point into this optional, so the bundle must stay where it was built; it
  // lives behind a shared pointer and is never copied.
  std::optional<SoundChannelVoice> voice;
  MessageServices message;
};

template <typename Class>
ObjectTypeRegistry::Factory ImageFactory(const DisplayObjectServices& services) {
  // The factory captures the image services by value and the flag pointer, so it does not depend
  // on the services struct outliving this call.
  return [image = services.image, deferred = services.deferred](const ObjectType& type,
                                                                std::string_view name) {
    return std::make_unique<Class>(name, type.typeId, type.kind, image, deferred);
  };
}

template <typename Class>
ObjectTypeRegistry::Factory MessageFactory(const DisplayObjectServices& services,
                                           std::shared_ptr<MessageParts> parts) {
  // Each factory holds a count on parts, which keeps the bundle alive as long as any factory
  // holding it exists.
  return [image = services.image, deferred = services.deferred, parts](const ObjectType& type,
                                                                       std::string_view name) {
    return std::make_unique<Class>(name, type.typeId, type.kind, image, parts->message, deferred);
  };
}

}  // namespace

void InstallDisplayObjectCommands(ObjectTypeRegistry& types,
                                  const DisplayObjectServices& services) {
  // One bundle per interpreter, shared by the message windows and both button types.
  auto parts = std::make_shared<MessageParts>(services);
  types.SetFactory(object_type::kImage, ImageFactory<TNaxObjectDataImage>(services));
  types.SetFactory(object_type::kSystemImage, ImageFactory<TNaxObjectDataSysImage>(services));
  types.SetFactory(object_type::kMessage, MessageFactory<TNaxObjectDataMessage>(services, parts));
  types.SetFactory(object_type::kButton, MessageFactory<TNaxObjectDataButton>(services, parts));
  types.SetFactory(object_type::kSystemButton,
                   MessageFactory<TNaxObjectDataSysButton>(services, parts));
  // Scroll bars get no message parts, only the input pointer for dragging, which may be null.
  types.SetFactory(object_type::kScrollBar,
                   [image = services.image, deferred = services.deferred, input = services.input](
                       const ObjectType& type, std::string_view name) {
                     return std::make_unique<TNaxObjectDataScrollBar>(name, type.typeId, type.kind,
                                                                      image, deferred, input);
                   });
  types.SetHandler(object_type::kImage, std::make_unique<ImageObjectCommands>());
  types.SetHandler(object_type::kSystemImage, std::make_unique<ImageObjectCommands>());
  types.SetHandler(object_type::kMessage, std::make_unique<MessageObjectCommands>());
  types.SetHandler(object_type::kButton, std::make_unique<ButtonObjectCommands>());
  types.SetHandler(object_type::kSystemButton, std::make_unique<ButtonObjectCommands>());
  types.SetHandler(object_type::kScrollBar, std::make_unique<ScrollBarObjectCommands>());
  // The cursor types get only handlers here and no factories.
  types.SetHandler(object_type::kCursor,
                   std::make_unique<SharedImageCommands>(services.overlays.WaitCursor()));
  types.SetHandler(object_type::kSystemCursor,
                   std::make_unique<SharedImageCommands>(services.overlays.Notice()));
}

}  // namespace nax
