/*
 * Maps the engine's CP932 game names onto the disk and keeps every write and removal under the
 * writable root. A name is split by SplitGameName, each component is matched against the cached
 * listing of the folder reached so far, and the joined path is accepted only when StaysUnder finds
 * its real path inside the root. Reads of written files try the writable root first and fall back
 * to the game folder. Writes go through MapForWrite and then Changed, which drops the parent's
 * cached listing. The cache in listings_ is mutable, so const lookups fill it too.
 */
#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "platform/disk_io.h"
#include "platform/folder_listing_cache.h"
#include "platform/game_name.h"
#include "platform/writable_root.h"
#include "text/encoding.h"

namespace nax::platform {
namespace {

namespace fs = std::filesystem;

// stat follows symbolic links, so a link to a folder counts as a folder; a failed stat answers
// false.
bool IsFolder(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A disk path the engine gave in CP932: its UTF-8 spelling when that exists on disk,
// else the raw bytes (a name copied from Windows as it was).
fs::path DiskPathOf(std::string_view cp932) {
  fs::path utf8 = text::Cp932ToUtf8(cp932);
  std::error_code error;
  // The UTF-8 spelling is used only when the bytes are valid CP932 and that path exists; an error
  // from exists counts as absent.
  if (text::IsValidCp932(cp932) && fs::exists(utf8, error)) return utf8;
  return fs::path(std::string(cp932));
}

// `path` with its symbolic links resolved as far as it exists.
fs::path RealPath(const fs::path& path) {
  std::error_code error;
  fs::path real = fs::weakly_canonical(path, error);
  return error ? path : real;
}

class DiskFileSystem final : public FileSystem {
 public:
  // realWritableRoot_ is declared after writableRoot_, so it is initialised from the already
  // moved-in value; reordering the members would break this.
  DiskFileSystem(fs::path gameFolder, fs::path writableRoot)
      : gameFolder_(std::move(gameFolder)),
        writableRoot_(std::move(writableRoot)),
        realWritableRoot_(RealPath(writableRoot_)) {}

  const fs::path& GameFolder() const override { return gameFolder_; }
  const fs::path& WritableRoot() const override { return writableRoot_; }

  std::optional<fs::path> Resolve(std::string_view name) const override {
    return ResolveUnder(gameFolder_, name);
  }
  bool FileExists(std::string_view name) const override {
    std::optional<fs::path> path = Resolve(name);
    return path && IsRegularFile(*path);
  }
  bool FolderExists(std::string_view name) const override {
    std::optional<fs::path> path = Resolve(name);
    return path && IsFolder(*path);
  }
  std::optional<std::vector<uint8_t>> ReadFile(std::string_view name) const override {
    std::optional<fs::path> path = Resolve(name);
    return path ? ReadWholeFile(*path) : std::nullopt;
  }
  std::vector<std::string> ListFolder(std::string_view name) const override {
    std::set<std::string> names;
    AddListing(gameFolder_, name, names);
    return {names.begin(), names.end()};
  }

  // A file the engine wrote shadows one the game ships under the same name.
  bool WrittenFileExists(std::string_view name) const override {
    std::optional<fs::path> written = ResolveUnder(writableRoot_, name);
    return (written && IsRegularFile(*written)) || FileExists(name);
  }
  std::optional<std::vector<uint8_t>> ReadWrittenFile(std::string_view name) const override {
    std::optional<fs::path> written = ResolveUnder(writableRoot_, name);
    if (written && IsRegularFile(*written)) return ReadWholeFile(*written);
    return ReadFile(name);
  }
  // Changed drops the parent listing whether or not the write succeeded.
  bool WriteFileAtomically(std::string_view name, std::span<const uint8_t> bytes) override {
    std::optional<fs::path> path = MapForWrite(name, /*createFolders=*/true);
    return path && Changed(*path, ReplaceFileContents(*path, bytes));
  }
  bool AppendToFile(std::string_view name, std::span<const uint8_t> bytes) override {
    std::optional<fs::path> path = MapForWrite(name, /*createFolders=*/true);
    return path && Changed(*path, AppendFileContents(*path, bytes));
  }
  // Removal is confined to the writable root, so a shipped file is never deleted; a name that does
  // not resolve fails without creating anything.
  bool RemoveFile(std::string_view name) override {
    std::optional<fs::path> path = ResolveUnder(writableRoot_, name);
    return path && IsRegularFile(*path) && Changed(*path, unlink(path->c_str()) == 0);
  }
  // A mkdir that fails because the folder already exists still counts as success, and then no
  // listing is dropped.
  bool CreateFolder(std::string_view name) override {
    std::optional<fs::path> path = MapForWrite(name, /*createFolders=*/true);
    if (!path) return false;
    if (mkdir(path->c_str(), 0755) == 0) return Changed(*path, true);
    return IsFolder(*path);
  }
  // What the engine wrote, together with what the game ships in the same folder; a name
  // present in both (ignoring case) is listed once.
  std::vector<std::string> ListWrittenFolder(std::string_view name) const override {
    std::set<std::string> names;
    AddListing(writableRoot_, name, names);
    // When both roots are the same folder, the first listing is already complete. Otherwise, with
    // "SAVE01.DAT" written and "save01.dat" shipped, the shipped spelling is skipped.
    if (writableRoot_ != gameFolder_) {
      std::set<std::string> folded;
      for (const std::string& entry : names) folded.insert(FoldCp932Name(entry));
      std::set<std::string> shipped;
      AddListing(gameFolder_, name, shipped);
      for (const std::string& entry : shipped) {
        if (!folded.contains(FoldCp932Name(entry))) names.insert(entry);
      }
    }
    return {names.begin(), names.end()};
  }

  // The size limit is checked from stat alone, so nothing is read.
  bool OutsideFileExists(std::string_view path) const override {
    std::optional<fs::path> disk = OutsidePath(path);
    struct stat info {};
    return disk && stat(disk->c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           uint64_t(info.st_size) <= kMaxOutsideFileBytes;
  }
  std::optional<std::vector<uint8_t>> ReadOutsideFile(std::string_view path) const override {
    std::optional<fs::path> disk = OutsidePath(path);
    return disk ? ReadWholeFile(*disk, kMaxOutsideFileBytes) : std::nullopt;
  }
  std::optional<std::string> GameRelativeName(std::string_view path) const override {
    return RelativeName(RealPath(gameFolder_), path);
  }
  std::optional<std::string> WrittenRelativeName(std::string_view path) const override {
    return RelativeName(realWritableRoot_, path);
  }

 private:
  // Example: with root /g and path /g/Data/a.txt, the result is "Data\a.txt". The root itself
  // gives "." and a path outside starts with "..", and both yield nothing. Each component is
  // converted back to CP932.
  static std::optional<std::string> RelativeName(const fs::path& root, std::string_view path) {
    if (path.empty() || path[0] != '/') return std::nullopt;
    std::error_code error;
    fs::path full = fs::weakly_canonical(DiskPathOf(path), error);
    if (error) return std::nullopt;
    fs::path relative = full.lexically_relative(root);
    if (relative.empty() || relative == "." || *relative.begin() == "..") return std::nullopt;
    std::string name;
    for (const fs::path& component : relative) {
      if (!name.empty()) name += '\\';
      name += EntryNameToCp932(component.native());
    }
    return name;
  }

  // An absolute path is taken as it is, with no root check; a relative one goes through Resolve
  // and so stays within the game folder.
  std::optional<fs::path> OutsidePath(std::string_view path) const {
    if (path.empty()) return std::nullopt;
    if (path[0] == '/') return DiskPathOf(path);
    return Resolve(path);
  }

  // Any missing folder or entry ends the lookup with nothing. If the split yields no components,
  // the root itself is returned, provided it passes StaysUnder.
  std::optional<fs::path> ResolveUnder(const fs::path& root, std::string_view name) const {
    std::optional<std::vector<NameComponent>> components = SplitGameName(name);
    if (!components) return std::nullopt;
    fs::path path = root;
    for (const NameComponent& component : *components) {
      std::shared_ptr<const FolderListing> listing = listings_.List(path);
      std::optional<std::string> entry = listing ? listing->Find(component) : std::nullopt;
      if (!entry) return std::nullopt;
      path /= *entry;
    }
    if (!StaysUnder(root, path)) return std::nullopt;
    return path;
  }

  // The path under the writable root a write of `name` goes to: every existing entry is
  // reused whatever its case, missing ones get the UTF-8 spelling. Missing parent folders
  // are created when asked.
  std::optional<fs::path> MapForWrite(std::string_view name, bool createFolders) {
    std::optional<std::vector<NameComponent>> components = SplitGameName(name);
    if (!components || components->empty()) return std::nullopt;
    std::error_code error;
    // Errors here are ignored; a root that cannot be made shows up as a failing lookup or write
    // later.
    if (createFolders) fs::create_directories(writableRoot_, error);
    fs::path path = writableRoot_;
    for (size_t i = 0; i < components->size(); ++i) {
      const NameComponent& component = (*components)[i];
      std::shared_ptr<const FolderListing> listing = listings_.List(path);
      std::optional<std::string> entry = listing ? listing->Find(component) : std::nullopt;
      // Components not yet on disk get NewEntryName's spelling, so later components are appended
      // to a path that may not exist.
      path /= entry ? *entry : NewEntryName(component);
      bool isParent = i + 1 < components->size();
      // Only parent folders are made here; the last component is left to the caller. Dropping the
      // grandparent's listing lets later lookups see the new folder. A failed mkdir is not
      // reported here, so the write that follows fails instead.
      if (isParent && !entry && createFolders && mkdir(path.c_str(), 0755) == 0) {
        listings_.Forget(path.parent_path());
      }
    }
    if (!StaysUnder(writableRoot_, path)) return std::nullopt;
    return path;
  }

  // Whether `path`, symbolic links followed as far as it exists, lies in `root`: a link in
  // a data folder or a linked save folder must not let the engine read, write or remove
  // files elsewhere.
  bool StaysUnder(const fs::path& root, const fs::path& path) const {
    std::error_code error;
    const fs::path real = fs::weakly_canonical(path, error);
    if (error) return false;
    // gameFolder_ is already canonical, so it serves as its own real path; the writable root uses
    // the form computed at construction.
    const fs::path& realRoot = root == gameFolder_ ? gameFolder_ : realWritableRoot_;
    const fs::path relative = real.lexically_relative(realRoot);
    // An empty relative path means the two cannot be related, and a leading ".." means the path
    // lies outside; both answer false.
    return !relative.empty() && *relative.begin() != "..";
  }

  // Drops the cached listing of the folder that holds `path` after a change the folder's
  // time may not show yet.
  bool Changed(const fs::path& path, bool succeeded) {
    listings_.Forget(path.parent_path());
    return succeeded;
  }

  // The set sorts the converted names and merges exact duplicates; a folder that does not resolve
  // adds nothing.
  void AddListing(const fs::path& root, std::string_view name, std::set<std::string>& names) const {
    std::optional<fs::path> folder = ResolveUnder(root, name);
    std::shared_ptr<const FolderListing> listing = folder ? listings_.List(*folder) : nullptr;
    if (!listing) return;
    for (const std::string& entry : listing->Entries()) names.insert(EntryNameToCp932(entry));
  }

  const fs::path gameFolder_;  // a real path: Open resolves it
  const fs::path writableRoot_;
  const fs::path realWritableRoot_;
  mutable FolderListingCache listings_;
};

}  // namespace

// canonical fails on a missing path, so a nonexistent game folder is reported here.
std::unique_ptr<FileSystem> FileSystem::Open(const fs::path& gameFolder,
                                             const std::optional<fs::path>& writeRoot,
                                             std::string* error) {
  std::error_code failure;
  fs::path folder = fs::canonical(gameFolder, failure);
  if (failure || !IsFolder(folder)) {
    if (error) *error = "game folder not found: " + gameFolder.native();
    return nullptr;
  }
  // The writable root is picked from the environment and `writeRoot`; with no candidate, Open
  // fails with the message below.
  std::optional<fs::path> root =
      ChooseWritableRoot(WritableRootInputsFromEnvironment(folder, writeRoot));
  if (!root) {
    if (error) *error = "no writable folder: set XDG_DATA_HOME or HOME, or give --write-root";
    return nullptr;
  }
  return std::make_unique<DiskFileSystem>(std::move(folder), std::move(*root));
}

}  // namespace nax::platform
