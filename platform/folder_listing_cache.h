// Cached listings of folders on disk, so that looking up a game name does not read the
// folder every time. A listing is revalidated by the folder's modification time (an author
// may add files while the game runs); the cache is shared by every thread that loads files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/game_name.h"

namespace nax::platform {

// The entries of one folder, sorted by their bytes, with an index of their folded names.
class FolderListing {
 public:
  explicit FolderListing(std::vector<std::string> entries);

  const std::vector<std::string>& Entries() const { return entries_; }
  // The entry `component` names: the one with exactly its bytes (UTF-8 or raw CP932),
  // else the first in sorted order that matches ignoring case.
  std::optional<std::string> Find(const NameComponent& component) const;

 private:
  std::vector<std::string> entries_;
  // Folded keys are kept apart by encoding: a raw CP932 name folded as if it were UTF-8
  // would fold its trail bytes.
  std::unordered_multimap<std::string, size_t> byFoldedUtf8_;
  std::unordered_multimap<std::string, size_t> byFoldedCp932_;
};

class FolderListingCache {
 public:
  // The listing of `folder`, or null when it is not a folder that can be read.
  std::shared_ptr<const FolderListing> List(const std::filesystem::path& folder);
  // Drops a folder's listing after the program itself changed the folder.
  void Forget(const std::filesystem::path& folder);

 private:
  struct Cached {
    int64_t modifiedNs;
    int64_t listedNs;
    std::shared_ptr<const FolderListing> listing;
  };

  std::mutex mutex_;
  std::unordered_map<std::string, Cached> folders_;
};

}  // namespace nax::platform
