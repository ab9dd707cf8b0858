// A store of script variables (the shared, global or local store of an interpreter): the
// variables in declaration order, found by name hash and then by name ignoring case, and
// the store's persistent form used by save data and system data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/name_index.h"
#include "script/value_array.h"

namespace nax {

class MemoryStream;
class Serializer;
class ObjectCallbacks;
class ScriptErrorReporter;

// Access flags of a variable.
inline constexpr int16_t kVariableReadable = 1;
inline constexpr int16_t kVariableWritable = 2;
inline constexpr int16_t kVariableDeletable = 4;
inline constexpr int16_t kVariableAllAccess = 7;

// One variable: its routine depth (0 outside the local store), access flags, the hash of
// its lowered name and its elements.
class TValueData {
 public:
  TValueData(int32_t scope, int16_t flags, std::unique_ptr<TValueArrayCustom> array);

  int32_t Scope() const { return scope_; }
  int16_t Flags() const { return flags_; }
  void SetFlags(int16_t flags) { flags_ = flags; }
  bool Readable() const { return (flags_ & kVariableReadable) != 0; }
  bool Writable() const { return (flags_ & kVariableWritable) != 0; }
  bool Deletable() const { return (flags_ & kVariableDeletable) != 0; }
  uint32_t Hash() const { return hash_; }
  const std::string& Name() const { return array_->Name(); }
  TValueArrayCustom& Array() { return *array_; }
  const TValueArrayCustom& Array() const { return *array_; }

 private:
  int32_t scope_;
  int16_t flags_;
  uint32_t hash_;
  std::unique_ptr<TValueArrayCustom> array_;
};

class TValue {
 public:
  explicit TValue(ScriptErrorReporter& reporter) : reporter_(&reporter) { NoteChange(); }
  TValue(const TValue&) = delete;
  TValue& operator=(const TValue&) = delete;

  // Owned object arrays of this store make and drop their objects through these.
  void SetObjectCallbacks(ObjectCallbacks* callbacks) { callbacks_ = callbacks; }
  ObjectArrayServices Services() const { return {callbacks_, reporter_}; }

  // The first variable of that name (ignoring case) at exactly that scope, or null.
  TValueData* Find(std::string_view name, int32_t scope) const;

  struct Declaration {
    std::string name;
    ElementKind kind = ElementKind::kInteger;
    std::string typeName;
    int32_t scope = 0;
    int32_t ownerScope = 0;
    bool reference = false;
    int16_t flags = kVariableAllAccess;
    ArrayDimensions dimensions{1, 1, 1, 1};  // already checked with ElementCount
  };
  // Appends a new variable with empty elements; null when the name exists at that scope.
  TValueData* Declare(const Declaration& declaration);

  // Drops the variable (its owned objects are released).
  void Remove(const TValueData* variable);
  // Drops every variable whose scope is greater than `scope`.
  void DropScopesAbove(int32_t scope);
  // Drops every variable.
  void Clear();

  const std::vector<std::unique_ptr<TValueData>>& Variables() const { return variables_; }
  // The number of changes made so far to any store's set of variables (a variable added or
  // dropped, a store made, or swapped for another by an evaluator; never an element
  // written): a name found while it stays the same is still found.
  static uint64_t LatestChange();
  static void NoteChange();

  // int32 count; per variable int16 scope, int16 flags, int32 hash, byte element kind,
  // then the array's own form.
  void Save(MemoryStream& stream) const;
  // Clears the store and reads the layout back. A variable of an unknown element kind is
  // skipped; a short or inconsistent stream stops the load with false, keeping the
  // variables read before.
  bool Load(MemoryStream& stream);
  void Sync(Serializer& s);

 private:
  void Release(TValueData& variable);
  void SyncVariable(Serializer& s, TValueData* variable);
  // The index of every variable; rebuilt when it no longer covers them all (after a load).
  const NameIndex<TValueData>& Index() const;

  ScriptErrorReporter* reporter_;
  ObjectCallbacks* callbacks_ = nullptr;
  std::vector<std::unique_ptr<TValueData>> variables_;
  mutable NameIndex<TValueData> index_;
};

}  // namespace nax
