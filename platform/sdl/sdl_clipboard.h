// The desktop clipboard through SDL: text in UTF-8. SDL carries no pictures, so a picture
// stays here; the clipboard's update event drops it once another program has put text.
#pragma once

#include <SDL.h>

#include "platform/clipboard.h"

namespace nax::platform {

class SdlClipboard final : public Clipboard {
 public:
  SdlClipboard();
  ~SdlClipboard() override;
  SdlClipboard(const SdlClipboard&) = delete;
  SdlClipboard& operator=(const SdlClipboard&) = delete;

  void SetText(std::string_view cp932) override;
  std::optional<std::string> Text() const override;
  void SetPicture(ClipboardPicture picture) override;
  bool HasPicture() const override { return picture_.has_value(); }

 private:
  static int WatchUpdates(void* self, SDL_Event* event);

  std::optional<ClipboardPicture> picture_;
};

}  // namespace nax::platform
