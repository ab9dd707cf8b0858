/*
 * Registers the data object classes and families with an interpreter's type registry. Factories
 * build list and file objects by name, and each family gets a command handler. The ScriptFiles
 * made here is shared by the list, misc and dialog handlers, so they all hold one record, and a
 * file picked in the save chooser is stored there.
 */
#include "script/data_objects/data_objects.h"

#include <memory>

#include "script/data_objects/clip_commands.h"
#include "script/data_objects/dialog_commands.h"
#include "script/data_objects/file_commands.h"
#include "script/data_objects/file_object.h"
#include "script/data_objects/list_commands.h"
#include "script/data_objects/misc_commands.h"
#include "script/data_objects/script_files.h"
#include "script/data_objects/string_list_object.h"
#include "script/data_objects/text_dialog_commands.h"
#include "script/objects/object_types.h"

namespace nax {

void InstallDataObjects(ObjectTypeRegistry& types, const DataObjectServices& services) {
  // The handlers share it and live as long as the registry.
  auto files = std::make_shared<ScriptFiles>(services.files);
  types.SetFactory(object_type::kStringList, [](const ObjectType& type, std::string_view name) {
    return std::make_unique<TNaxObjectDataStringList>(name, type.typeId, type.kind);
  });
  // The factory captures the DataLookup by reference, so the services' data must outlive the
  // registry and every file object it makes.
  types.SetFactory(
      object_type::kFile, [&data = services.data](const ObjectType& type, std::string_view name) {
        return std::make_unique<TNaxObjectDataFile>(name, type.typeId, type.kind, data);
      });
  types.SetHandler(object_type::kStringList, MakeListCommands(files));
  types.SetHandler(object_type::kFile, MakeFileCommands());
  types.SetHandler(object_type::kMisc, MakeMiscCommands(files, services.headless));
  types.SetHandler(object_type::kClipboard, MakeClipboardCommands(services.clipboard));
  types.SetHandler(object_type::kDialog, MakeTextDialogCommands(services.dialogs));
  types.SetHandler(object_type::kDialogs,
                   MakeDialogCommands(services.dialogs, services.boxes, files));
}

}  // namespace nax
