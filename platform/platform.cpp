/*
 * Builds the parts that do not depend on the backend first: the file system, the parsed input
 * script, and the font catalog with the rasterizer that reads it. It then hands them to the
 * headless or the SDL backend.
 */
#include "platform/platform.h"

#include "platform/headless/platform.h"
#include "platform/platform_parts.h"
#include "platform/sdl/sdl_platform.h"

namespace nax::platform {

Platform::~Platform() = default;

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& options, std::string* error) {
  PlatformParts parts;
  parts.files = FileSystem::Open(options.gameFolder, options.writeRoot, error);
  if (!parts.files) return nullptr;
  if (options.inputFile) {
    std::optional<std::vector<InputEntry>> script = LoadInputFile(*options.inputFile, error);
    // A script that cannot be loaded stops creation, with LoadInputFile's reason left in error.
    if (!script) return nullptr;
    parts.script = std::move(*script);
  }
  parts.fonts = FontCatalog::Create();
  parts.glyphs = GlyphRasterizer::Create(*parts.fonts);
  if (options.headless) return CreateHeadlessPlatform(options, std::move(parts), error);
  return CreateSdlPlatform(options, std::move(parts), error);
}

}  // namespace nax::platform
