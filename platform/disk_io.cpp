/*
 * Reads whole regular files, appends, creates folders and replaces files. A replacement writes a
 * temporary beside the target, gives it the target's permissions, writes it, syncs and closes it,
 * renames it over the target, then syncs the folder. One process-wide armed fault is checked at
 * each WritePoint, so a crash test can kill or fail a chosen write at a chosen step. Temporaries
 * carry the writer's process id in their name, which lets RemoveStaleTemporaries find those left
 * by dead writers.
 */
#include "platform/disk_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <string>
#include <string_view>

namespace nax::platform {
namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Reports a failing close: with delayed allocation that is where a full disk shows.
  bool Close() {
    // Sets fd_ to -1 after the first call, so the destructor never closes a descriptor twice.
    if (fd_ < 0) return true;
    int result = close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write that moves no bytes ends with false instead of looping for ever.
    if (written <= 0) return false;
    bytes = bytes.subspan(size_t(written));
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be opened is not an error.
void SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY));
  if (fd.valid()) fsync(fd.get());
}

// The replacement keeps the old file's permissions; a new file gets rw-r--r--.
mode_t ModeFor(const std::filesystem::path& path) {
  struct stat info {};
  // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
  return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
}

struct ArmedFault {
  std::optional<WriteFault> fault;
  // How many writes have passed the armed point since it was armed.
  uint32_t reached = 0;
};

ArmedFault& Armed() {
  static ArmedFault armed;
  return armed;
}

// False when an armed fault fails the write here; an armed kill never returns.
bool PassPoint(WritePoint point) {
  ArmedFault& armed = Armed();
  // The fault fires once. With skip 2, the passes where reached is 0 or 1 go through, the pass
  // where it is 2 stops, and later passes (3, 4, …) go through again.
  if (!armed.fault || armed.fault->point != point || armed.reached++ != armed.fault->skip) {
    return true;
  }
  // SIGKILL cannot be caught, so the temporary file stays behind.
  if (armed.fault->kill) raise(SIGKILL);
  return false;
}

bool WriteTemporary(int fd, const std::filesystem::path& target, std::span<const uint8_t> bytes) {
  // With 1 byte, half is 0: the "partial" point comes before any byte is written.
  const size_t half = bytes.size() / 2;
  return fchmod(fd, ModeFor(target)) == 0 && WriteAll(fd, bytes.first(half)) &&
         PassPoint(WritePoint::kPartlyWritten) && WriteAll(fd, bytes.subspan(half)) &&
         PassPoint(WritePoint::kWrittenBeforeSync) && fsync(fd) == 0;
}

// The order must match WritePoint, because ParseWriteFault turns the index into the enum value.
constexpr std::array<std::string_view, 5> kWritePointNames = {"created", "partial", "written",
                                                              "synced", "renamed"};

constexpr char kTemporaryMark[] = ".~nax";
constexpr size_t kRandomSuffix = 7;  // "-XXXXXX"
constexpr time_t kStaleSeconds = 60;

// The writer's process id of one of our temporary files, or nothing for any other name.
std::optional<pid_t> TemporaryWriter(const std::string& name) {
  const size_t mark = name.rfind(kTemporaryMark);
  if (name.empty() || name[0] != '.' || mark == std::string::npos) return std::nullopt;
  // sizeof counts the terminating NUL. For ".save.dat.~nax1234-a1B2c3", the digits start at index
  // 14 and the dash sits at size - 7 = 18.
  const size_t digits = mark + sizeof kTemporaryMark - 1;
  // Needs at least one digit before the dash-led suffix.
  if (name.size() < digits + 1 + kRandomSuffix || name[name.size() - kRandomSuffix] != '-') {
    return std::nullopt;
  }
  pid_t pid = 0;
  const char* end = name.data() + name.size() - kRandomSuffix;
  auto [stop, error] = std::from_chars(name.data() + digits, end, pid);
  // Rejects non-digits before the dash, and zero or negative ids.
  if (error != std::errc() || stop != end || pid <= 0) return std::nullopt;
  return pid;
}

