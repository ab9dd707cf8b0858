/*
 * Converts between the UTF-8 description text and an AnimationFile in both directions. Parser
 * walks the text line by line, splits each line into words and dispatches on the first word; each
 * line adds to or changes the file being built, and the first refused line stops the parse with
 * "line N: …". Entries are only recorded with their paths here, and their bytes are read later.
 * FormatDescription writes the reverse, and both directions share the kFields table and the name
 * tables, so a dumped description parses back to the same values.
 */
#include "tools/anim/anim_description.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <span>

#include "graphics/objects/animation_file.h"
#include "text/encoding.h"

namespace nax::anim {
namespace {

// In each name table the index of a name is the value that is stored, so the order matters:
// "image" is kind 2 and "hit" is kind 6.
constexpr std::array<const char*, 7> kKinds = {"nothing", "fill",       "image", "stretch",
                                               "rotate",  "afterimage", "hit"};
constexpr std::array<const char*, 7> kBlends = {"alpha",   "screen", "multiply", "difference",
                                                "lighten", "darken", "add"};
constexpr std::array<const char*, 8> kEasings = {"hold",    "linear",  "spline", "ease-out",
                                                 "ease-in", "hermite", "shake",  "cells"};
constexpr std::array<const char*, 14> kActions = {
    "none",       "loop",       "start",    "random-wait", "lip-sync",
    "motion",     "wait",       "stop-all", "sound",       "random-short-wait",
    "short-wait", "stop-sound", "seek-all", "align-all"};
constexpr std::array<const char*, 3> kLayerTypes = {"ordinary", "parent", "closing"};

// kColour fields are written as "$" and eight hex digits instead of decimal.
enum class Style { kNumber, kColour };

// One key field: its name, how it is read from and written to a key, the names of its
// values and how a number is shown.
struct KeyField {
  const char* name;
  // Every member is widened to int64_t so that one parser and one formatter serve fields of every
  // type.
  int64_t (*get)(const TABMPKey&);
  void (*set)(TABMPKey&, int64_t);
  // An empty span means the field takes numbers only.
  std::span<const char* const> names;
  Style style = Style::kNumber;
};

#define NAX_FIELD(NAME, MEMBER, ...)                                                  \
  KeyField {                                                                          \
    NAME, [](const TABMPKey& k) { return int64_t(k.MEMBER); },                        \
        [](TABMPKey& k, int64_t v) { k.MEMBER = decltype(k.MEMBER)(v); }, __VA_ARGS__ \
  }

// The order of this table is the order in which fields appear on a dumped key line; a name is
// looked up by exact match.
const KeyField kFields[] = {
    NAX_FIELD("kind", kind, kKinds),
    NAX_FIELD("blend", blend, kBlends),
    NAX_FIELD("image", image, {}),
    NAX_FIELD("image2", image2, {}),
    NAX_FIELD("src-left", source[0], {}),
    NAX_FIELD("src-top", source[1], {}),
    NAX_FIELD("src-right", source[2], {}),
    NAX_FIELD("src-bottom", source[3], {}),
    NAX_FIELD("a", valueA, {}),
    NAX_FIELD("b", valueB, {}),
    NAX_FIELD("x", x, {}),
    NAX_FIELD("y", y, {}),
    NAX_FIELD("right", right, {}),
    NAX_FIELD("bottom", bottom, {}),
    NAX_FIELD("depth", depth, {}),
    NAX_FIELD("angle", angle, {}),
    NAX_FIELD("add", add, {}, Style::kColour),
    NAX_FIELD("mul", mul, {}, Style::kColour),
    NAX_FIELD("alpha", alpha, {}),
    NAX_FIELD("src-ease", sourceEasing, kEasings),
    NAX_FIELD("ease", geometryEasing, kEasings),
    NAX_FIELD("colour-lerp", colourInterpolation, {}),
    NAX_FIELD("action", action, kActions),
    NAX_FIELD("p1", parameters[0], {}),
    NAX_FIELD("p2", parameters[1], {}),
    NAX_FIELD("p3", parameters[2], {}),
    NAX_FIELD("p4", parameters[3], {}),
};

#undef NAX_FIELD

// A leading "$" selects hex: "$1F" gives 31 and "-5" gives -5. An empty text, a lone "$" and
// trailing characters as in "12a" are all refused.
std::optional<int64_t> ParseNumber(std::string_view text) {
  int base = 10;
  if (!text.empty() && text[0] == '$') {
    text.remove_prefix(1);
    base = 16;
  }
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  return value;
}

// Names win over numbers, and a number is accepted as well: "blend=multiply" and "blend=2" store
// the same value. A number is not checked against the size of the table.
std::optional<int64_t> ParseValue(std::string_view text, std::span<const char* const> names) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (text == names[i]) return int64_t(i);
  }
  return ParseNumber(text);
}

