// What both backends are built from: the parts that do not depend on the backend.
#pragma once

#include <memory>
#include <vector>

#include "platform/files.h"
#include "platform/font_catalog.h"
#include "platform/glyph_rasterizer.h"
#include "platform/input_file.h"

namespace nax::platform {

struct PlatformParts {
  std::unique_ptr<FileSystem> files;
  std::unique_ptr<FontCatalog> fonts;
  std::unique_ptr<GlyphRasterizer> glyphs;
  std::vector<InputEntry> script;
};

}  // namespace nax::platform
