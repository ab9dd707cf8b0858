/*
 * Answers font questions through one fontconfig configuration shared by all calls, each use of it
 * guarded by mutex_. FileFor tries the installed family that kStandIns pairs with a Windows name,
 * then the requested name, then JapaneseFallback. Every family lookup goes through Match, which
 * accepts fontconfig's answer only when that font really carries the family asked for. Families
 * lists the Japanese-covering families whose names CP932 can spell.
 */
#include "platform/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/game_name.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace nax::platform {
namespace {

struct StandIn {
  std::string_view windowsFamily;  // UTF-8
  std::string_view installedFamily;
};

constexpr StandIn kStandIns[] = {
    {"ＭＳ ゴシック", "IPAGothic"},       {"MS Gothic", "IPAGothic"},
    {"ＭＳ 明朝", "IPAMincho"},           {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},    {"MS PGothic", "IPAPGothic"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},        {"MS PMincho", "IPAPMincho"},
    {"ＭＳ ＵＩ ゴシック", "IPAPGothic"}, {"MS UI Gothic", "IPAPGothic"},
    {"メイリオ", "IPAPGothic"},           {"Meiryo", "IPAPGothic"},
    {"Meiryo UI", "IPAPGothic"},
};

// Tried in this order before any font fontconfig finds for Japanese.
constexpr std::string_view kJapaneseFamilies[] = {"IPAGothic", "VL Gothic"};

class FontconfigCatalog final : public FontCatalog {
 public:
  // config_ may be null when loading fails; every query then finds nothing.
  FontconfigCatalog() : config_(FcInitLoadConfigAndFonts()) {}
  ~FontconfigCatalog() override {
    if (config_) FcConfigDestroy(config_);
  }
  FontconfigCatalog(const FontconfigCatalog&) = delete;
  FontconfigCatalog& operator=(const FontconfigCatalog&) = delete;

  std::vector<FontFamily> Families() const override {
    std::lock_guard lock(mutex_);
    // A map keyed by CP932 name gives the sorted, single-entry result; a family counts as fixed
    // when any of its fonts is.
    std::map<std::string, bool> fixedByName;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
    FcFontSet* fonts = config_ ? FcFontList(config_, pattern, objects) : nullptr;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
      // A font with no spacing value counts as proportional.
      int spacing = FC_PROPORTIONAL;
      FcPatternGetInteger(fonts->fonts[i], FC_SPACING, 0, &spacing);
      bool fixed = spacing == FC_MONO || spacing == FC_DUAL;
      FcChar8* family = nullptr;
      // A font may carry several family names, localised ones too, fetched by index until none is
      // left.
      for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
           ++n) {
        std::optional<std::string> name =
            Utf8EntryNameToCp932(reinterpret_cast<const char*>(family));
        // Names CP932 cannot spell are dropped.
        if (name) fixedByName[*name] = fixedByName[*name] || fixed;
      }
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::vector<FontFamily> families;
    for (const auto& [name, fixed] : fixedByName) families.push_back({name, fixed});
    return families;
  }

  std::optional<FontFile> FindFamily(std::string_view cp932Family) const override {
    return FindUtf8Family(text::Cp932ToUtf8(cp932Family));
  }

  std::optional<FontFile> FileFor(std::string_view cp932Family, int weight) const override {
    // The Windows name's installed counterpart is tried before the name itself.
    if (std::optional<std::string_view> standIn = StandInForWindowsFamily(cp932Family)) {
      if (auto file = FindUtf8Family(*standIn, weight)) return file;
    }
    if (auto file = FindUtf8Family(text::Cp932ToUtf8(cp932Family), weight)) return file;
    return JapaneseFallback();
  }

  std::optional<FontFile> JapaneseFallback() const override {
    for (std::string_view family : kJapaneseFamilies) {
      if (auto file = FindUtf8Family(family)) return file;
    }
    // The lock is taken only after the loop, because FindUtf8Family locks the same non-recursive
    // mutex itself.
    std::lock_guard lock(mutex_);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    // With no family given, whatever fontconfig answers is accepted.
    std::optional<FontFile> file = Match(pattern, std::nullopt);
    FcPatternDestroy(pattern);
    return file;
  }

 private:
  std::optional<FontFile> FindUtf8Family(std::string_view family,
                                         int weight = kRegularWeight) const {
    std::lock_guard lock(mutex_);
    FcPattern* pattern = FcPatternCreate();
    std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // The weight is clamped to the OpenType range 1 to 1000, then converted to fontconfig's own
    // scale.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 1, 1000)));
    std::optional<FontFile> file = Match(pattern, name);
    FcPatternDestroy(pattern);
    return file;
  }

  // The best font for `pattern`; with `family`, only when that font really carries the
  // family (fontconfig always answers with something).
  std::optional<FontFile> Match(FcPattern* pattern,
                                const std::optional<std::string>& family) const {
    if (!config_) return std::nullopt;
    // Both substitutions must run before FcFontMatch, or the pattern lacks the defaults matching
    // relies on.
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(config_, pattern, &result);
    if (!font) return std::nullopt;
    std::optional<FontFile> file;
    FcChar8* path = nullptr;
    if ((!family || CarriesFamily(font, *family)) &&
        FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch) {
      int index = 0;
      // Fonts that are not in a collection have no index and keep 0.
      FcPatternGetInteger(font, FC_INDEX, 0, &index);
      file = FontFile{reinterpret_cast<const char*>(path), index};
    }
    FcPatternDestroy(font);
    return file;
  }

  static bool CarriesFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
      if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0)
        return true;
    }
    return false;
  }

  FcConfig* config_;
  mutable std::mutex mutex_;
};

}  // namespace

std::unique_ptr<FontCatalog> FontCatalog::Create() { return std::make_unique<FontconfigCatalog>(); }

// Both sides are lowercased, and each table name is converted to CP932 on every call. Example: "ms
// gothic" matches "MS Gothic" and yields IPAGothic.
std::optional<std::string_view> StandInForWindowsFamily(std::string_view cp932Family) {
  std::string wanted = text::ToLower(cp932Family);
  for (const StandIn& standIn : kStandIns) {
    if (text::ToLower(text::Utf8ToCp932(standIn.windowsFamily)) == wanted)
      return standIn.installedFamily;
  }
  return std::nullopt;
}

}  // namespace nax::platform
