// Helpers of the image tests: images filled pixel by pixel (not through the operations
// under test), pixel dumps for readable failures, and the fixture files.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "graphics/core/argb_image.h"

namespace nax::testing {

inline std::unique_ptr<TARGB8888> MakeImage(int width, int height, uint32_t fill) {
  auto image = std::make_unique<TARGB8888>();
  image->SetSize(width, height);
  std::fill_n(image->Pixels(), size_t(width) * size_t(height), fill);
  image->UpdateTransparency();
  return image;
}

inline std::vector<uint32_t> Pixels(const TARGB8888& image) {
  return {image.Pixels(), image.Pixels() + size_t(image.Width()) * size_t(image.Height())};
}

inline std::vector<uint32_t> RowOf(const TARGB8888& image, int y) {
  return {image.Row(y), image.Row(y) + image.Width()};
}

// A file of the source tree, by its path from the tree's top.
inline std::vector<uint8_t> ReadSourceFile(const std::string& path) {
  const char* source = std::getenv("NAX_SOURCE_DIR");
  std::ifstream file(std::string(source ? source : ".") + "/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> ReadFixture(const std::string& name) {
  return ReadSourceFile("tests/graphics/core/fixtures/" + name);
}

}  // namespace nax::testing
