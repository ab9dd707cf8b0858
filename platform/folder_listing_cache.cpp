/*
 * Lists folders on disk and finds the entry a game name component means. FolderListing indexes
 * every entry by its folded CP932 form, and by its folded UTF-8 form when the entry converts; Find
 * consults both indexes. FolderListingCache keys listings by native path and revalidates each one
 * against the folder's modification time under a mutex. Listings are handed out as shared const
 * pointers, so a caller keeps a listing even after the cache drops it.
 */
#include "platform/folder_listing_cache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

namespace nax::platform {
namespace {

// Folder times tick coarsely (a few milliseconds, a second on some file systems), so a
// change made in the same tick as the listing leaves the time unchanged. A listing taken
// less than this long after the folder's last change is therefore read again next time.
constexpr int64_t kTimestampSlackNs = 2'000'000'000;

// Example: 1 s and 5 ns give 1000000005.
int64_t ToNs(const timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

int64_t WallClockNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return ToNs(now);
}

std::optional<int64_t> FolderModifiedNs(const std::filesystem::path& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return ToNs(info.st_mtim);
}

std::optional<std::vector<std::string>> ReadEntries(const std::filesystem::path& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::vector<std::string> entries;
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") entries.push_back(std::move(name));
  }
  closedir(dir);
  // Plain string sort, so the order is by bytes; "DATA" sorts before "data".
  std::ranges::sort(entries);
  return entries;
}

}  // namespace

FolderListing::FolderListing(std::vector<std::string> entries) : entries_(std::move(entries)) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    // Only names that read as UTF-8 and convert to CP932 enter the UTF-8 index; every name enters
    // the CP932 index.
    if (Utf8EntryNameToCp932(entries_[i])) byFoldedUtf8_.emplace(FoldUtf8Name(entries_[i]), i);
    byFoldedCp932_.emplace(FoldCp932Name(entries_[i]), i);
  }
}

std::optional<std::string> FolderListing::Find(const NameComponent& component) const {
  std::optional<size_t> best;
  bool bestExact = false;
  auto consider = [&](const std::unordered_multimap<std::string, size_t>& index,
                      const std::string& key) {
    auto [first, last] = index.equal_range(key);
    for (auto it = first; it != last; ++it) {
      const std::string& entry = entries_[it->second];
      bool exact =
          entry == component.cp932 || (component.utf8IsFaithful && entry == component.utf8);
      // An exact byte match beats a folded one, and among equals the lower, earlier sorted index
      // wins. Example: with entries "DATA" (0) and "data" (1), looking up "data" returns "data",
      // and looking up "Data" returns "DATA".
      if (!best || (exact && !bestExact) || (exact == bestExact && it->second < *best)) {
        best = it->second;
        bestExact = exact;
      }
    }
  };
  consider(byFoldedCp932_, FoldCp932Name(component.cp932));
  if (component.utf8IsFaithful) consider(byFoldedUtf8_, FoldUtf8Name(component.utf8));
  if (!best) return std::nullopt;
  return entries_[*best];
}

std::shared_ptr<const FolderListing> FolderListingCache::List(const std::filesystem::path& folder) {
  // The folder is stat'ed before the lock is taken, so the lock is held only around the map.
  std::optional<int64_t> modified = FolderModifiedNs(folder);
  std::lock_guard lock(mutex_);
  if (!modified) {
    folders_.erase(folder.native());
    return nullptr;
  }
  auto found = folders_.find(folder.native());
  // Example: a folder changed at 10 s and listed at 13 s is reused, since 3 s exceeds the 2 s
  // slack. One listed at 11 s is read again on every call until a listing lands more than 2 s
  // after the change.
  if (found != folders_.end() && found->second.modifiedNs == *modified &&
      found->second.listedNs - *modified > kTimestampSlackNs) {
    return found->second.listing;
  }
  int64_t listedNs = WallClockNs();
  std::optional<std::vector<std::string>> entries = ReadEntries(folder);
  // An unreadable folder returns null and leaves any older cached entry as it was.
  if (!entries) return nullptr;
  auto listing = std::make_shared<const FolderListing>(std::move(*entries));
  folders_[folder.native()] = {*modified, listedNs, listing};
  return listing;
}

void FolderListingCache::Forget(const std::filesystem::path& folder) {
  std::lock_guard lock(mutex_);
  folders_.erase(folder.native());
}

}  // namespace nax::platform
