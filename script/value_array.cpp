#include "script/value_array.h"

#include "data/memory_stream.h"
#include "script/object_callbacks.h"
#include "script/script_error_reporter.h"
#include "text/encoding.h"

namespace nax {

using text::operator""_sj;

std::optional<size_t> ElementCount(const ArrayDimensions& dimensions) {
  size_t count = 1;
  for (int32_t size : dimensions) {
    if (size < 1 || static_cast<size_t>(size) > kMaxArrayElements) return std::nullopt;
    count *= static_cast<size_t>(size);
    if (count > kMaxArrayBytes) return std::nullopt;
  }
  return count;
}

std::optional<size_t> ElementCount(const ArrayDimensions& dimensions, ElementKind kind) {
  const size_t elementBytes = kind == ElementKind::kInteger ? sizeof(int32_t) : sizeof(std::string);
  std::optional<size_t> count = ElementCount(dimensions);
  if (!count || *count > kMaxArrayBytes / elementBytes) return std::nullopt;
  return count;
}

std::unique_ptr<TValueArrayCustom> TValueArrayCustom::Make(ElementKind kind, Header header,
                                                           ObjectArrayServices services) {
  switch (kind) {
    case ElementKind::kInteger:
      return std::make_unique<TValueArrayInteger>(std::move(header));
    case ElementKind::kString:
      return std::make_unique<TValueArrayString>(std::move(header));
    case ElementKind::kObject:
      return std::make_unique<TValueArrayObject>(std::move(header), services);
  }
  return nullptr;
}

void TValueArrayCustom::Reshape(const ArrayDimensions& dimensions) {
  dimensions_ = dimensions;
  Resize(ElementCount(dimensions).value_or(1));
}

void TValueArrayCustom::Reinitialise() {
  size_t count = count_;
  Resize(0);
  Resize(count);
}

void TValueArrayCustom::Save(MemoryStream& stream) const {
  stream.WriteU8(header_.reference ? 1 : 0);
  stream.WriteI32(header_.ownerScope);
  stream.WriteString16(header_.name);
  stream.WriteString16(header_.typeName);
  for (int32_t size : dimensions_) stream.WriteI32(size);
  stream.WriteI32(static_cast<int32_t>(count_));
  SaveElements(stream);
}

bool TValueArrayCustom::Load(MemoryStream& stream) {
  Resize(0);
  uint8_t reference = 0;
  int32_t storedCount = 0;
  ArrayDimensions dimensions{};
  stream.ReadU8(reference);
  stream.ReadI32(header_.ownerScope);
  stream.ReadString16(header_.name);
  stream.ReadString16(header_.typeName);
  for (int32_t& size : dimensions) stream.ReadI32(size);
  stream.ReadI32(storedCount);
  if (stream.Failed()) return false;
  header_.reference = kind_ == ElementKind::kObject && reference != 0;
  auto count = ElementCount(dimensions);
  if (!count || static_cast<int64_t>(*count) != storedCount ||
      *count > stream.Remaining() / MinimumStoredElementSize()) {
    return false;
  }
  dimensions_ = dimensions;
  if (LoadElements(stream, *count) && !stream.Failed()) return true;
  Resize(0);
  return false;
}

// ---- Integers ----

void TValueArrayInteger::Resize(size_t count) {
  elements_.resize(count, 0);
  SetCount(count);
}

bool TValueArrayInteger::Read(size_t index, ScriptValue& value) const {
  if (index >= elements_.size()) return false;
  value = ScriptValue::Integer(elements_[index]);
  return true;
}

bool TValueArrayInteger::Write(size_t index, const ScriptValue& value) {
  if (index >= elements_.size()) return false;
  elements_[index] = value.integer;
  return true;
}

void TValueArrayInteger::SaveElements(MemoryStream& stream) const {
  for (int32_t element : elements_) stream.WriteI32(element);
}

bool TValueArrayInteger::LoadElements(MemoryStream& stream, size_t count) {
  Resize(count);
  for (int32_t& element : elements_) stream.ReadI32(element);
  return true;
}

// ---- Strings ----

void TValueArrayString::Resize(size_t count) {
  elements_.resize(count);
  SetCount(count);
}

bool TValueArrayString::Read(size_t index, ScriptValue& value) const {
  if (index >= elements_.size()) return false;
  value = ScriptValue::String(elements_[index]);
  return true;
}

bool TValueArrayString::Write(size_t index, const ScriptValue& value) {
  if (index >= elements_.size()) return false;
  elements_[index] = value.text;
  return true;
}

void TValueArrayString::SaveElements(MemoryStream& stream) const {
  for (const std::string& element : elements_) stream.WriteString16(element);
}

bool TValueArrayString::LoadElements(MemoryStream& stream, size_t count) {
  Resize(count);
  for (std::string& element : elements_) stream.ReadString16(element);
  return true;
}

// ---- Object names ----

std::string TValueArrayObject::ElementObjectName(size_t index) const {
  return std::to_string(OwnerScope()) + "_" + Name() + "," + std::to_string(index);
}

void TValueArrayObject::Report(std::string_view message, std::string_view subject) const {
  if (services_.reporter) services_.reporter->Report(message, subject);
}

void TValueArrayObject::CreateElementObject(size_t index) {
  std::string objectName = ElementObjectName(index);
  if (services_.callbacks &&
      services_.callbacks->CreateObject(TypeName(), Name(), objectName)) {
    elements_[index] = std::move(objectName);
    return;
  }
  Report("Objectの生成に失敗しました："_sj, objectName);
}

void TValueArrayObject::ReleaseElementObject(size_t index) {
  const std::string& objectName = elements_[index];
  if (objectName.empty()) return;
  if (services_.callbacks &&
      services_.callbacks->ReleaseObject(TypeName(), Name(), objectName)) {
    return;
  }
  Report("Objectの解放に失敗しました："_sj, objectName);
}

void TValueArrayObject::Resize(size_t count) {
  size_t oldCount = elements_.size();
  if (OwnsObjects()) {
    for (size_t i = count; i < oldCount; ++i) ReleaseElementObject(i);
  }
  elements_.resize(count);
  SetCount(count);
  if (OwnsObjects()) {
    for (size_t i = oldCount; i < count; ++i) CreateElementObject(i);
  }
}

bool TValueArrayObject::Read(size_t index, ScriptValue& value) const {
  if (index >= elements_.size()) return false;
  value = ScriptValue::Object(elements_[index]);
  return true;
}

bool TValueArrayObject::Write(size_t index, const ScriptValue& value) {
  if (index >= elements_.size()) return false;
  elements_[index] = value.text;
  return true;
}

void TValueArrayObject::SaveElements(MemoryStream& stream) const {
  for (const std::string& element : elements_) {
    stream.WriteString16(element);
    if (OwnsObjects() && services_.callbacks && !element.empty()) {
      services_.callbacks->SaveObject(stream, TypeName(), element, Name());
    }
  }
}

// Owned objects come back through the load callback rather than being made anew; the
// names are kept only for the objects that came back, so a failure releases exactly those.
bool TValueArrayObject::LoadElements(MemoryStream& stream, size_t count) {
  elements_.assign(count, std::string());
  SetCount(count);
  for (std::string& element : elements_) {
    std::string objectName;
    if (!stream.ReadString16(objectName)) return false;
    if (OwnsObjects() && services_.callbacks && !objectName.empty() &&
        !services_.callbacks->LoadObject(stream, TypeName(), objectName, Name())) {
      Report("Objectの生成に失敗しました："_sj, objectName);
      return false;
    }
    element = std::move(objectName);
  }
  return true;
}

}  // namespace nax
