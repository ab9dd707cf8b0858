/*
 * Decides where the engine writes. ChooseWritableRoot works purely from a WritableRootInputs
 * value. WritableRootInputsFromEnvironment fills one from the process environment, with
 * CanCreateFilesIn as the writability test. The per-game fallback folder carries an FNV-1a hash of
 * the game folder's full path, so two games whose folders share a name get different roots.
 */
#include "platform/writable_root.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace nax::platform {
namespace {

std::optional<std::filesystem::path> AbsoluteEnvironmentPath(const char* variable) {
  const char* value = std::getenv(variable);
  // An unset or relative value counts as absent.
  if (value == nullptr || value[0] != '/') return std::nullopt;
  return std::filesystem::path(value);
}

bool CanCreateNamedFileIn(const std::filesystem::path& folder) {
  // mkstemp replaces the six X's in place with a unique suffix, so it needs this writable copy of
  // the path.
  std::string probe = (folder / ".nax-write-probe-XXXXXX").native();
  int fd = mkstemp(probe.data());
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

}  // namespace

uint32_t Fnv1a32(std::string_view bytes) {
  // The 32-bit FNV-1a offset basis and prime: each byte is XORed in, then the hash is multiplied.
  uint32_t hash = 0x811C9DC5u;
  for (char c : bytes) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 0x01000193u;
  }
  return hash;
}

std::optional<std::filesystem::path> ChooseWritableRoot(const WritableRootInputs& inputs) {
  // std::filesystem::absolute resolves a relative explicit root against the current directory.
  if (inputs.explicitRoot) return std::filesystem::absolute(*inputs.explicitRoot);
  if (inputs.isWritable(inputs.gameFolder)) return inputs.gameFolder;
  std::optional<std::filesystem::path> dataHome = inputs.xdgDataHome;
  if (!dataHome && inputs.home) dataHome = *inputs.home / ".local" / "share";
  if (!dataHome) return std::nullopt;
  char hash[9];
  // %08x keeps leading zeros, so the suffix is always eight lowercase hex digits; e.g. /games/foo
  // becomes foo-<hash>.
  std::snprintf(hash, sizeof hash, "%08x", Fnv1a32(inputs.gameFolder.native()));
  std::string name = inputs.gameFolder.filename().native() + "-" + hash;
  return *dataHome / "nax" / name;
}

bool CanCreateFilesIn(const std::filesystem::path& folder) {
  // An unnamed file does not even touch the folder's modification time.
  int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
  // O_TMPFILE can fail because the file system lacks support as well as because the folder is
  // unwritable; the named probe then decides.
  if (fd < 0) return CanCreateNamedFileIn(folder);  // not every file system has them
  close(fd);
  return true;
}

WritableRootInputs WritableRootInputsFromEnvironment(
    const std::filesystem::path& gameFolder,
    const std::optional<std::filesystem::path>& explicitRoot) {
  return {gameFolder, explicitRoot, AbsoluteEnvironmentPath("XDG_DATA_HOME"),
          AbsoluteEnvironmentPath("HOME"), CanCreateFilesIn};
}

}  // namespace nax::platform
