// What a variable store asks of the object manager for arrays that own their script
// objects: make an object for each new element, drop it with the element, and carry its
// state through a save. The interpreter implements this over its object manager.
#pragma once

#include <string_view>

namespace nax {

class MemoryStream;

class ObjectCallbacks {
 public:
  virtual ~ObjectCallbacks() = default;

  // Makes an object of the type keyword under the object name; false when it could not.
  virtual bool CreateObject(std::string_view typeName, std::string_view variableName,
                            std::string_view objectName) = 0;
  // Destroys the named object; false when there was none to destroy.
  virtual bool ReleaseObject(std::string_view typeName, std::string_view variableName,
                             std::string_view objectName) = 0;
  // Writes the named object's own state (nothing when it does not exist).
  virtual void SaveObject(MemoryStream& stream, std::string_view typeName,
                          std::string_view objectName, std::string_view variableName) = 0;
  // Makes the object anew from what SaveObject wrote; false when it could not.
  virtual bool LoadObject(MemoryStream& stream, std::string_view typeName,
                          std::string_view objectName, std::string_view variableName) = 0;
};

}  // namespace nax
