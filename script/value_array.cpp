/*
 * Implements the variable arrays declared in value_array.h. ElementCount checks a declaration's
 * dimensions, Make picks the concrete class for an element kind, and each class keeps its elements
 * in a vector that Resize grows or shrinks. Save and Load go through Sync: the header comes first
 * and is checked against the stream, then SyncElements handles the elements. Object arrays that
 * own their objects create and release them through the object callbacks whenever slots appear or
 * disappear, and report failures through the reporter.
 */
#include "script/value_array.h"

#include "data/memory_stream.h"
#include "data/serializer.h"
#include "script/object_callbacks.h"
#include "script/script_error_reporter.h"
#include "text/encoding.h"

namespace nax {

using text::operator""_sj;

// Example: {3, 4, 1, 1} gives 12, and a 0 in any slot gives nothing. The check inside the loop
// keeps count at most kMaxArrayBytes before each multiply by a factor of at most
// kMaxArrayElements, so the product stays below 2^50 and fits a 64-bit size_t.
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
  // Strings and object names are both counted at sizeof(std::string), so integer arrays may hold
  // the most elements: 256 MB / 4 allows 64 M integers. Comparing against a quotient keeps count *
  // elementBytes from overflowing.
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
  // Reached only for a kind value outside the three enumerators.
  return nullptr;
}

void TValueArrayCustom::Reshape(const ArrayDimensions& dimensions) {
  dimensions_ = dimensions;
  // Dimensions that fail the check are still stored, but the array gets a single element: {0, 1,
  // 1, 1} keeps the 0 and resizes to 1.
  Resize(ElementCount(dimensions).value_or(1));
}

void TValueArrayCustom::Reinitialise() {
  // Shrinking to zero and growing back value-initialises each slot: integers become 0, strings
  // become empty, and owning object arrays release every object and then create it again under the
  // same name.
  size_t count = count_;
  Resize(0);
  Resize(count);
}

void TValueArrayCustom::Save(MemoryStream& stream) const { SaveRecord(*this, stream); }

bool TValueArrayCustom::Load(MemoryStream& stream) { return LoadRecord(*this, stream); }

void TValueArrayCustom::Sync(Serializer& s) {
  // Clearing comes before SyncHeader because releasing owned objects uses Name() and TypeName(),
  // and the header read overwrites both.
  if (s.IsReading()) Resize(0);
  if (SyncHeader(s)) SyncElements(s);
  // A failed read leaves the array empty, releasing the owned objects loaded so far.
  if (s.IsReading() && !s.Ok()) Resize(0);
}

bool TValueArrayCustom::SyncHeader(Serializer& s) {
  // Reference flag, dimensions and count go into locals, so a failed read leaves them unchanged.
  // Name, type name and owner scope, however, are read straight into header_.
  bool reference = header_.reference;
  ArrayDimensions dimensions = dimensions_;
  int32_t storedCount = static_cast<int32_t>(count_);
  s.Bool(reference);
  s.I32(header_.ownerScope);
  s.String16(header_.name);
  s.String16(header_.typeName);
  for (int32_t& size : dimensions) s.I32(size);
  s.I32(storedCount);
  if (s.IsWriting() || !s.Ok()) return s.Ok();
  // Only object arrays may be references, whatever the stream says.
  header_.reference = kind_ == ElementKind::kObject && reference;
  auto count = ElementCount(dimensions);
  // Example: an integer array claiming 1000 elements with 100 bytes left fails, since 100 / 4 =
  // 25. A product of dimensions that differs from the stored count also fails.
  if (!s.Check(count && static_cast<int64_t>(*count) == storedCount &&
               *count <= s.Stream().Remaining() / MinimumStoredElementSize())) {
    return false;
  }
  dimensions_ = dimensions;
  // Sizes the storage without creating objects, so SyncElements can fill it.
  PrepareToRead(*count);
  return true;
}

// ---- Integers and strings ----

template <typename Element>
void TValueArrayOf<Element>::Resize(size_t count) {
  elements_.resize(count);
  SetCount(count);
}

