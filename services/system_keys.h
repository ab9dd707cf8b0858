// TNaxSystemKey: one interpreter's system-key bindings. A game binds key codes to named
// system actions ("click", "menu", "custom" ...); each frame the first binding whose key
// code triggers is handed to the interpreter. The table is saved with every game.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/saved_records.h"
#include "script/script_collaborators.h"

namespace nax {

class MemoryStream;
class TInput;

class TNaxSystemKey final : public SystemKeyTable {
 public:
  explicit TNaxSystemKey(const TInput& input) : input_(input) {}

  // The action number of an action name, compared ignoring case; 0 for any other name.
  static int ActionNumber(std::string_view action);

  // False (nothing changes) when the code is already bound.
  bool Add(int32_t code, std::string action, std::string label, std::string value);
  void Remove(int32_t code);
  // Removes every binding and unlocks.
  void Clear() override;
  void Lock(bool locked) { locked_ = locked; }
  bool Locked() const { return locked_; }
  // Nothing while locked; else the first binding, in the order they were added, whose key
  // code triggers this frame.
  std::optional<SystemKeyTrigger> Poll() override;
  const std::vector<TSystemKeyData>& Bindings() const { return bindings_; }

  // Lock flag (byte), count (int32), then per binding its code (int32) and its four texts.
  void SaveToStream(MemoryStream& stream) const override;
  // Replaces the table; false (the table unchanged) when the stream ends early.
  bool LoadFromStream(MemoryStream& stream) override;

 private:
  bool Bound(int32_t code) const;

  const TInput& input_;
  std::vector<TSystemKeyData> bindings_;
  bool locked_ = false;
};

}  // namespace nax
