// The evaluation stack of the postfix run: at most 128 entries. A push onto a full stack is
// dropped; an operator that finds fewer than two entries is remembered, so the run can tell
// that it ran out of operands. An operand stays the token's text as written until an
// operator needs its value (an assignment needs its target's name), and an operator's result
// takes the place of its left operand. The entries live in storage the caller keeps from one
// run to the next, so a hot loop of calculations neither allocates nor copies token texts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "script/expression_tokenizer.h"
#include "script/objects/value.h"

namespace nax {

class TValueStack {
 public:
  static constexpr size_t kCapacity = 128;

  // A token not yet looked up (it lives in the run's postfix form), or a value.
  struct Entry {
    const ExpressionToken* token = nullptr;
    ScriptValue value;
  };

  // Starts empty over `storage`, whatever a previous run left in it.
  explicit TValueStack(std::vector<Entry>& storage) : entries_(storage) {
    entries_.clear();
    entries_.reserve(kCapacity);
  }
  TValueStack(const TValueStack&) = delete;
  TValueStack& operator=(const TValueStack&) = delete;

  void PushToken(const ExpressionToken& token) {
    if (entries_.size() < kCapacity) entries_.push_back({&token, {}});
  }

  // False, and remembered, when there are not two entries for an operator.
  bool HasOperands() {
    if (entries_.size() < 2) underflow_ = true;
    return !underflow_;
  }
  // An operator's operands; only after HasOperands said yes.
  Entry& Left() { return entries_[entries_.size() - 2]; }
  Entry& Right() { return entries_.back(); }
  // Drops the right operand once the operator's result is in the left one's value.
  void DropRight() {
    Left().token = nullptr;
    entries_.pop_back();
  }

  size_t Size() const { return entries_.size(); }
  bool Underflowed() const { return underflow_; }
  // The one entry left at the end of a sound run.
  Entry& Top() { return entries_.back(); }

 private:
  std::vector<Entry>& entries_;
  bool underflow_ = false;
};

}  // namespace nax
