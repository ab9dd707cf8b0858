// The element storage of a script variable: an array of up to four dimensions holding
// integers, strings or object names. Arrays that own their objects make and drop them
// through the object callbacks as they grow and shrink.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "script/objects/value.h"

namespace nax {

class MemoryStream;
class Serializer;
class ObjectCallbacks;
class ScriptErrorReporter;

enum class ElementKind : uint8_t { kInteger = 0, kString = 1, kObject = 2 };

// D0..D3, each at least 1; D0 is the size written last in a declaration.
using ArrayDimensions = std::array<int32_t, 4>;

// The largest size of one dimension.
inline constexpr size_t kMaxArrayElements = size_t{1} << 22;
// The most memory one array's elements may take: a declaration asking for more is a
// script error. 256 MB hold 64 M integers, or 8 M strings or object names.
inline constexpr size_t kMaxArrayBytes = size_t{256} << 20;

// D0·D1·D2·D3, or nothing when a size is below 1 or above kMaxArrayElements, or the
// product exceeds kMaxArrayBytes (no element takes less than a byte).
std::optional<size_t> ElementCount(const ArrayDimensions& dimensions);
// The same, also nothing when the elements of `kind` would take more than kMaxArrayBytes.
std::optional<size_t> ElementCount(const ArrayDimensions& dimensions, ElementKind kind);

// What an object-owning array needs from its store.
struct ObjectArrayServices {
  ObjectCallbacks* callbacks = nullptr;
  ScriptErrorReporter* reporter = nullptr;
};

class TValueArrayCustom {
 public:
  struct Header {
    std::string name;
    std::string typeName;    // object type keyword of object arrays
    bool reference = false;  // object arrays only: the elements just name objects
    int32_t ownerScope = 0;
  };

  virtual ~TValueArrayCustom() = default;

  // An empty array of the kind (no elements yet).
  static std::unique_ptr<TValueArrayCustom> Make(ElementKind kind, Header header,
                                                 ObjectArrayServices services);

  const std::string& Name() const { return header_.name; }
  const std::string& TypeName() const { return header_.typeName; }
  ElementKind Kind() const { return kind_; }
  bool IsReference() const { return header_.reference; }
  bool OwnsObjects() const { return kind_ == ElementKind::kObject && !header_.reference; }
  int32_t OwnerScope() const { return header_.ownerScope; }
  const ArrayDimensions& Dimensions() const { return dimensions_; }
  size_t Count() const { return count_; }

  // Sets the dimensions and resizes to their product (checked with ElementCount first).
  void Reshape(const ArrayDimensions& dimensions);
  // Grows with empty elements or shrinks from the end.
  virtual void Resize(size_t count) = 0;
  // Empties every element: drops them all and makes them anew, so owned objects are
  // released and created again.
  void Reinitialise();

  virtual bool Read(size_t index, ScriptValue& value) const = 0;
  // Integer arrays take the integer reading, string and object arrays the text reading.
  virtual bool Write(size_t index, const ScriptValue& value) = 0;

  // Reference flag, owner scope, name, type name, D0..D3, count, then the elements.
  void Save(MemoryStream& stream) const;
  // The same layout; false on a short stream, inconsistent sizes or a failed object.
  // A failure leaves the array empty (objects loaded so far are released).
  bool Load(MemoryStream& stream);
  void Sync(Serializer& s);

 protected:
  TValueArrayCustom(ElementKind kind, Header header) : kind_(kind), header_(std::move(header)) {}

  void SetCount(size_t count) { count_ = count; }
  // Makes room for `count` elements about to be read.
  virtual void PrepareToRead(size_t count) { Resize(count); }
  virtual void SyncElements(Serializer& s) = 0;
  // Bytes an element takes at least in a stream, to refuse counts the stream cannot hold.
  virtual size_t MinimumStoredElementSize() const = 0;

 private:
  // Ready for the elements: on reading, sized and checked against the stream.
  bool SyncHeader(Serializer& s);

  ElementKind kind_;
  Header header_;
  ArrayDimensions dimensions_{1, 1, 1, 1};
  size_t count_ = 0;
};

// Integers (int32 elements) or strings (16-bit-length elements).
template <typename Element>
class TValueArrayOf final : public TValueArrayCustom {
 public:
  static constexpr ElementKind kKind =
      std::is_same_v<Element, int32_t> ? ElementKind::kInteger : ElementKind::kString;

  explicit TValueArrayOf(Header header) : TValueArrayCustom(kKind, std::move(header)) {}
  void Resize(size_t count) override;
  bool Read(size_t index, ScriptValue& value) const override;
  bool Write(size_t index, const ScriptValue& value) override;

 private:
  void SyncElements(Serializer& s) override;
  size_t MinimumStoredElementSize() const override {
    return kKind == ElementKind::kInteger ? 4 : 2;
  }

  std::vector<Element> elements_;
};

using TValueArrayInteger = TValueArrayOf<int32_t>;
using TValueArrayString = TValueArrayOf<std::string>;

// Object names. An owning array names element i "<owner scope>_<name>,<i>" and makes the
// object when the element appears; an element whose object could not be made holds an
// empty name, and empty names are never released.
class TValueArrayObject final : public TValueArrayCustom {
 public:
  TValueArrayObject(Header header, ObjectArrayServices services)
      : TValueArrayCustom(ElementKind::kObject, std::move(header)), services_(services) {}
  void Resize(size_t count) override;
  bool Read(size_t index, ScriptValue& value) const override;
  bool Write(size_t index, const ScriptValue& value) override;

  std::string ElementObjectName(size_t index) const;

 private:
  // Owned objects come back through the load callback rather than being made anew.
  void PrepareToRead(size_t count) override;
  void SyncElements(Serializer& s) override;
  size_t MinimumStoredElementSize() const override { return 2; }
  void CreateElementObject(size_t index);
  void ReleaseElementObject(size_t index);
  void Report(std::string_view message, std::string_view subject) const;

  ObjectArrayServices services_;
  std::vector<std::string> elements_;
};

}  // namespace nax
