// The installed font families (through fontconfig) and the font file that serves a family
// a game asks for by its Windows name ("ＭＳ ゴシック" and the like), with a Japanese
// fallback so that text always has a face.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nax::platform {

struct FontFamily {
  std::string name;  // CP932
  bool fixedPitch;   // fontconfig spacing "mono" or "dual"
  bool operator==(const FontFamily&) const = default;
};

struct FontFile {
  std::filesystem::path path;
  int faceIndex = 0;  // within a collection (.ttc)
};

class FontCatalog {
 public:
  static std::unique_ptr<FontCatalog> Create();
  virtual ~FontCatalog() = default;

  // Every family name that installed fonts covering Japanese carry and CP932 can spell
  // (localised names too), sorted by their bytes, each once: the families a game's text in
  // Shift-JIS can be set in.
  virtual std::vector<FontFamily> Families() const = 0;
  // The font of an installed family, looked up by its own name only.
  virtual std::optional<FontFile> FindFamily(std::string_view cp932Family) const = 0;
  // What text in `cp932Family` is drawn with: the stand-in for a Windows family, else the
  // family itself, else the Japanese fallback; of the family's faces, the one nearest to
  // `weight` (100 thin … 400 regular … 700 bold … 900).
  virtual std::optional<FontFile> FileFor(std::string_view cp932Family, int weight) const = 0;
  std::optional<FontFile> FileFor(std::string_view cp932Family) const {
    return FileFor(cp932Family, kRegularWeight);
  }
  static constexpr int kRegularWeight = 400;
  // IPAGothic, else VL Gothic, else any font fontconfig finds for Japanese.
  virtual std::optional<FontFile> JapaneseFallback() const = 0;
};

// The installed family (UTF-8) standing in for a Windows family name, or nothing when the
// name is not one the table knows. Compared ignoring ASCII case.
std::optional<std::string_view> StandInForWindowsFamily(std::string_view cp932Family);

}  // namespace nax::platform
