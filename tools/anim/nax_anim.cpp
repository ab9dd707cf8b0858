// nax-anim: builds layered animation files from descriptions, dumps any generation back
// to a description with its embedded files, and renders frames of a motion as PNG files.
//   nax-anim build DESC OUT.b
//   nax-anim dump FILE.b [DESC]
//   nax-anim render FILE --motion LABEL|N --at T[,T...] --out DIR [--size W,H]
//                   [--background $AARRGGBB]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/memory_stream.h"
#include "data/shared_random.h"
#include "graphics/core/cell_list.h"
#include "graphics/core/image_cache.h"
#include "graphics/core/png_writer.h"
#include "graphics/objects/animation_bmp.h"
#include "graphics/objects/animation_file.h"
#include "sound/sound_cache.h"
#include "text/encoding.h"
#include "tools/anim/anim_build.h"
#include "tools/anim/anim_description.h"

namespace fs = std::filesystem;

namespace nax::anim {
namespace {

// Fails when the file cannot be opened as well as when the write fails, because both leave the
// stream in a failed state.
bool WriteBytes(const fs::path& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), std::streamsize(size));
  return bool(out);
}

// Prints the message and gives exit status 1.
int Fail(const std::string& message) {
  std::fprintf(stderr, "nax-anim: %s\n", message.c_str());
  return 1;
}

int Build(const fs::path& description, const fs::path& output) {
  std::string error;
  auto bytes = BuildAnimation(description, error);
  if (!bytes) return Fail(error);
  return WriteBytes(output, bytes->data(), bytes->size()) ? 0
                                                          : Fail("cannot write " + output.string());
}

// Nothing when the file cannot be read or ReadAnimationFile gives nothing.
std::optional<AnimationFile> ReadFile(const fs::path& path) {
  auto bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  MemoryStream stream(std::move(*bytes));
  return ReadAnimationFile(stream);
}

// Writes every entry beside the description, or beside the input when the description goes to
// stdout, named from that file's stem. "dump hero.b" writes hero-image0… beside hero.b and prints
// the text. Images come before sounds, each in entry order, and existing files are overwritten.
int Dump(const fs::path& input, const std::optional<fs::path>& description) {
  auto file = ReadFile(input);
  if (!file) return Fail(input.string() + " is no animation file");
  fs::path folder = description ? description->parent_path() : input.parent_path();
  std::string stem = (description ? *description : input).stem().string();
  std::vector<EntryFile> files;
  for (bool sound : {false, true}) {
    const auto& entries = sound ? file->sounds : file->images;
    for (size_t i = 0; i < entries.size(); ++i) {
      std::string name = EntryFileName(stem, sound, i, entries[i].kind);
      if (!WriteBytes(folder / name, entries[i].bytes.data(), entries[i].bytes.size())) {
        return Fail("cannot write " + name);
      }
      files.push_back({sound, i, name});
    }
  }
  std::string text = FormatDescription(*file, files);
  if (!description) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  return WriteBytes(*description, text.data(), text.size()) ? 0 : Fail("cannot write description");
}

// The default motion "0" is tried as a label first and then as motion number 0. A size of 0 means
// the canvas size, and the background defaults to opaque black.
struct RenderOptions {
  std::string motion = "0";
  std::vector<int64_t> times;
  fs::path out;
  int width = 0;
  int height = 0;
  uint32_t background = 0xFF000000;
};

std::optional<RenderOptions> ParseRenderOptions(int argc, char** argv) {
  RenderOptions options;
  // Options are read in name/value pairs starting after the input path; a trailing name without a
  // value is ignored.
  for (int i = 3; i + 1 < argc; i += 2) {
    std::string name = argv[i], value = argv[i + 1];
    if (name == "--motion") {
      options.motion = value;
    } else if (name == "--at") {
      // The loop runs while start <= size, so the piece after the last comma is taken: "0,10,20"
      // gives three times.
      for (size_t start = 0; start <= value.size();) {
        size_t comma = std::min(value.find(',', start), value.size());
        options.times.push_back(std::stoll(value.substr(start, comma - start)));
        start = comma + 1;
      }
    } else if (name == "--out") {
      options.out = value;
    } else if (name == "--size") {
      if (std::sscanf(value.c_str(), "%d,%d", &options.width, &options.height) != 2) return {};
    } else if (name == "--background") {
      // The "$" is optional and the value is read as hex.
      options.background = uint32_t(std::stoul(value.substr(value[0] == '$' ? 1 : 0), nullptr, 16));
    } else {
      return {};
    }
  }
  // --at and --out are required.
  if (options.times.empty() || options.out.empty()) return {};
  return options;
}