template <typename Element>
bool TValueArrayOf<Element>::Read(size_t index, ScriptValue& value) const {
  // An index out of range returns false and leaves value untouched.
  if (index >= elements_.size()) return false;
  if constexpr (kKind == ElementKind::kInteger) {
    value.SetInteger(elements_[index]);
  } else {
    value = ScriptValue::String(elements_[index]);
  }
  return true;
}

template <typename Element>
bool TValueArrayOf<Element>::Write(size_t index, const ScriptValue& value) {
  if (index >= elements_.size()) return false;
  if constexpr (kKind == ElementKind::kInteger) {
    // Takes the integer field whatever kind the value holds; string arrays take the text the same
    // way.
    elements_[index] = value.integer;
  } else {
    elements_[index] = value.text;
  }
  return true;
}

template <typename Element>
void TValueArrayOf<Element>::SyncElements(Serializer& s) {
  for (Element& element : elements_) {
    if constexpr (kKind == ElementKind::kInteger) {
      s.I32(element);
    } else {
      s.String16(element);
    }
  }
}

// The member templates are defined in this file, so both element types are instantiated here for
// use elsewhere.
template class TValueArrayOf<int32_t>;
template class TValueArrayOf<std::string>;

// ---- Object names ----

std::string TValueArrayObject::ElementObjectName(size_t index) const {
  // Example: owner scope 2, name "snd" and index 3 give "2_snd,3".
  return std::to_string(OwnerScope()) + "_" + Name() + "," + std::to_string(index);
}

void TValueArrayObject::Report(std::string_view message, std::string_view subject) const {
  if (services_.reporter) services_.reporter->Report(message, subject);
}

void TValueArrayObject::CreateElementObject(size_t index) {
  std::string objectName = ElementObjectName(index);
  // Missing callbacks count as a failure. On failure the slot keeps the empty name that resizing
  // gave it, so a later release skips it.
  if (services_.callbacks && services_.callbacks->CreateObject(TypeName(), Name(), objectName)) {
    elements_[index] = std::move(objectName);
    return;
  }
  Report("Objectの生成に失敗しました："_sj, objectName);
}

void TValueArrayObject::ReleaseElementObject(size_t index) {
  const std::string& objectName = elements_[index];
  // An empty name marks an object that was never made, so there is nothing to release.
  if (objectName.empty()) return;
  if (services_.callbacks && services_.callbacks->ReleaseObject(TypeName(), Name(), objectName)) {
    return;
  }
  Report("Objectの解放に失敗しました："_sj, objectName);
}

void TValueArrayObject::Resize(size_t count) {
  size_t oldCount = elements_.size();
  // Objects are released before the vector shrinks, because ReleaseElementObject reads the names
  // from slots that the resize removes.
  if (OwnsObjects()) {
    for (size_t i = count; i < oldCount; ++i) ReleaseElementObject(i);
  }
  elements_.resize(count);
  SetCount(count);
  if (OwnsObjects()) {
    // Creation runs after the resize and SetCount, so each new slot exists before its name is
    // stored.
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
  // Stores the text as a name only; nothing is created or released, even in an owning array.
  elements_[index] = value.text;
  return true;
}

void TValueArrayObject::PrepareToRead(size_t count) {
  elements_.assign(count, std::string());
  SetCount(count);
}

// On reading, the names are kept only for the objects that came back, so a failure
// releases exactly those.
void TValueArrayObject::SyncElements(Serializer& s) {
  for (std::string& element : elements_) {
    // The name is read into a copy and stored only after its object loads, so a slot whose load
    // failed stays empty. Writing leaves each element as it was.
    std::string objectName = element;
    s.String16(objectName);
    // A short stream stops the loop before any callback sees a half-read name.
    if (!s.Ok()) return;
    if (OwnsObjects() && services_.callbacks && !objectName.empty()) {
      if (s.IsWriting()) {
        services_.callbacks->SaveObject(s.Stream(), TypeName(), objectName, Name());
      } else if (!services_.callbacks->LoadObject(s.Stream(), TypeName(), objectName, Name())) {
        Report("Objectの生成に失敗しました："_sj, objectName);
        s.Fail();
        return;
      }
    }
    element = std::move(objectName);
  }
}

}  // namespace nax
