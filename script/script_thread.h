// The control-flow state of an interpreter: a thread is a stack of routines (one per open
// subroutine call), a routine is a stack of blocks (open if, for and case commands over its
// base block) plus its wait fields and scope list. Each level saves and loads itself, field
// by field, as part of a saved game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/memory_stream.h"
#include "data/serializer.h"

namespace nax {

enum class BlockKind : uint8_t {
  kNone = 0,         // an if whose condition was not a number
  kIfSkip = 1,       // an if opened while skipping
  kIfThen = 2,       // the branch that runs
  kIfElse = 3,       // the branch that does not run
  kForSkip = 4,      // a for opened while skipping
  kForThen = 5,      // the loop body runs
  kForBreak = 6,     // the loop has ended or was broken out of
  kForContinue = 7,  // skipping to next, which tests again
  kCaseSkip = 8,     // a case opened while skipping
  kCaseThen = 9,     // a matching branch runs
  kCaseElse = 10,    // no matching branch at the moment
  kSub = 11,         // the base block of every routine
};

// Kinds 1, 3, 4, 6, 7, 8 and 10 make their routine skip.
bool IsExecutingKind(BlockKind kind);

enum class WaitKind : uint8_t {
  kRunning = 0,
  kResume = 1,         // play
  kStop = 2,           // stop
  kWait = 3,           // wait
  kClick = 4,          // clk
  kTime = 5,           // time: the timer holds an absolute running time
  kSoundTime = 6,      // sndt: the timer holds a channel position
  kMessageTyping = 7,  // msg
  kMessagePage = 8,    // msg
  kButton = 9,         // btn
  kSoundEnd = 10,      // wav
};

// Where the reader stood when a block was opened or a subroutine was called.
struct ScriptPosition {
  std::string file;
  std::string label;
  int32_t offset = 0;
  int32_t column = 0;
};

// Each level saves and loads through its one sync function.
class TScriptDataInterface {
 public:
  virtual ~TScriptDataInterface() = default;
  void Save(MemoryStream& stream) const { SaveRecord(*this, stream); }
  virtual bool Load(MemoryStream& stream) { return LoadRecord(*this, stream); }
  virtual void Sync(Serializer& s) = 0;
};

// An owned list of children, saved as an int32 count followed by each child.
template <typename Child>
class TScriptDataListInterface : public TScriptDataInterface {
 public:
  size_t Count() const { return children_.size(); }
  // Null when `index` is out of range.
  Child* At(size_t index) { return index < children_.size() ? children_[index].get() : nullptr; }
  const Child* At(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
  }
  Child& Last() { return *children_.back(); }
  const Child& Last() const { return *children_.back(); }
  Child& AddNew() { return *children_.emplace_back(std::make_unique<Child>()); }
  void RemoveLast() {
    if (!children_.empty()) children_.pop_back();
  }
  // Removes children while more than k + 1 remain; false when the list is empty or k is
  // out of range.
  bool PopDownTo(size_t k) {
    if (children_.empty() || k >= children_.size()) return false;
    children_.resize(k + 1);
    return true;
  }
  virtual void Clear() { children_.clear(); }

  // A read clears, then loads as many children as the count says, stopping at the first
  // one that fails. A count the stream cannot hold fails at once.
  void Sync(Serializer& s) override {
    if (s.IsReading()) Clear();
    int32_t count = static_cast<int32_t>(children_.size());
    s.Count(count, Child::kMinimumStoredBytes);
    while (s.IsReading() && s.Ok() && children_.size() < static_cast<size_t>(count)) AddNew();
    for (const auto& child : children_) {
      if (!s.Ok()) break;
      child->Sync(s);
    }
  }

 protected:
  const std::vector<std::unique_ptr<Child>>& Children() const { return children_; }

 private:
  std::vector<std::unique_ptr<Child>> children_;
};

// The block header: the reader's position when the block was opened, and its kind.
class TScriptBlockBase : public TScriptDataInterface {
 public:
  void Sync(Serializer& s) override;
  virtual void Clear();

  ScriptPosition position;
  BlockKind kind = BlockKind::kNone;
};

class TScriptBlock : public TScriptBlockBase {
 public:
  static constexpr size_t kValueCount = 8;
  // File, kind, label, offset, column and the eight values with their length words.
  static constexpr size_t kMinimumStoredBytes = 2 + 1 + 2 + 4 + 4 + kValueCount * 2;

  void Sync(Serializer& s) override;
  void Clear() override;

  // Value 0 holds the condition or the switch value, value 1 the loop step or whether a
  // branch of a case matched; the others are kept and saved only.
  std::array<std::string, kValueCount> values;
};

class TScriptRoutineBase : public TScriptDataListInterface<TScriptBlock> {
 public:
  // The topmost block of that kind, or -1.
  int TopmostBlockOf(BlockKind kind) const;
  // True while any block has a kind that does not execute.
  bool Skipping() const;
  // The first block (kind 11): where the call came from.
  const TScriptBlock& Base() const { return *At(0); }
};

class TScriptRoutine : public TScriptRoutineBase {
 public:
  static constexpr size_t kObjectSlots = 16;
  // Block count, one block, and the routine fields with their length words.
  static constexpr size_t kMinimumStoredBytes =
      4 + TScriptBlock::kMinimumStoredBytes + kObjectSlots * 2 + 1 + 4 + 4 + 2 + 4 + 2 + 2;

  // The blocks, then the routine fields. A routine whose first block is not a base block
  // (kind 11) does not load: control flow never removes that block.
  void Sync(Serializer& s) override;
  void Clear() override;

  std::array<std::string, kObjectSlots> objects;  // the scope list set by scp
  WaitKind waitKind = WaitKind::kRunning;
  int32_t waitTimer = 0;  // milliseconds; -1 = no limit
  int32_t catchUp = 0;    // milliseconds added to the next step when the wait ends
  std::string jumpLabel;
  int32_t soundChannel = 0;
  std::string stopLabel;
  std::string handlerData;
};

class TScriptThreadBase : public TScriptDataListInterface<TScriptRoutine> {
 public:
  // The topmost routine whose base block names that label (ignoring case), or -1.
  int TopmostRoutineLabelled(std::string_view label) const;
};

class TScriptThread : public TScriptThreadBase {
 public:
  // One routine holding one block of kind 11.
  TScriptThread() { Restart(); }

  // Back to one routine holding one block of kind 11.
  void Restart();
  // The routine on top. There is always one.
  TScriptRoutine& Current() { return Last(); }
  const TScriptRoutine& Current() const { return Last(); }
  // A thread without routines does not load; a failed load leaves the restarted thread.
  bool Load(MemoryStream& stream) override;
};

}  // namespace nax
