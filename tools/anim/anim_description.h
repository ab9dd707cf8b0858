// The text form of an animation file that nax-anim builds from and dumps to: UTF-8 lines
// naming the canvas, the embedded files, the motions, their layers and their keys with
// named fields; omitted key fields keep the key defaults.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "graphics/objects/animation_tables.h"

namespace nax::anim {

// What a description refers to: an embedded entry's file, relative to the description.
struct EntryFile {
  bool sound = false;
  size_t index = 0;
  std::string path;
};

struct ParseResult {
  AnimationFile file;
  std::vector<EntryFile> files;  // the bytes of each entry are still to be read
  std::string error;             // "line N: …" when the description is refused
};

ParseResult ParseDescription(std::string_view utf8);

// The description of `file`; the entries' files are given by `files`, in entry order.
std::string FormatDescription(const AnimationFile& file, const std::vector<EntryFile>& files);

// A file name for an entry: stem, "-image" or "-sound", the index, the kind's extension.
std::string EntryFileName(const std::string& stem, bool sound, size_t index, uint8_t kind);

}  // namespace nax::anim
