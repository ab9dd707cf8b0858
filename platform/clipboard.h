// The clipboard scripts copy to and paste from: text, and one picture. Texts are CP932 here
// and UTF-8 on the desktop. The desktop clipboard of a window carries text only, so a
// picture put here stays in the engine: putting one takes the clipboard (its text empties),
// and a text copied by another program drops it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nax::platform {

// 0xAARRGGBB pixels, rows top-down.
struct ClipboardPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Drops the picture.
  virtual void SetText(std::string_view cp932) = 0;
  // Nothing when the clipboard holds no text (an empty text counts as none).
  virtual std::optional<std::string> Text() const = 0;
  virtual void SetPicture(ClipboardPicture picture) = 0;
  virtual bool HasPicture() const = 0;
};

// The clipboard of a run without a desktop: the same rules in memory, empty at start.
class MemoryClipboard final : public Clipboard {
 public:
  void SetText(std::string_view cp932) override {
    text_ = cp932;
    picture_.reset();
  }
  std::optional<std::string> Text() const override {
    return text_.empty() ? std::nullopt : std::optional<std::string>(text_);
  }
  void SetPicture(ClipboardPicture picture) override {
    text_.clear();
    picture_ = std::move(picture);
  }
  bool HasPicture() const override { return picture_.has_value(); }

 private:
  std::string text_;
  std::optional<ClipboardPicture> picture_;
};

}  // namespace nax::platform
