#include "platform/font_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "text/encoding.h"

namespace nax::platform {
namespace {

using text::Utf8ToCp932;

TEST(FontCatalogTest, WindowsFamiliesHaveStandIns) {
  const std::pair<const char*, std::optional<std::string_view>> cases[] = {
      {"ＭＳ ゴシック", "IPAGothic"},    {"ＭＳ 明朝", "IPAMincho"},
      {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ Ｐ明朝", "IPAPMincho"},
      {"MS UI Gothic", "IPAPGothic"},    {"ＭＳ ＵＩ ゴシック", "IPAPGothic"},
      {"ms gothic", "IPAGothic"},        {"IPAGothic", std::nullopt},
      {"ＭＳゴシック", std::nullopt},
  };
  for (auto [family, standIn] : cases)
    EXPECT_EQ(StandInForWindowsFamily(Utf8ToCp932(family)), standIn) << family;
}

// Needs the fonts the project installs: fonts-ipafont-gothic and fonts-ipafont-mincho.
TEST(FontCatalogTest, FindsInstalledJapaneseFonts) {
  auto catalog = FontCatalog::Create();
  auto gothic = catalog->FileFor(Utf8ToCp932("ＭＳ ゴシック"));
  ASSERT_TRUE(gothic);
  EXPECT_EQ(catalog->FindFamily("IPAGothic")->path, gothic->path);
  EXPECT_NE(catalog->FileFor(Utf8ToCp932("ＭＳ 明朝"))->path, gothic->path);
  EXPECT_FALSE(catalog->FindFamily("No Such Family 123"));
  // An unknown family is not found by FindFamily, but FileFor still returns the Japanese fallback.
  EXPECT_EQ(catalog->FileFor("No Such Family 123")->path, catalog->JapaneseFallback()->path);

  std::vector<FontFamily> families = catalog->Families();
  auto family = [&](std::string_view name) {
    auto found = std::ranges::find(families, Utf8ToCp932(name), &FontFamily::name);
    return found == families.end() ? std::nullopt : std::optional(*found);
  };
  EXPECT_EQ(family("IPAGothic"), (FontFamily{"IPAGothic", true}));
  EXPECT_EQ(family("IPAPGothic"), (FontFamily{"IPAPGothic", false}));
  EXPECT_TRUE(family("IPAゴシック"));  // localised names are families too
  if (catalog->FindFamily("DejaVu Sans")) EXPECT_FALSE(family("DejaVu Sans"));  // no Japanese
  // Families come back sorted by name.
  EXPECT_TRUE(std::ranges::is_sorted(families, {}, &FontFamily::name));
}

}  // namespace
}  // namespace nax::platform
