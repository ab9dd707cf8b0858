// A stand-in for the object manager: records which objects exist, can refuse to make
// them, and writes a small marker as each object's saved state.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "data/memory_stream.h"
#include "script/object_callbacks.h"

namespace nax::testing {

class FakeObjects : public ObjectCallbacks {
 public:
  bool CreateObject(std::string_view typeName, std::string_view,
                    std::string_view objectName) override {
    if (typeName == refusedType) return false;
    return live.insert(std::string(objectName)).second;
  }
  bool ReleaseObject(std::string_view, std::string_view, std::string_view objectName) override {
    return live.erase(std::string(objectName)) == 1;
  }
  void SaveObject(MemoryStream& stream, std::string_view, std::string_view objectName,
                  std::string_view) override {
    stream.WriteString16(std::string("state of ") + std::string(objectName));
  }
  bool LoadObject(MemoryStream& stream, std::string_view, std::string_view objectName,
                  std::string_view) override {
    std::string state;
    if (!stream.ReadString16(state) || state != "state of " + std::string(objectName)) {
      return false;
    }
    return live.insert(std::string(objectName)).second;
  }

  std::set<std::string> live;
  std::string refusedType = "refused";
};

}  // namespace nax::testing
