// The evaluation stack of the postfix run: at most 128 entries. A push onto a full stack is
// dropped; an operator that finds fewer than two entries is remembered, so the run can tell
// that it ran out of operands. An operand stays the token's text as written until an
// operator needs its value (an assignment needs its target's name), and an operator's result
// takes the place of its left operand. The entries live in storage the caller keeps from one
// run to the next, and are reused with their texts' buffers, so a hot loop of calculations
// neither allocates nor copies token texts.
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
  static constexpr size_t kKeptTextBytes = 256;

  // A token not yet looked up (it lives in the run's postfix form), or a value.
  struct Entry {
    const ExpressionToken* token = nullptr;
    ScriptValue value;
  };

  // Starts empty over `storage`, whatever a previous run left in it.
  explicit TValueStack(std::vector<Entry>& storage) : entries_(storage) {}
  TValueStack(const TValueStack&) = delete;
  TValueStack& operator=(const TValueStack&) = delete;

  void PushToken(const ExpressionToken& token) {
    if (size_ == kCapacity) return;
    if (size_ == entries_.size()) entries_.emplace_back();
    Entry& entry = entries_[size_++];
    entry.token = &token;
    entry.value.kind = ValueKind::kError;
    entry.value.integer = 0;
    // A short text's buffer is kept for the next run; a long one is given back.
    if (entry.value.text.capacity() > kKeptTextBytes) {
      entry.value.text = std::string();
    } else {
      entry.value.text.clear();
    }
  }

  // False, and remembered, when there are not two entries for an operator.
  bool HasOperands() {
    if (size_ < 2) underflow_ = true;
    return !underflow_;
  }
  // An operator's operands; only after HasOperands said yes.
  Entry& Left() { return entries_[size_ - 2]; }
  Entry& Right() { return entries_[size_ - 1]; }
  // Drops the right operand once the operator's result is in the left one's value.
  void DropRight() {
    Left().token = nullptr;
    --size_;
  }

  size_t Size() const { return size_; }
  bool Underflowed() const { return underflow_; }
  // The one entry left at the end of a sound run.
  Entry& Top() { return entries_[size_ - 1]; }

 private:
  std::vector<Entry>& entries_;
  size_t size_ = 0;
  bool underflow_ = false;
};

}  // namespace nax
