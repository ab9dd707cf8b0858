/*
 * Builds Ogg Vorbis test files on demand with sox, oggenc and vorbiscomment, and caches the bytes
 * per recipe for the whole run. MakeOgg turns the recipe into a text key. On a miss, Encode runs
 * the tools in order inside one temporary folder, naming the files after the cache size so each
 * recipe gets its own base name. The folder and the cache are statics, and the folder is removed
 * at exit.
 */
#include "tests/sound/ogg_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace nax::test {
namespace {

class FixtureFolder {
 public:
  FixtureFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nax-sound-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~FixtureFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Two recipes share a cache entry only if effects, rate, channels and each comment in order all
// match; {"synth 1 sine 440", 44100, 2, {}} keys as "synth 1 sine 440|44100|2".
std::string Key(const OggRecipe& recipe) {
  std::string key =
      recipe.effects + "|" + std::to_string(recipe.rate) + "|" + std::to_string(recipe.channels);
  for (const std::string& comment : recipe.comments) key += "|" + comment;
  return key;
}

void Run(const std::string& command) {
  ASSERT_EQ(std::system((command + " 2>&1").c_str()), 0) << command;
}

std::vector<uint8_t> Encode(const OggRecipe& recipe, const std::filesystem::path& base) {
  const std::string wav = base.string() + ".wav";
  const std::string ogg = base.string() + ".ogg";
  Run("sox -D -V1 -n -r " + std::to_string(recipe.rate) + " -c " + std::to_string(recipe.channels) +
      " -b 16 '" + wav + "' " + recipe.effects);
  Run("oggenc -Q -q 4 '" + wav + "' -o '" + ogg + "'");
  if (!recipe.comments.empty()) {
    std::string command = "vorbiscomment -w -e";
    for (const std::string& comment : recipe.comments) command += " -t '" + comment + "'";
    Run(command + " '" + ogg + "'");
  }
  std::ifstream in(ogg, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

const std::vector<uint8_t>& MakeOgg(const OggRecipe& recipe) {
  static FixtureFolder folder;
  static std::map<std::string, std::vector<uint8_t>> made;
  const std::string key = Key(recipe);
  auto found = made.find(key);
  if (found == made.end()) {
    // The cache grows by one on each miss, so the first recipe becomes sound0.wav and sound0.ogg,
    // the second sound1, and so on.
    const auto base = folder.Path() / ("sound" + std::to_string(made.size()));
    found = made.emplace(key, Encode(recipe, base)).first;
  }
  return found->second;
}

std::unique_ptr<MemoryStream> OggStream(const OggRecipe& recipe) {
  return std::make_unique<MemoryStream>(MakeOgg(recipe));
}

}  // namespace nax::test
