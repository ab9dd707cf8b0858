/*
 * Reads a description, parses it, loads each embedded entry's bytes from the description's folder
 * into the parsed animation, then serializes it. Every failure sets `error` with the description's
 * path in front and returns nothing.
 */
#include "tools/anim/anim_build.h"

#include <fstream>
#include <iterator>

#include "graphics/objects/animation_file.h"
#include "tools/anim/anim_description.h"

namespace nax::anim {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The stream is opened in binary mode, so the bytes arrive unchanged; an empty file gives an
  // empty vector, which is not the same as the nullopt returned for a file that cannot be opened.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::vector<uint8_t>> BuildAnimation(const std::filesystem::path& description,
                                                   std::string& error) {
  auto text = ReadWholeFile(description);
  if (!text) {
    error = "cannot read " + description.string();
    return std::nullopt;
  }
  ParseResult parsed =
      ParseDescription({reinterpret_cast<const char*>(text->data()), text->size()});
  if (!parsed.error.empty()) {
    error = description.string() + ": " + parsed.error;
    return std::nullopt;
  }
  // Entry paths are relative to the description's folder: an entry "hero.png" in "anim/walk.b.txt"
  // is read from "anim/hero.png".
  for (const EntryFile& entry : parsed.files) {
    auto bytes = ReadWholeFile(description.parent_path() / entry.path);
    if (!bytes) {
      error = description.string() + ": cannot read " + entry.path;
      return std::nullopt;
    }
    (entry.sound ? parsed.file.sounds : parsed.file.images)[entry.index].bytes = std::move(*bytes);
  }
  // A failed write leaves no bytes, so the error is set here and the empty optional is passed on.
  auto bytes = WriteAnimationFile(parsed.file);
  if (!bytes) error = description.string() + ": more than 255 motions, layers or entries";
  return bytes;
}

}  // namespace nax::anim