// A value inside the name table is shown by its name. A colour shows its low 32 bits, so
// 0xFF00FF00 becomes "$FF00FF00". Anything else is shown in decimal, negatives included.
std::string FormatValue(int64_t value, const KeyField& field) {
  if (value >= 0 && size_t(value) < field.names.size()) return field.names[size_t(value)];
  if (field.style == Style::kColour) {
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", unsigned(value));
    return text;
  }
  return std::to_string(value);
}

// Words separated by spaces; a word in double quotes may hold spaces.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
    } else if (line[i] == '"') {
      // An unclosed quote runs to the end of the line, and "" yields an empty word; a quote inside
      // an unquoted word stays part of that word.
      size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) end = line.size();
      words.emplace_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      size_t end = line.find_first_of(" \t", i);
      if (end == std::string_view::npos) end = line.size();
      words.emplace_back(line.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

// Names are held in CP932 and shown as UTF-8 between double quotes.
std::string Quoted(const std::string& cp932) { return "\"" + text::Cp932ToUtf8(cp932) + "\""; }

class Parser {
 public:
  ParseResult Run(std::string_view utf8) {
    // Clears the motions first, so the result holds only the motions the text describes.
    result_.file.data.motions.clear();
    size_t number = 0;
    while (!utf8.empty() && result_.error.empty()) {
      size_t end = utf8.find('\n');
      std::string_view line = utf8.substr(0, end);
      // The last line needs no trailing newline. Blank and comment lines still count toward the
      // line number in error messages.
      utf8 = end == std::string_view::npos ? std::string_view() : utf8.substr(end + 1);
      ++number;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      std::vector<std::string> words = Words(line);
      // A line whose first word starts with "#" is a comment.
      if (words.empty() || words[0][0] == '#') continue;
      std::string problem = Line(words);
      if (!problem.empty()) result_.error = "line " + std::to_string(number) + ": " + problem;
    }
    // The result is moved out, so each Parser runs once.
    return std::move(result_);
  }

 private:
  // Dispatches on the first word and the word count together. A wrong count falls through to the
  // last return, so "canvas 640" is reported as unknown line "canvas".
  std::string Line(const std::vector<std::string>& w) {
    AnimationFile& file = result_.file;
    if (w[0] == "canvas" && w.size() == 3) {
      auto width = ParseNumber(w[1]), height = ParseNumber(w[2]);
      if (!width || !height) return "canvas takes a width and a height";
      file.data.width = int32_t(*width);
      file.data.height = int32_t(*height);
      return {};
    }
    if (w[0] == "data" && w.size() == 2) {
      file.data.name = text::Utf8ToCp932(w[1]);
      return {};
    }
    if ((w[0] == "image" || w[0] == "sound") && (w.size() == 3 || w.size() == 4)) {
      return Entry(w);
    }
    if (w[0] == "motion" && w.size() == 2) {
      // A new motion starts with no layers, and later layer and key lines attach to the last
      // motion.
      file.data.motions.emplace_back().layers.clear();
      file.data.motions.back().label = text::Utf8ToCp932(w[1]);
      return {};
    }
    if (w[0] == "layer" && (w.size() == 2 || w.size() == 3)) return Layer(w);
    if (w[0] == "key" && w.size() >= 2) return Key(w);
    return "unknown line \"" + w[0] + "\"";
  }

  // Takes name, path and an optional fourth word. Only "kind=N" counts as the fourth word; any
  // other fourth word is ignored and the kind comes from the path's extension. The recorded index
  // is the entry's position in its own list.
  std::string Entry(const std::vector<std::string>& w) {
    bool sound = w[0] == "sound";
    auto& entries = sound ? result_.file.sounds : result_.file.images;
    EmbeddedFile& entry = entries.emplace_back();
    entry.name = text::Utf8ToCp932(w[1]);
    std::optional<int64_t> kind = w.size() == 4 && w[3].starts_with("kind=")
                                      ? ParseNumber(std::string_view(w[3]).substr(5))
                                      : KindOf(w[2], sound);
    if (!kind) return "the entry's kind is not known: give kind=N";
    entry.kind = uint8_t(*kind);
    result_.files.push_back({sound, entries.size() - 1, w[2]});
    return {};
  }

  // The kind is the index in the table for that entry type: "a.PNG" lowercases to ".png" and gives
  // 3, and "sfx.ogg" gives 1. The empty image slot never matches, because a path with no extension
  // is refused.
  static std::optional<int64_t> KindOf(std::string_view path, bool sound) {
    static constexpr std::array<const char*, 6> kImageExtensions = {".bmp", ".jpg", "",
                                                                    ".png", ".m",   ".argb"};
    static constexpr std::array<const char*, 2> kSoundExtensions = {".wav", ".ogg"};
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    std::span<const char* const> known = sound ? std::span<const char* const>(kSoundExtensions)
                                               : std::span<const char* const>(kImageExtensions);
    for (size_t i = 0; i < known.size(); ++i) {
      if (extension == known[i] && !extension.empty()) return int64_t(i);
    }
    return {};
  }

  std::string Layer(const std::vector<std::string>& w) {
    if (result_.file.data.motions.empty()) return "a layer needs a motion line before it";
    TABMPLayer10& layer = result_.file.data.motions.back().layers.emplace_back();
    layer.keys.clear();
    layer.name = text::Utf8ToCp932(w[1]);
    if (w.size() == 3) {
      auto type = ParseValue(w[2], kLayerTypes);
      // Besides the three names, any number from 0 to 255 is accepted: "parent" gives 1 and "7"
      // gives 7.
      if (!type || *type < 0 || *type > 255) return "unknown layer type \"" + w[2] + "\"";
      layer.type = uint8_t(*type);
    }
    return {};
  }

  // A key attaches to the last layer of the last motion. It starts as a default key with its time
  // set, and each following "name=value" word overrides one field.
  std::string Key(const std::vector<std::string>& w) {
    auto& motions = result_.file.data.motions;
    if (motions.empty() || motions.back().layers.empty()) return "a key needs a layer line";
    TABMPLayer10& layer = motions.back().layers.back();
    if (layer.keys.size() == TABMPLayer10::kMaxKeys) return "a layer holds at most 32 keys";
    auto time = ParseNumber(w[1]);
    if (!time) return "a key starts with its time";
    TABMPKey& key = layer.keys.emplace_back();
    key.time = int32_t(*time);
    for (size_t i = 2; i < w.size(); ++i) {
      std::string problem = Field(key, w[i]);
      if (!problem.empty()) return problem;
    }
    return {};
  }

  static std::string Field(TABMPKey& key, std::string_view word) {
    // "hit" alone is shorthand for "kind=hit".
    if (word == "hit") word = "kind=hit";
    size_t equals = word.find('=');
    std::string_view name = word.substr(0, equals);
    for (const KeyField& field : kFields) {
      if (name != field.name) continue;
      // A field name without "=" leaves the loop and is reported as unknown, so "x" alone is
      // refused while "x=10" sets x.
      if (equals == std::string_view::npos) break;
      auto value = ParseValue(word.substr(equals + 1), field.names);
      if (!value) return "bad value in \"" + std::string(word) + "\"";
      field.set(key, *value);
      return {};
    }
    return "unknown key field \"" + std::string(word) + "\"";
  }

  ParseResult result_;
};

}  // namespace

