/*
 * Keeps one interpreter's key bindings in the order they were added, with at most one binding per
 * key code: Add refuses a code that is already bound, and LoadFromStream drops later duplicates
 * from a saved table. Poll asks the input about each binding's code every frame and turns the
 * first one that triggers into an action number, a label and an integer value. The lock flag
 * silences Poll and is saved together with the table.
 */
#include "services/system_keys.h"

#include <algorithm>

#include "data/memory_stream.h"
#include "data/serializer.h"
#include "script/objects/value.h"
#include "services/input_state.h"
#include "text/sjis.h"

namespace nax {
namespace {

struct Action {
  std::string_view name;
  int number;
};
// The numbers 22 and 23 have no name here, so ActionNumber never returns them.
constexpr Action kActions[] = {
    {"click", 1},
    {"keyclick", 2},
    {"skipclick", 3},
    {"menu", 4},
    {"log", 5},
    {"screen", 6},
    {"reset", 7},
    {"exit", 8},
    {"load", 9},
    {"save", 10},
    {"view", 11},
    {"config", 12},
    {"minimize", 13},
    {"auto", 14},
    {"skip", 15},
    {"logskip", 16},
    {"sceneskipload", 17},
    {"sceneskipnoload", 18},
    {"quicksave", 19},
    {"quickload", 20},
    {"selectload", 21},
    {"scenereturn", 24},
    {"selectleft", 25},
    {"selectright", 26},
    {"selectup", 27},
    {"selectdown", 28},
    {"custom", 29},
};

// Keeps the first binding of each key code.
void DropRebound(std::vector<TSystemKeyData>& bindings) {
  // The first occurrence of each code wins, so a loaded table behaves like one built through Add;
  // the cost is quadratic in the number of bindings.
  std::vector<TSystemKeyData> kept;
  for (TSystemKeyData& binding : bindings) {
    const bool bound = std::ranges::any_of(
        kept, [&binding](const TSystemKeyData& b) { return b.code == binding.code; });
    if (!bound) kept.push_back(std::move(binding));
  }
  bindings = std::move(kept);
}

}  // namespace

int TNaxSystemKey::ActionNumber(std::string_view action) {
  for (const Action& entry : kActions) {
    if (text::EqualsIgnoringCase(entry.name, action)) return entry.number;
  }
  return 0;
}

bool TNaxSystemKey::Bound(int32_t code) const {
  return std::ranges::any_of(bindings_, [code](const TSystemKeyData& b) { return b.code == code; });
}

bool TNaxSystemKey::Add(int32_t code, std::string action, std::string label, std::string value) {
  if (Bound(code)) return false;
  bindings_.push_back({code, std::move(action), std::move(label), std::move(value), {}});
  return true;
}

void TNaxSystemKey::Remove(int32_t code) {
  std::erase_if(bindings_, [code](const TSystemKeyData& b) { return b.code == code; });
}

void TNaxSystemKey::Clear() {
  bindings_.clear();
  locked_ = false;
}

std::optional<SystemKeyTrigger> TNaxSystemKey::Poll() {
  if (locked_) return std::nullopt;
  for (const TSystemKeyData& binding : bindings_) {
    if (!input_.Triggered(binding.code)) continue;
    // The action name is looked up each time a binding triggers, not when it is bound, so an
    // unknown name yields action 0.
    return SystemKeyTrigger{ActionNumber(binding.action), binding.label,
                            IntegerReading(binding.value)};
  }
  return std::nullopt;
}

void TNaxSystemKey::SaveToStream(MemoryStream& stream) const {
  SaveRecord(SystemKeyRecord{locked_, bindings_}, stream);
}

bool TNaxSystemKey::LoadFromStream(MemoryStream& stream) {
  SystemKeyRecord record;
  if (!LoadRecord(record, stream)) return false;
  // A saved table with repeated codes is cut down to the first binding of each code before it
  // replaces the current table.
  DropRebound(record.bindings);
  bindings_ = std::move(record.bindings);
  locked_ = record.locked;
  return true;
}

}  // namespace nax
