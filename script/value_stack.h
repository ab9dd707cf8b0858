// The evaluation stack of the postfix run: at most 128 values. A push onto a full stack is
// dropped; a pop from an empty one yields an error value and is remembered, so the run can
// tell that it ran out of operands. The values live in storage the caller keeps from one
// run to the next, so a hot loop of calculations allocates no stack.
#pragma once

#include <cstddef>
#include <vector>

#include "script/objects/value.h"

namespace nax {

class TValueStack {
 public:
  static constexpr size_t kCapacity = 128;

  // Starts empty over `storage`, whatever a previous run left in it.
  explicit TValueStack(std::vector<ScriptValue>& storage) : values_(storage) {
    values_.clear();
    values_.reserve(kCapacity);
  }
  TValueStack(const TValueStack&) = delete;
  TValueStack& operator=(const TValueStack&) = delete;

  void Push(ScriptValue value) {
    if (values_.size() < kCapacity) values_.push_back(std::move(value));
  }

  ScriptValue Pop() {
    if (values_.empty()) {
      underflow_ = true;
      return ScriptValue::Error();
    }
    ScriptValue value = std::move(values_.back());
    values_.pop_back();
    return value;
  }

  size_t Size() const { return values_.size(); }
  bool Underflowed() const { return underflow_; }

 private:
  std::vector<ScriptValue>& values_;
  bool underflow_ = false;
};

}  // namespace nax