// A fresh Parser per call, so no state carries over between descriptions.
ParseResult ParseDescription(std::string_view utf8) { return Parser().Run(utf8); }

std::string FormatDescription(const AnimationFile& file, const std::vector<EntryFile>& files) {
  std::string out =
      "canvas " + std::to_string(file.data.width) + " " + std::to_string(file.data.height) + "\n";
  // A data name of "NoName" is not written.
  if (file.data.name != "NoName") out += "data " + Quoted(file.data.name) + "\n";
  for (const EntryFile& entry : files) {
    const EmbeddedFile& e = (entry.sound ? file.sounds : file.images)[entry.index];
    // Each entry is written with an explicit kind=N, so parsing it back does not depend on its
    // file's extension.
    out += std::string(entry.sound ? "sound " : "image ") + Quoted(e.name) + " \"" + entry.path +
           "\" kind=" + std::to_string(e.kind) + "\n";
  }
  // Only fields that differ from a default key are written. The parser builds each key from a
  // default key, so omitted fields come back the same.
  const TABMPKey defaults;
  for (const TABMPMotion10& motion : file.data.motions) {
    out += "\nmotion " + Quoted(motion.label) + "\n";
    for (const TABMPLayer10& layer : motion.layers) {
      out += "layer " + Quoted(layer.name) + " " +
             FormatValue(layer.type, {"", nullptr, nullptr, kLayerTypes}) + "\n";
      for (const TABMPKey& key : layer.keys) {
        out += "key " + std::to_string(key.time);
        for (const KeyField& field : kFields) {
          int64_t value = field.get(key);
          if (value != field.get(defaults))
            out += std::string(" ") + field.name + "=" + FormatValue(value, field);
        }
        out += "\n";
      }
    }
  }
  return out;
}

// For example stem "hero", image 0 whose kind's extension is ".png" gives "hero-image0.png"; a
// kind with an empty extension gets ".bin".
std::string EntryFileName(const std::string& stem, bool sound, size_t index, uint8_t kind) {
  std::string extension = sound ? SoundExtension(kind) : ImageExtension(kind);
  return stem + (sound ? "-sound" : "-image") + std::to_string(index) +
         (extension.empty() ? ".bin" : extension);
}

}  // namespace nax::anim