// One frame from a fresh start: load, select, advance, draw, and the screen's pixels.
std::vector<uint32_t> RenderFrame(const std::vector<uint8_t>& bytes, const std::string& name,
                                  const RenderOptions& options, int64_t time, int& width,
                                  int& height) {
  // Every frame is built from a fresh load, so each time is measured from the motion's start and
  // not from the previous frame.
  TARGB8888Manager images;
  TWaveDataManager sounds;
  SharedRandom random;
  const int32_t messageAlpha = 255;
  TAnimationBmp animation({images, sounds, random, nullptr, messageAlpha});
  MemoryStream stream(bytes);
  if (!animation.LoadAnimation(stream, name)) return {};
  int motion = animation.FindMotion(text::Utf8ToCp932(options.motion));
  // Without a matching label the text is read as a number, and a non-numeric text gives 0.
  if (motion < 0) motion = std::atoi(options.motion.c_str());
  animation.SelectMotion(motion);
  animation.AdvanceTime(time);
  // A positive --size overrides the canvas size.
  width = options.width > 0 ? options.width : animation.CanvasWidth();
  height = options.height > 0 ? options.height : animation.CanvasHeight();
  if (width <= 0 || height <= 0) return {};
  TARGB8888CellDraw cells;
  cells.SetScreenSize(width, height);
  animation.Draw(cells, 0, 0, 0, 255);
  cells.Render(options.background, RowParity::kEvery, TARGB8888CellDraw::kNoLayerLimit);
  std::vector<uint32_t> pixels;
  // Rows are copied one by one into a packed buffer of width × height pixels for the PNG encoder.
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = cells.Screen().Row(y);
    pixels.insert(pixels.end(), row, row + width);
  }
  return pixels;
}

// Creates the output folder, then names each frame after its time padded to six digits (time 42
// gives frame-000042.png). It stops at the first frame that fails.
int Render(const fs::path& input, const RenderOptions& options) {
  auto bytes = ReadWholeFile(input);
  if (!bytes) return Fail("cannot read " + input.string());
  fs::create_directories(options.out);
  for (int64_t time : options.times) {
    int width = 0, height = 0;
    auto pixels = RenderFrame(*bytes, input.filename().string(), options, time, width, height);
    if (pixels.empty()) return Fail(input.string() + " does not load or has no size (use --size)");
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(time));
    auto png = EncodePng(pixels.data(), width, height);
    if (!WriteBytes(options.out / name, png.data(), png.size())) return Fail("cannot write frames");
  }
  return 0;
}

int Usage() {
  std::fputs(
      "usage: nax-anim build DESC OUT.b\n"
      "       nax-anim dump FILE.b [DESC]\n"
      "       nax-anim render FILE --motion LABEL|N --at T[,T...] --out DIR [--size W,H]"
      " [--background $AARRGGBB]\n",
      stderr);
  // Exit status 2 marks a usage error.
  return 2;
}

}  // namespace
}  // namespace nax::anim

// Dispatches on the command and the argument count; render only needs an input path here and
// leaves the rest to ParseRenderOptions.
int main(int argc, char** argv) {
  using namespace nax::anim;
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "build" && argc == 4) return Build(argv[2], argv[3]);
  if (command == "dump" && (argc == 3 || argc == 4)) {
    return Dump(argv[2], argc == 4 ? std::optional<fs::path>(argv[3]) : std::nullopt);
  }
  if (command == "render" && argc >= 3) {
    auto options = ParseRenderOptions(argc, argv);
    return options ? Render(argv[2], *options) : Usage();
  }
  return Usage();
}
