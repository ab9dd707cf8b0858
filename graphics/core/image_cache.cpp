/*
 * Gives TCache its loading and sizing for pictures: Load returns null when TARGB8888 does not load
 * from the stream, and SizeOf counts four bytes per pixel.
 */
#include "graphics/core/image_cache.h"

namespace nax {

std::unique_ptr<TARGB8888> TARGB8888Manager::Load(const MemoryStream& encoded,
                                                  std::string_view name) {
  auto image = std::make_unique<TARGB8888>();
  if (!image->LoadFromStream(encoded, name).Loaded()) return nullptr;
  return image;
}

size_t TARGB8888Manager::SizeOf(const TARGB8888& image) const {
  return size_t(image.Width()) * size_t(image.Height()) * 4;
}

}  // namespace nax
