// A family's commands as rows of packed command code and handler: the handler of the row
// whose code the piece carries runs, with whatever the family hands its handlers.
#pragma once

#include <cstdint>
#include <span>

namespace nax {

template <typename Handler>
struct CommandRow {
  int32_t code;
  Handler run;
};

template <typename Handler>
bool HasCommandRow(std::span<const CommandRow<Handler>> rows, int32_t code) {
  for (const CommandRow<Handler>& row : rows) {
    if (row.code == code) return true;
  }
  return false;
}

// False when no row has the code.
template <typename Handler, typename... Arguments>
bool RunCommandRow(std::span<const CommandRow<Handler>> rows, int32_t code,
                   Arguments&&... arguments) {
  for (const CommandRow<Handler>& row : rows) {
    if (row.code != code) continue;
    row.run(arguments...);
    return true;
  }
  return false;
}

}  // namespace nax
