// TARGB8888Manager: the image cache. Pictures embedded in animation files are decoded once
// per name (".bmp", ".jpg", ".png", ".argb") and shared by every animation that shows them.
#pragma once

#include <memory>
#include <string_view>

#include "data/resource_cache.h"
#include "graphics/core/argb_image.h"

namespace nax {

class TARGB8888Manager : public TCache<TARGB8888> {
 protected:
  std::unique_ptr<TARGB8888> Load(const MemoryStream& encoded, std::string_view name) override;
  // Four bytes a pixel.
  size_t SizeOf(const TARGB8888& image) const override;
};

}  // namespace nax
