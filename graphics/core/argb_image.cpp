// Life cycle of TARGB8888: the owned and external stores, the has-transparency flag,
// the hooks, the change serial and the registry of live images.
#include "graphics/core/argb_image.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace nax {

// Every live image, linked through the images themselves so that creating and
// destroying one never allocates.
class ImageRegistry {
 public:
  // The registry is created on first use, and every image registers itself from its constructor.
  static ImageRegistry& Instance() {
    static ImageRegistry registry;
    return registry;
  }

  void Add(TARGB8888* image) {
    std::lock_guard lock(mutex_);
    // The new image goes in at the head. Add and Remove change links and TotalBytes walks them
    // only while holding mutex_.
    image->next_ = head_;
    if (head_ != nullptr) head_->previous_ = image;
    head_ = image;
  }

  void Remove(TARGB8888* image) {
    std::lock_guard lock(mutex_);
    // The head has no previous link, so removing it moves head_ to the next image.
    if (image->previous_ != nullptr)
      image->previous_->next_ = image->next_;
    else
      head_ = image->next_;
    if (image->next_ != nullptr) image->next_->previous_ = image->previous_;
  }

  int64_t TotalBytes() {
    std::lock_guard lock(mutex_);
    int64_t total = 0;
    for (TARGB8888* image = head_; image != nullptr; image = image->next_) {
      // The 64-bit product avoids int overflow, since 32767 × 32767 × 4 exceeds INT_MAX. Width and
      // Height are of the active store, so external targets are counted too.
      total += int64_t(image->Width()) * image->Height() * 4;
    }
    return total;
  }

 private:
  std::mutex mutex_;
  TARGB8888* head_ = nullptr;
};

int64_t TotalImageBytes() { return ImageRegistry::Instance().TotalBytes(); }

uint32_t NextImageSerial() {
  static std::atomic<uint32_t> counter{0};
  // The mask keeps 24 bits. Because 2^32 is a multiple of 2^24, the 24-bit sequence carries on
  // unbroken when the atomic wraps. Relaxed order is enough, since only the increment itself must
  // be atomic.
  return counter.fetch_add(1, std::memory_order_relaxed) & 0xFFFFFF;
}

TARGB8888::TARGB8888() : serial_(NextImageSerial()) { ImageRegistry::Instance().Add(this); }

TARGB8888::~TARGB8888() { ImageRegistry::Instance().Remove(this); }

void TARGB8888::SelectActiveStore() {
  // An external target, when set, wins over the owned store; with neither, the image is empty.
  if (target_.pixels != nullptr) {
    active_ = target_;
  } else if (!owned_.empty()) {
    active_ = {owned_.data(), ownedWidth_, ownedHeight_};
  } else {
    active_ = {};
  }
}

void TARGB8888::UpdateTransparency() {
  // Only the owned store is scanned, so an empty owned store gives false even while a target is
  // active.
  hasTransparency_ = std::any_of(owned_.begin(), owned_.end(),
                                 [](uint32_t pixel) { return AlphaOf(pixel) != 255; });
}

void TARGB8888::AdoptPixels(std::vector<uint32_t> pixels, int width, int height) {
  owned_ = std::move(pixels);
  // An empty vector forces the owned size to 0 × 0, whatever sizes were asked for.
  ownedWidth_ = owned_.empty() ? 0 : width;
  ownedHeight_ = owned_.empty() ? 0 : height;
  SelectActiveStore();
  UpdateTransparency();
}

bool TARGB8888::SetSize(int width, int height) {
  // 8192 × 8192 = 2^26 pixels fits, but 32767 × 32767 exceeds kMaxImagePixels and is refused.
  const bool fits = width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
                    int64_t(width) * height <= kMaxImagePixels;
  std::vector<uint32_t> pixels;
  // A refused size still drops the old owned store, since an empty vector is adopted. New pixels
  // are 0, transparent black, so the transparency flag becomes true.
  if (fits) pixels.assign(size_t(width) * size_t(height), 0);
  AdoptPixels(std::move(pixels), width, height);
  return fits;
}

void TARGB8888::Clear() {
  // Clear also drops the target and both hooks, and takes a new serial.
  owned_ = {};
  ownedWidth_ = ownedHeight_ = 0;
  target_ = {};
  frameRefresh_ = nullptr;
  transparency_ = nullptr;
  SelectActiveStore();
  TakeSerial();
  UpdateTransparency();
}

void TARGB8888::Assign(const TARGB8888* other) {
  if (other == nullptr || other == this) return;
  const uint32_t* pixels = other->Pixels();
  const size_t count = size_t(other->Width()) * size_t(other->Height());
  AdoptPixels(std::vector<uint32_t>(pixels, pixels + count), other->Width(), other->Height());
  // This replaces the flag computed from the copied pixels with other's answer, which may come
  // from its hook.
  hasTransparency_ = other->HasTransparency();
}

void TARGB8888::AssignBitmap(const BitmapView& bitmap) {
  const int bytesPerPixel = bitmap.bitsPerPixel / 8;
  // Failing pointer, depth or pitch checks return with the image unchanged. A failing SetSize has
  // already emptied the owned store.
  if (bitmap.pixels == nullptr || (bytesPerPixel != 3 && bytesPerPixel != 4) ||
      bitmap.pitch < bitmap.width * bytesPerPixel || !SetSize(bitmap.width, bitmap.height)) {
    return;
  }
  for (int y = 0; y < bitmap.height; ++y) {
    const uint8_t* in = bitmap.pixels + size_t(y) * size_t(bitmap.pitch);
    uint32_t* out = owned_.data() + size_t(y) * size_t(bitmap.width);
    for (int x = 0; x < bitmap.width; ++x, in += bytesPerPixel) {
      uint32_t alpha = bytesPerPixel == 4 ? in[3] : 255;
      // Bytes come in B, G, R, A order, so in[2] is red and in[0] is blue.
      out[x] = MakeARGB(alpha, in[2], in[1], in[0]);
    }
  }
  UpdateTransparency();
}

void TARGB8888::SetTarget(const PixelStore* target) {
  // An invalid target is replaced by an empty store, which returns drawing to the owned store.
  target_ =
      target != nullptr && target->pixels != nullptr && target->width > 0 && target->height > 0
          ? *target
          : PixelStore{};
  SelectActiveStore();
}

bool TARGB8888::HasTransparency() const {
  return transparency_ ? transparency_() : hasTransparency_;
}

void TARGB8888::TakeSerial() { serial_ = NextImageSerial(); }

// A new serial lets anything comparing Serial() see a change, unless 2^24 serials have passed
// since.
void TARGB8888::MarkChanged() { TakeSerial(); }

void TARGB8888::RefreshFrame(int frame) {
  if (frameRefresh_) frameRefresh_(frame);
}

}  // namespace nax
