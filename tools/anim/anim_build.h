// A description file built into the bytes of an "abmp11" file, its embedded files read
// from beside it. Used by nax-anim and by the game folder conversion.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nax::anim {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path);

// The file's bytes, or nothing with `error` saying why (the description's line included).
std::optional<std::vector<uint8_t>> BuildAnimation(const std::filesystem::path& description,
                                                   std::string& error);

}  // namespace nax::anim
