#include "services/system_keys.h"

#include <algorithm>

#include "data/memory_stream.h"
#include "script/objects/value.h"
#include "services/input_state.h"
#include "text/sjis.h"

namespace nax {
namespace {

struct Action {
  std::string_view name;
  int number;
};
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

// The smallest stored binding: its code and four empty texts.
constexpr size_t kSmallestBinding = 4 + 4 * 2;

bool ReadBinding(MemoryStream& stream, TSystemKeyData& binding) {
  return stream.ReadI32(binding.code) && stream.ReadString16(binding.action) &&
         stream.ReadString16(binding.label) && stream.ReadString16(binding.value) &&
         stream.ReadString16(binding.extra);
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
    return SystemKeyTrigger{ActionNumber(binding.action), binding.label,
                            IntegerReading(binding.value)};
  }
  return std::nullopt;
}

void TNaxSystemKey::SaveToStream(MemoryStream& stream) const {
  stream.WriteU8(locked_ ? 1 : 0);
  stream.WriteI32(static_cast<int32_t>(bindings_.size()));
  for (const TSystemKeyData& binding : bindings_) {
    stream.WriteI32(binding.code);
    stream.WriteString16(binding.action);
    stream.WriteString16(binding.label);
    stream.WriteString16(binding.value);
    stream.WriteString16(binding.extra);
  }
}

bool TNaxSystemKey::LoadFromStream(MemoryStream& stream) {
  uint8_t locked = 0;
  int32_t count = 0;
  if (!stream.ReadU8(locked) || !stream.ReadI32(count)) return false;
  if (count < 0 || static_cast<size_t>(count) > stream.Remaining() / kSmallestBinding) return false;
  std::vector<TSystemKeyData> loaded;
  loaded.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    TSystemKeyData binding;
    if (!ReadBinding(stream, binding)) return false;
    const bool bound = std::ranges::any_of(
        loaded, [&binding](const TSystemKeyData& b) { return b.code == binding.code; });
    if (!bound) loaded.push_back(std::move(binding));
  }
  bindings_ = std::move(loaded);
  locked_ = locked != 0;
  return true;
}

}  // namespace nax
