#include "platform/sdl/sdl_clipboard.h"

#include "text/encoding.h"

namespace nax::platform {
namespace {

// SDL's copy of the clipboard text, freed with SDL_free.
std::string TakeSdlText(char* text) {
  std::string utf8 = text ? text : "";
  SDL_free(text);
  return utf8;
}

}  // namespace

SdlClipboard::SdlClipboard() { SDL_AddEventWatch(&SdlClipboard::WatchUpdates, this); }

SdlClipboard::~SdlClipboard() { SDL_DelEventWatch(&SdlClipboard::WatchUpdates, this); }

void SdlClipboard::SetText(std::string_view cp932) {
  picture_.reset();
  SDL_SetClipboardText(text::Cp932ToUtf8(cp932).c_str());
}

std::optional<std::string> SdlClipboard::Text() const {
  if (!SDL_HasClipboardText()) return std::nullopt;
  std::string utf8 = TakeSdlText(SDL_GetClipboardText());
  if (utf8.empty()) return std::nullopt;
  return text::Utf8ToCp932(utf8);
}

void SdlClipboard::SetPicture(ClipboardPicture picture) {
  SDL_SetClipboardText("");
  picture_ = std::move(picture);
}

// Our own empty text raises the event too, so only a text put by someone else drops the
// picture.
int SdlClipboard::WatchUpdates(void* self, SDL_Event* event) {
  auto& clipboard = *static_cast<SdlClipboard*>(self);
  if (event->type == SDL_CLIPBOARDUPDATE && clipboard.picture_ && SDL_HasClipboardText()) {
    clipboard.picture_.reset();
  }
  return 1;
}

}  // namespace nax::platform
