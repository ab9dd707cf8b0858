// The script objects that hold data or reach the machine rather than show a picture: the
// "list" and "file" classes, and the families of "misc" (paths, files, codes and the
// machine), "list", "file", "clip" (the clipboard), "dlg" (the text input window) and
// "dlgs" (the platform's dialogs).
#pragma once

namespace nax {

namespace platform {
class Clipboard;
class Dialogs;
class FileSystem;
}  // namespace platform

class DataLookup;
class ObjectTypeRegistry;
class SystemDialogs;

struct DataObjectServices {
  const DataLookup& data;
  platform::FileSystem& files;
  platform::Dialogs& dialogs;
  platform::Clipboard& clipboard;
  SystemDialogs& boxes;  // message boxes, and the application title of untitled dialogs
  // Identifiers come from the seeded generator and nothing is started, so runs repeat.
  bool headless;
};

// One interpreter's classes and families. Files a write may reach are the interpreter's
// own: a file picked in its save chooser.
void InstallDataObjects(ObjectTypeRegistry& types, const DataObjectServices& services);

}  // namespace nax
