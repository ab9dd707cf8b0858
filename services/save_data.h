// TNaxSaveData: one save file in memory. The header carries four info texts, the backlog's
// latest line and the time of saving, then a small picture of the screen and the game's
// state, packed and scrambled with the game's CodeKey; the whole is wrapped in the checked
// container. Made for one save or one load and dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nax {

namespace platform {
class FileSystem;
}

class TARGB8888;

struct SaveHeader {
  bool scrambled = false;
  bool packed = false;
  double time = 0.0;  // days since 30 December 1899, local
  std::array<std::string, 4> info;
  std::string excerpt;
};

class TNaxSaveData {
 public:
  static constexpr size_t kHeaderSize = 1024;
  static constexpr size_t kTextField = 128;
  // The excerpt is cut to this many characters, a Shift-JIS pair counting as one.
  static constexpr size_t kExcerptCharacters = 30;

  explicit TNaxSaveData(uint32_t seed) : seed_(seed) {}

  // Header zeroed; thumbnail and payload released.
  void Clear();
  // Info slots 0 … 3 and the excerpt in the header's own order, not the arguments'.
  void SetHeader(std::string_view info0, std::string_view info1, std::string_view excerpt,
                 std::string_view info3, std::string_view info2, double time);
  void SetPayload(std::vector<uint8_t> payload) { payload_ = std::move(payload); }
  // The image as a 16-bit bitmap file; an empty image means no thumbnail.
  void SetThumbnail(const TARGB8888& image);

  // The whole file; empty when there is no payload or it cannot be packed.
  std::vector<uint8_t> BuildFile(bool scramble, bool pack) const;
  // Reads a whole file: false when the container, its checksum, the magic, the key check
  // or a length is wrong, or the payload (only when asked for) does not unscramble and
  // unpack. Nothing changes on failure.
  bool ReadFile(std::span<const uint8_t> file, bool wantThumbnail, bool wantPayload);

  // `name` is a game-relative file name. Writes the new file over the old one atomically.
  bool SaveFile(platform::FileSystem& files, std::string_view name, bool scramble, bool pack) const;
  bool LoadFile(const platform::FileSystem& files, std::string_view name, bool wantThumbnail,
                bool wantPayload);

  const SaveHeader& Header() const { return header_; }
  // The bitmap file as stored, empty for none.
  const std::vector<uint8_t>& Thumbnail() const { return thumbnail_; }
  const std::vector<uint8_t>& Payload() const { return payload_; }

 private:
  uint32_t seed_;
  SaveHeader header_;
  std::vector<uint8_t> thumbnail_;
  std::vector<uint8_t> payload_;
};

}  // namespace nax
