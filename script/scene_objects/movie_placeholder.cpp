/*
 * The setters write straight into the saved MovieRecord, so whatever a script sets is what a save
 * stores.
 */
#include "script/scene_objects/movie_placeholder.h"

#include <algorithm>
#include <string>

#include "platform/diagnostics.h"

namespace nax {

void MoviePlaceholder::Load(std::string_view name) {
  // The reset comes before the report, so a load leaves the default record in place.
  Reset();
  platform::ReportToDeveloper("movie " + std::string(name) +
                              " not played: movies are not available yet; the game goes on");
}

void MoviePlaceholder::SetPosition(int32_t x, int32_t y) {
  state_.x = x;
  state_.y = y;
}

void MoviePlaceholder::SetSize(int32_t width, int32_t height) {
  state_.width = width;
  state_.height = height;
}

// For example, 300 is stored as 255 and -5 as 0.
void MoviePlaceholder::SetVolume(int32_t volume) { state_.volume = std::clamp(volume, 0, 255); }

}  // namespace nax
