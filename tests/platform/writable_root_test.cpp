/*
 * Checks ChooseWritableRoot's order of preference. An explicit root comes first, then the game
 * folder if writable, then a per-game folder under XDG_DATA_HOME or HOME/.local/share; with none
 * of these there is no root. The per-game folder is named "game-" plus the game path's 32-bit
 * FNV-1a hash in eight hex digits. Also checks CanCreateFilesIn, which tests a folder by creating
 * a file in it.
 */
#include "platform/writable_root.h"

#include <gtest/gtest.h>

#include "tests/platform/temp_folder.h"

namespace nax::platform {
namespace {

namespace fs = std::filesystem;

TEST(WritableRootTest, Choice) {
  struct Case {
    const char* what;
    std::optional<fs::path> explicitRoot;
    bool gameWritable;
    std::optional<fs::path> xdg;
    std::optional<fs::path> home;
    std::optional<fs::path> expected;
  };
  std::string hashed = "game-" + [] {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", Fnv1a32("/games/game"));
    return std::string(hex);
  }();
  const Case cases[] = {
      {"explicit wins", "/w", true, "/xdg", "/home/u", "/w"},
      {"writable game folder", {}, true, "/xdg", "/home/u", "/games/game"},
      {"read-only: XDG_DATA_HOME", {}, false, "/xdg", "/home/u", "/xdg/nax/" + hashed},
      {"read-only: HOME", {}, false, {}, "/home/u", "/home/u/.local/share/nax/" + hashed},
      {"nowhere", {}, false, {}, {}, {}},
  };
  for (const Case& c : cases) {
    // The writability check is passed in, so each case decides which folder counts as writable
    // without touching the disk.
    WritableRootInputs inputs{"/games/game", c.explicitRoot, c.xdg, c.home, [&](const fs::path& p) {
                                return c.gameWritable && p == "/games/game";
                              }};
    EXPECT_EQ(ChooseWritableRoot(inputs), c.expected) << c.what;
  }
}

TEST(WritableRootTest, Fnv1aVectors) {
  EXPECT_EQ(Fnv1a32(""), 0x811C9DC5u);
  EXPECT_EQ(Fnv1a32("a"), 0xE40C292Cu);
  EXPECT_EQ(Fnv1a32("foobar"), 0xBF9CF968u);
}

// The probe file must be removed afterwards, leaving the folder empty, and a missing folder counts
// as not writable.
TEST(WritableRootTest, WritabilityIsTestedByCreatingAFile) {
  testing::TempFolder temp;
  EXPECT_TRUE(CanCreateFilesIn(temp.path()));
  EXPECT_TRUE(fs::is_empty(temp.path()));
  EXPECT_FALSE(CanCreateFilesIn("/proc"));  // not writable even by root
  EXPECT_FALSE(CanCreateFilesIn(temp.path() / "missing"));
}

}  // namespace
}  // namespace nax::platform
