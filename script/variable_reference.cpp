/*
 * Splits a written variable reference into its name and its bracket items, and maps index lists
 * and declared sizes onto the four-slot dimension array, whose slot 0 holds the last size written.
 */
#include "script/variable_reference.h"

#include <algorithm>

#include "text/file_names.h"
#include "text/sjis.h"
#include "text/splitter.h"

namespace nax {
namespace {}  // namespace

std::optional<VariableReference> ParseVariableReference(std::string_view text) {
  text = text::Trim(text);
  size_t open = 0;
  // Only a single-byte "[" opens the brackets, and stepping by NextChar keeps a double-byte
  // character's trail byte from being taken for one.
  while (open < text.size() && !(text::CharLength(text, open) == 1 && text[open] == '[')) {
    open = text::NextChar(text, open);
  }
  VariableReference reference;
  reference.name = std::string(text::Trim(text.substr(0, open)));
  if (open == text.size()) return reference;
  // The inside drops the "[" and the final "]": for "a[1,2]" (size 6, open 1) it is text.substr(2,
  // 3), which is "1,2".
  if (text.size() < open + 2 || !text::EndsWithSingleByte(text, ']')) return std::nullopt;
  std::string_view inside = text.substr(open + 1, text.size() - open - 2);
  reference.bracketItems = text::SplitOutsideQuotes(inside, ',', text::PieceTrim::kTrim);
  return reference;
}

std::optional<int64_t> LinearIndex(const ArrayDimensions& dimensions,
                                   const std::vector<int32_t>& indices) {
  const size_t k = indices.size();
  if (k > kMaxDimensions) return std::nullopt;
  int64_t linear = 0;
  for (size_t j = 0; j < k; ++j) {
    // Worked through with D0 = 3, D1 = 5 and indices {2, 4}: j = 0 gives 0·D1 + 2 = 2, and j = 1
    // gives 2·D0 + 4 = 10. The first multiplication is by zero, so D(k-1) never affects the
    // result.
    linear = linear * dimensions[k - 1 - j] + indices[j];
  }
  return linear;
}

ArrayDimensions DimensionsFromSizes(const std::vector<int32_t>& sizes) {
  ArrayDimensions dimensions{1, 1, 1, 1};
  const size_t k = std::min(sizes.size(), kMaxDimensions);
  // Sizes {2, 3} become {3, 2, 1, 1}. Only the first four sizes are read; any after them are
  // ignored.
  for (size_t j = 0; j < k; ++j) dimensions[j] = std::max(sizes[k - 1 - j], 1);
  return dimensions;
}

}  // namespace nax
