// The script object types: each type keyword with its type id (which selects the command
// handler) and kind (which selects the per-frame broadcasts that reach it), how an object
// of the type is made, and the handler of its commands. Every type is known from the
// start; a type whose module has not registered its own class makes plain objects, and
// without a handler its objects know no command.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "script/objects/object_commands.h"
#include "script/objects/script_object.h"

namespace nax {

struct ObjectType {
  std::string_view keyword;  // lower case
  uint8_t typeId;
  uint8_t kind;
};

namespace object_type {
inline constexpr uint8_t kSystem = 1;
inline constexpr uint8_t kGameData = 2;
inline constexpr uint8_t kSystemData = 3;
inline constexpr uint8_t kSound = 4;
inline constexpr uint8_t kDirectSound = 5;
inline constexpr uint8_t kImage = 6;
inline constexpr uint8_t kMessage = 7;
inline constexpr uint8_t kButton = 8;
inline constexpr uint8_t kScrollBar = 9;
inline constexpr uint8_t kEffect = 10;
inline constexpr uint8_t kSystemCursor = 11;
inline constexpr uint8_t kCursor = 12;
inline constexpr uint8_t kLog = 13;
inline constexpr uint8_t kCamera = 14;
inline constexpr uint8_t kReplace = 15;
inline constexpr uint8_t kPath = 16;
inline constexpr uint8_t kMovie = 17;
inline constexpr uint8_t kSystemImage = 18;
inline constexpr uint8_t kSystemButton = 19;
inline constexpr uint8_t kFile = 20;
inline constexpr uint8_t kTcp = 21;
inline constexpr uint8_t kDialog = 22;
inline constexpr uint8_t kSkipLog = 23;
inline constexpr uint8_t kFileLog = 24;
inline constexpr uint8_t kMath = 26;
inline constexpr uint8_t kStringList = 27;
inline constexpr uint8_t kConfig = 28;
inline constexpr uint8_t kMisc = 29;
inline constexpr uint8_t kInput = 30;
inline constexpr uint8_t kSystemKey = 31;
inline constexpr uint8_t kClipboard = 32;
inline constexpr uint8_t kDialogs = 33;
inline constexpr uint8_t kPlugin = 34;  // objects of script object plug-ins
inline constexpr uint8_t kExtend = 35;
inline constexpr uint8_t kLimit = 36;
}  // namespace object_type

// Plug-in objects take their keywords from the plug-ins.
inline constexpr ObjectType kPluginObjectType{"", object_type::kPlugin, 0};

class ObjectTypeRegistry {
 public:
  using Factory = std::function<std::unique_ptr<TNaxObjectDataCustom>(const ObjectType&,
                                                                      std::string_view name)>;

  // Every type of the table, making plain objects, with no handlers.
  ObjectTypeRegistry();
  ObjectTypeRegistry(const ObjectTypeRegistry&) = delete;
  ObjectTypeRegistry& operator=(const ObjectTypeRegistry&) = delete;

  // The type of a lower-case keyword, or null.
  const ObjectType* Find(std::string_view keyword) const;
  // An object of the type named `name`.
  std::unique_ptr<TNaxObjectDataCustom> Create(const ObjectType& type, std::string_view name) const;

  void SetFactory(uint8_t typeId, Factory factory);
  void SetHandler(uint8_t typeId, std::unique_ptr<ObjectCommands> handler);
  // Null when the type has no handler (or the id is out of range).
  ObjectCommands* Handler(uint8_t typeId) const;

 private:
  std::array<Factory, object_type::kLimit> factories_;
  std::array<std::unique_ptr<ObjectCommands>, object_type::kLimit> handlers_;
};

}  // namespace nax
