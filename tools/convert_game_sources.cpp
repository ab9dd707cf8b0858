// nax-convert-game SOURCE DESTINATION: builds a playable game folder from sources kept in
// UTF-8. Text files (.s, .dat, .txt) are converted to CP932 through the engine's own
// text module; every other file is copied. A file is rewritten only when its bytes change,
// so repeated builds leave the game folder untouched. Animation descriptions ("NAME.b.txt")
// become the animation files ("NAME.b") they describe.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "text/encoding.h"
#include "text/sjis.h"
#include "tools/anim/anim_build.h"

namespace fs = std::filesystem;

namespace {

bool IsTextFile(const fs::path& path) {
  std::string extension = nax::text::ToLower(path.extension().string());
  return extension == ".s" || extension == ".dat" || extension == ".txt";
}

bool IsAnimationDescription(const fs::path& path) {
  return nax::text::ToLower(path.filename().string()).ends_with(".b.txt");
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteIfChanged(const fs::path& path, const std::string& bytes) {
  if (fs::exists(path) && ReadWhole(path) == bytes) return true;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: nax-convert-game SOURCE DESTINATION\n";
    return 2;
  }
  const fs::path source = argv[1];
  const fs::path destination = argv[2];
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(source, error); !error && it != fs::end(it);
       it.increment(error)) {
    if (!it->is_regular_file()) continue;
    fs::path target = destination / fs::relative(it->path(), source);
    std::string bytes;
    if (IsAnimationDescription(it->path())) {
      std::string problem;
      auto built = nax::anim::BuildAnimation(it->path(), problem);
      if (!built) {
        std::cerr << "nax-convert-game: " << problem << "\n";
        return 1;
      }
      bytes.assign(built->begin(), built->end());
      target.replace_extension();
    } else {
      bytes = ReadWhole(it->path());
      if (IsTextFile(it->path())) bytes = nax::text::Utf8ToCp932(bytes);
    }
    if (!WriteIfChanged(target, bytes)) {
      std::cerr << "nax-convert-game: cannot write " << target << "\n";
      return 1;
    }
  }
  if (error) {
    std::cerr << "nax-convert-game: " << source << ": " << error.message() << "\n";
    return 1;
  }
  return 0;
}
