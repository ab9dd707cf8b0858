/*
 * Keeps the watched name fragments in fixed slots, where an empty string marks a free slot, and
 * counts each load of a matching file in a label log keyed by the file's lowered name.
 */
#include "data/file_log_watch.h"

#include <algorithm>

#include "data/label_log.h"
#include "text/sjis.h"

namespace nax {

void TFileLogWatch::AddFragment(std::string_view fragment) {
  const auto free = std::find_if(fragments_.begin(), fragments_.end(),
                                 [](const std::string& slot) { return slot.empty(); });
  if (free == fragments_.end()) return;
  *free = text::ToLower(text::CutToBytes(fragment, kFragmentBytes));
}

void TFileLogWatch::SetFragments(const std::array<std::string, kSlotCount>& fragments) {
  for (size_t i = 0; i < kSlotCount; ++i) {
    fragments_[i] = text::ToLower(text::CutToBytes(fragments[i], kFragmentBytes));
  }
}

void TFileLogWatch::RemoveFragment(std::string_view fragment) {
  for (std::string& slot : fragments_) {
    // Compares with the stored text, which is lowered and cut, so a fragment given in other case
    // or longer than kFragmentBytes is not removed.
    if (slot == fragment) slot.clear();
  }
}

bool TFileLogWatch::Watched(std::string_view loweredName) const {
  if (loweredName.starts_with("system\\") || loweredName.starts_with("$$$")) return false;
  return std::any_of(fragments_.begin(), fragments_.end(), [&](const std::string& fragment) {
    // Empty slots are skipped, since an empty fragment would be found in every name.
    return !fragment.empty() && text::Find(loweredName, fragment) != std::string_view::npos;
  });
}

void TFileLogWatch::Count(TLabelLog& counts, std::string_view name) const {
  if (counts.Stopped()) return;
  const std::string lowered = text::ToLower(name);
  if (!Watched(lowered)) return;
  // A name not yet counted reads as -1 and is taken as 0, so its first load stores 1.
  const int32_t count = std::max(counts.Value(lowered), 0);
  counts.Set(lowered, std::min(count + 1, kMaxCount), true);
}

}  // namespace nax
