// TButtonLib: an image that is clicked, checked and locked, with a caption typed at once.
// The script learns of a click by polling the click countdown; the system screens install
// the hooks instead.
#pragma once

#include "graphics/objects/message_lib.h"

namespace nax {

class TButtonLib : public TMessageLib {
 public:
  static constexpr size_t kBlockBytes = 132;
  static constexpr uint8_t kClickFrames = 4;

  TButtonLib(const ImageServices& image, const MessageServices& message,
             const bool* deferred = nullptr);

  void Reset() override;
  void Update(uint32_t mask, int64_t elapsed) override;
  void MouseMove(uint32_t mask, int x, int y) override;
  bool SaveState(MemoryStream& stream) override;
  bool LoadState(MemoryStream& stream) override;

  // True when the click lands (active, mask, unlocked, on a hit area).
  bool ButtonClick(uint32_t mask, int x, int y);
  void SetLocked(bool locked);
  void SetChecked(bool checked);
  bool Checked() const { return checked_; }
  bool Locked() const { return locked_; }
  int ClickCountdown() const { return countdown_; }
  void SetClickCountdown(int frames) { countdown_ = uint8_t(frames); }

  Hook onCheck, offCheck, onClick;

 private:
  void SyncButton(Serializer& s);
  // Switches to `label`, or to "*OffMouse" when the animation lacks it; never restarts.
  void SwitchOff(std::string_view label);

  bool checked_ = false;
  bool locked_ = false;
  uint8_t countdown_ = 0;
};

}  // namespace nax
