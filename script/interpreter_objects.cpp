// The interpreter's side of the script objects: making them by type keyword, the four
// callbacks through which variables own their objects, and swapping two objects.
#include "data/memory_stream.h"
#include "script/interpreter.h"
#include "text/sjis.h"

namespace nax {

// The keyword is lowered once and used for both lookups, so "Foo" and "foo" make the same type,
// and a type registered in types_ is chosen over any plugin type of the same keyword.
std::unique_ptr<TNaxObjectDataCustom> TNaxScript::CreateObject(std::string_view keyword,
                                                               std::string_view name) {
  const std::string lowered = text::ToLower(keyword);
  if (const ObjectType* type = types_.Find(lowered)) return types_.Create(*type, name);
  return collaborators_.plugins->CreateObject(lowered, name);
}

bool TNaxScript::SwapObjects(std::string_view name1, std::string_view name2) {
  TNaxObjectDataCustom* first = objects_.Find(name1);
  TNaxObjectDataCustom* second = objects_.Find(name2);
  // Fails when either name is unknown, when both names give the same object, or when the types
  // differ; only then is SwapContents asked, and its answer is returned.
  if (!first || !second || first == second || first->TypeId() != second->TypeId()) return false;
  return first->SwapContents(*second);
}

bool TNaxScript::CreateObject(std::string_view typeName, std::string_view,
                              std::string_view objectName) {
  // The second callback argument is ignored; the result is whatever objects_.Add reports for the
  // new object.
  return objects_.Add(CreateObject(typeName, objectName));
}

bool TNaxScript::ReleaseObject(std::string_view, std::string_view, std::string_view objectName) {
  return objects_.Delete(objectName);
}

void TNaxScript::SaveObject(MemoryStream& stream, std::string_view, std::string_view objectName,
                            std::string_view) {
  // An unknown name writes nothing to the stream.
  if (TNaxObjectDataCustom* object = objects_.Find(objectName)) object->SaveToStream(stream);
}

bool TNaxScript::LoadObject(MemoryStream& stream, std::string_view typeName,
                            std::string_view objectName, std::string_view) {
  std::unique_ptr<TNaxObjectDataCustom> object = CreateObject(typeName, objectName);
  // The object is built and filled before it joins objects_, and the short-circuit means a null
  // object or a failed load leaves objects_ unchanged.
  return object && object->LoadFromStream(stream) && objects_.Add(std::move(object));
}

}  // namespace nax
