// TLabelLog: a persistent map from a case-insensitive text to a 32-bit number, kept in the
// system data. The engine keeps two: the furthest line read under each script label, and
// how often each watched file was loaded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/hash_table.h"
#include "data/memory_stream.h"

namespace nax {

class TLabelLog {
 public:
  static constexpr uint32_t kBucketCount = 256;

  // Without `force`, a value not above the stored one is kept and the call returns false;
  // otherwise `value` is stored and the call returns true (false only when the table is
  // full). A key with no value yet always takes it.
  bool Set(std::string_view key, int32_t value, bool force);
  // The stored value, or -1.
  int32_t Value(std::string_view key) const;
  std::vector<std::string> Keys() const { return table_.Keys(); }
  void Clear() { table_.Clear(); }
  size_t Count() const { return table_.Count(); }

  bool Save(MemoryStream& out) const { return table_.Save(out); }
  HashTableLoad Load(MemoryStream& in) { return table_.Load(in); }
  // A stopped log is kept as it is: its owner asks before recording (not saved with it).
  bool Stopped() const { return stopped_; }
  void SetStopped(bool stopped) { stopped_ = stopped; }

 private:
  THashTable table_{kBucketCount};
  bool stopped_ = false;
};

}  // namespace nax
