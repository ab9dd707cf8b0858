/*
 * Describes every object type in one fixed table and holds, per type id, a factory and an optional
 * command handler. Find maps a keyword to its table entry, and Create uses that entry's id to pick
 * the factory, which starts as the plain base object until a module replaces it.
 */
#include "script/objects/object_types.h"

namespace nax {
namespace {

using namespace object_type;

// Keyword, type id, kind; kind 0 is in none of the header's kind sets, so those objects get no
// broadcasts.
constexpr std::array<ObjectType, 33> kObjectTypes = {{
    {"sys", kSystem, 0},        {"dat", kGameData, 0},      {"sdat", kSystemData, 0},
    {"snd", kSound, 0},         {"dsnd", kDirectSound, 0},  {"img", kImage, 1},
    {"msg", kMessage, 2},       {"btn", kButton, 3},        {"bar", kScrollBar, 3},
    {"eff", kEffect, 4},        {"scsr", kSystemCursor, 5}, {"csr", kCursor, 6},
    {"log", kLog, 0},           {"cam", kCamera, 10},       {"rep", kReplace, 0},
    {"path", kPath, 0},         {"show", kMovie, 11},       {"simg", kSystemImage, 7},
    {"sbtn", kSystemButton, 8}, {"file", kFile, 0},         {"tcp", kTcp, 0},
    {"dlg", kDialog, 0},        {"slog", kSkipLog, 0},      {"flog", kFileLog, 0},
    {"math", kMath, 0},         {"list", kStringList, 0},   {"cfg", kConfig, 0},
    {"misc", kMisc, 0},         {"inp", kInput, 0},         {"skey", kSystemKey, 0},
    {"clip", kClipboard, 0},    {"dlgs", kDialogs, 0},      {"ext", kExtend, 9},
}};

std::unique_ptr<TNaxObjectDataCustom> PlainObject(const ObjectType& type, std::string_view name) {
  return std::make_unique<TNaxObjectDataCustom>(name, type.typeId, type.kind);
}

}  // namespace

ObjectTypeRegistry::ObjectTypeRegistry() { factories_.fill(PlainObject); }

const ObjectType* ObjectTypeRegistry::Find(std::string_view keyword) const {
  for (const ObjectType& type : kObjectTypes) {
    // An exact comparison, so the caller must lower the keyword first.
    if (type.keyword == keyword) return &type;
  }
  return nullptr;
}

std::unique_ptr<TNaxObjectDataCustom> ObjectTypeRegistry::Create(const ObjectType& type,
                                                                 std::string_view name) const {
  // An out-of-range id still gets a plain object instead of reading past the array.
  if (type.typeId >= object_type::kLimit) return PlainObject(type, name);
  return factories_[type.typeId](type, name);
}

void ObjectTypeRegistry::SetFactory(uint8_t typeId, Factory factory) {
  if (typeId >= object_type::kLimit) return;
  // A null factory restores plain objects.
  factories_[typeId] = factory ? std::move(factory) : Factory(PlainObject);
}

void ObjectTypeRegistry::SetHandler(uint8_t typeId, std::unique_ptr<ObjectCommands> handler) {
  // Setting a handler again destroys the previous one; out-of-range ids are ignored.
  if (typeId < object_type::kLimit) handlers_[typeId] = std::move(handler);
}

ObjectCommands* ObjectTypeRegistry::Handler(uint8_t typeId) const {
  return typeId < object_type::kLimit ? handlers_[typeId].get() : nullptr;
}

}  // namespace nax