// Signal 0 only tests whether the process exists. EPERM means it exists, so only ESRCH counts as
// gone. A name carrying this process's own id is treated as gone.
bool WriterGone(pid_t pid) { return pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH); }

}  // namespace

std::optional<WriteFault> ParseWriteFault(std::string_view text) {
  WriteFault fault;
  const size_t colon = text.find(':');
  const std::string_view name = text.substr(0, colon);
  const auto found = std::find(kWritePointNames.begin(), kWritePointNames.end(), name);
  if (found == kWritePointNames.end()) return std::nullopt;
  fault.point = WritePoint(found - kWritePointNames.begin());
  std::string_view rest = colon == std::string_view::npos ? "" : text.substr(colon + 1);
  // "written:" with nothing after its colon is refused.
  if (colon != std::string_view::npos && rest.empty()) return std::nullopt;
  // "synced:fail" gives skip 0 without kill, "synced:1:fail" gives skip 1 without kill, and
  // "synced:xfail" is refused.
  if (rest.ends_with("fail")) {
    fault.kill = false;
    rest.remove_suffix(4);
    if (!rest.empty() && rest.back() != ':') return std::nullopt;
    if (!rest.empty()) rest.remove_suffix(1);
  }
  if (!rest.empty()) {
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), fault.skip);
    if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
  }
  return fault;
}

// Arming always restarts the count at 0.
void SetWriteFault(std::optional<WriteFault> fault) { Armed() = {fault, 0}; }

int RemoveStaleTemporaries(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::error_code error;
  int removed = 0;
  const time_t now = time(nullptr);
  for (fs::recursive_directory_iterator
           it(root, fs::directory_options::skip_permission_denied, error),
       end;
       !error && it != end; it.increment(error)) {
    std::optional<pid_t> writer = TemporaryWriter(it->path().filename().native());
    struct stat info {};
    // lstat does not follow a link, so only real regular files are unlinked.
    if (!writer || lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if ((WriterGone(*writer) || now - info.st_mtime > kStaleSeconds) &&
        unlink(it->path().c_str()) == 0) {
      ++removed;
    }
  }
  return removed;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                  uint64_t maxBytes) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer for ever.
  FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  // fstat checks the opened file itself, and the size cap is applied before any read.
  if (!fd.valid() || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      uint64_t(info.st_size) > maxBytes) {
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(size_t(info.st_size));
  uint8_t buffer[65536];
  for (;;) {
    ssize_t got = read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return bytes;
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (bytes.size() > maxBytes) return std::nullopt;  // grew while being read
  }
}

bool ReplaceFileContents(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  const std::string name =
      "." + path.filename().native() + kTemporaryMark + std::to_string(getpid()) + "-XXXXXX";
  std::string temporary = (path.parent_path() / name).native();
  // mkostemp replaces the trailing X's inside the buffer, so temporary then holds the real name
  // used below.
  FileDescriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd.valid()) return false;
  bool written = PassPoint(WritePoint::kTemporaryCreated) && WriteTemporary(fd.get(), path, bytes);
  // The descriptor is closed even when the write failed, and a failing close fails the write.
  written = fd.Close() && written && PassPoint(WritePoint::kSyncedBeforeRename);
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  // A failure here is reported with the new file already in place.
  const bool renamed = PassPoint(WritePoint::kRenamed);
  // The folder is synced whatever the renamed point returned.
  SyncFolder(path.parent_path());
  return renamed;
}

bool AppendFileContents(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  FileDescriptor fd(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
  if (!fd.valid()) return false;
  bool written = WriteAll(fd.get(), bytes);
  // The close result is checked even when every write succeeded.
  return fd.Close() && written;
}

bool CreateFolders(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  // create_directories reports no creation for a folder that already exists, so success is judged
  // by whether the path is a folder afterwards.
  return !error && std::filesystem::is_directory(path, error);
}

}  // namespace nax::platform
