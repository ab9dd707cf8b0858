/*
 * Keeps a list of variables, each owning its array, plus a name index rebuilt on demand whenever
 * its size no longer matches the list. Declare, Remove, DropScopesAbove and Clear keep the list
 * and index in step, then release the arrays' owned objects once the variables are unlinked. Each
 * of those calls, and each loaded variable, bumps one process-wide counter that LatestChange
 * reads. Sync writes a count followed by each variable's scope, flags, hash, kind and array;
 * reading clears the store first and rebuilds it from the stream.
 */
#include "script/value_store.h"

#include <algorithm>
#include <atomic>

#include "data/memory_stream.h"
#include "data/serializer.h"
#include "text/sjis.h"

namespace nax {
namespace {

// One past the last element kind. It is the default kind when nothing has been read, so a failed
// or unknown kind byte is skipped rather than turned into an array.
constexpr uint8_t kNoArray = 3;
// Scope, flags, hash and element kind.
constexpr size_t kSmallestStoredVariable = 2 + 2 + 4 + 1;

}  // namespace

TValueData::TValueData(int32_t scope, int16_t flags, std::unique_ptr<TValueArrayCustom> array)
    : scope_(scope),
      flags_(flags),
      hash_(text::NameHash(array->Name())),
      array_(std::move(array)) {}

namespace {

// Shared by every TValue. Relaxed ordering makes only the counter's own increments atomic.
std::atomic<uint64_t> latestChange{0};

}  // namespace

uint64_t TValue::LatestChange() { return latestChange.load(std::memory_order_relaxed); }

void TValue::NoteChange() { latestChange.fetch_add(1, std::memory_order_relaxed); }

TValueData* TValue::Find(std::string_view name, int32_t scope) const {
  return Index().Find(name, scope);
}

const NameIndex<TValueData>& TValue::Index() const {
  // Loaded variables are not added to the index, so after a load of 10 variables into a cleared
  // store the sizes are 0 and 10, and the next lookup rebuilds it.
  if (index_.Size() != variables_.size()) {
    index_.Clear();
    for (const auto& variable : variables_) {
      index_.Add(variable->Name(), variable->Scope(), variable.get());
    }
  }
  return index_;
}

TValueData* TValue::Declare(const Declaration& declaration) {
  // A name already declared in the same scope yields nullptr and changes nothing.
  if (Find(declaration.name, declaration.scope)) return nullptr;
  TValueArrayCustom::Header header{declaration.name, declaration.typeName, declaration.reference,
                                   declaration.ownerScope};
  auto array = TValueArrayCustom::Make(declaration.kind, std::move(header), Services());
  auto variable =
      std::make_unique<TValueData>(declaration.scope, declaration.flags, std::move(array));
  TValueData* added = variable.get();
  if (variables_.size() == variables_.capacity()) variables_.reserve(variables_.size() + 64);
  variables_.push_back(std::move(variable));
  index_.Add(added->Name(), added->Scope(), added);
  NoteChange();
  // Objects are made only once the variable is in the store, so a callback that looks
  // the variable up finds it.
  added->Array().Reshape(declaration.dimensions);
  return added;
}

void TValue::Release(TValueData& variable) { variable.Array().Resize(0); }

void TValue::Remove(const TValueData* variable) {
  auto it = std::find_if(variables_.begin(), variables_.end(),
                         [&](const auto& entry) { return entry.get() == variable; });
  // A variable not in this store is ignored.
  if (it == variables_.end()) return;
  std::unique_ptr<TValueData> removed = std::move(*it);
  variables_.erase(it);
  index_.Remove(removed->Name(), removed->Scope(), removed.get());
  NoteChange();
  // Unlinked first, so a lookup made while its objects are being released no longer finds it.
  Release(*removed);
}

void TValue::DropScopesAbove(int32_t scope) {
  std::vector<std::unique_ptr<TValueData>> dropped;
  auto keep =
      std::stable_partition(variables_.begin(), variables_.end(),
                            [&](const auto& variable) { return variable->Scope() <= scope; });
  std::move(keep, variables_.end(), std::back_inserter(dropped));
  variables_.erase(keep, variables_.end());
  if (!dropped.empty()) NoteChange();
  for (auto& variable : dropped) {
    index_.Remove(variable->Name(), variable->Scope(), variable.get());
    Release(*variable);
  }
}

void TValue::Clear() {
  std::vector<std::unique_ptr<TValueData>> dropped = std::move(variables_);
  variables_.clear();
  index_.Clear();
  NoteChange();
  for (auto& variable : dropped) Release(*variable);
}

void TValue::Save(MemoryStream& stream) const { SaveRecord(*this, stream); }

bool TValue::Load(MemoryStream& stream) { return LoadRecord(*this, stream); }

void TValue::Sync(Serializer& s) {
  // Clearing first releases the current owned objects before the stream's variables replace them.
  if (s.IsReading()) Clear();
  int32_t count = static_cast<int32_t>(variables_.size());
  s.Count(count, kSmallestStoredVariable);
  // Stops at the first failed read, keeping the variables appended so far.
  for (int32_t i = 0; i < count && s.Ok(); ++i) {
    SyncVariable(s, s.IsWriting() ? variables_[static_cast<size_t>(i)].get() : nullptr);
  }
}

// Writes `variable`, or (given none) reads one and appends it unless its element kind is
// unknown.
void TValue::SyncVariable(Serializer& s, TValueData* variable) {
  // Scope is stored in 16 bits.
  int16_t scope = variable ? static_cast<int16_t>(variable->Scope()) : 0;
  int16_t flags = variable ? variable->Flags() : 0;
  // The hash is derived from the name, so a read computes it again rather than trusting it.
  int32_t hash = variable ? static_cast<int32_t>(variable->Hash()) : 0;
  uint8_t kind = variable ? static_cast<uint8_t>(variable->Array().Kind()) : kNoArray;
  s.I16(scope);
  s.I16(flags);
  s.I32(hash);
  s.U8(kind);
  if (variable) {
    variable->Array().Sync(s);
    return;
  }
  if (!s.Ok() || kind >= kNoArray) return;
  // The array starts with an empty header and gets its name from its own header read. That read
  // has to happen before the TValueData is built, because the constructor hashes the name.
  auto array = TValueArrayCustom::Make(static_cast<ElementKind>(kind), {}, Services());
  array->Sync(s);
  if (!s.Ok()) return;
  variables_.push_back(std::make_unique<TValueData>(scope, flags, std::move(array)));
  NoteChange();
}

}  // namespace nax
