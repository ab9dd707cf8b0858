// How a variable is written in an expression or a declaration: a name, optionally followed
// by one to four comma-separated expressions in square brackets (indices, or sizes in a
// declaration), and how indices map to an element of an array.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/value_array.h"

namespace nax {

inline constexpr size_t kMaxDimensions = 4;

struct VariableReference {
  std::string name;
  std::vector<std::string> bracketItems;  // trimmed; empty when there are no brackets
};

// The name is the trimmed text before the first "["; a bracket list must close at the end
// of the text. Nothing when the brackets are malformed.
std::optional<VariableReference> ParseVariableReference(std::string_view text);

// The linear element index of indices i1..ik (k <= 4): the last index varies fastest,
// ik + D0·(i(k-1) + D1·(i(k-2) + D2·i(k-3))). Nothing for more than four indices.
std::optional<int64_t> LinearIndex(const ArrayDimensions& dimensions,
                                   const std::vector<int32_t>& indices);

// Sizes s1..sk as written (k <= 4) become D0 = sk, D1 = s(k-1), ...; sizes below 1 and
// missing ones count as 1.
ArrayDimensions DimensionsFromSizes(const std::vector<int32_t>& sizes);

}  // namespace nax
