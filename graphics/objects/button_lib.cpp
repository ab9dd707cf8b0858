/*
 * Adds clicked, checked and locked states to a TMessageLib image by switching between labelled
 * motions. The motions are "*OnClick", "*OnCheck" and "*OnLock" and their "*Off" forms, falling
 * back to "*OffMouse". Lock takes priority over check, and check over click, both in MouseMove and
 * in the setters. A click sets a countdown of kClickFrames that Update lowers once per call.
 * Button state is saved as a fixed block after the base class's state.
 */
#include "graphics/objects/button_lib.h"

#include "data/serializer.h"
#include "text/sjis.h"

namespace nax {
namespace {

// Three state bytes are followed by zeros up to the 132-byte block: 129 bytes.
constexpr size_t kButtonTail = TButtonLib::kBlockBytes - 3;

void Call(const TImageLib::Hook& hook) {
  if (hook) hook();
}

}  // namespace

TButtonLib::TButtonLib(const ImageServices& image, const MessageServices& message,
                       const bool* deferred)
    : TMessageLib(image, message, deferred) {
  SetTypingDefaults(-1, false, true);
}

void TButtonLib::Reset() {
  TMessageLib::Reset();
  SetTypingDefaults(-1, false, true);
  checked_ = locked_ = false;
  countdown_ = 0;
}

void TButtonLib::Update(uint32_t mask, int64_t elapsed) {
  TMessageLib::Update(mask, elapsed);
  if (countdown_ > 0) --countdown_;
}

void TButtonLib::SwitchOff(std::string_view label) {
  if (!SwitchTo(label, false)) SwitchTo("*OffMouse", false);
}

void TButtonLib::MouseMove(uint32_t mask, int x, int y) {
  RememberMouse(x, y);
  if (!Accepts(mask)) return;
  if (locked_) {
    SwitchTo("*OnLock", false);
    return;
  }
  if (checked_) {
    SwitchTo("*OnCheck", false);
    return;
  }
  struct Release {
    std::string_view on, off;
  };
  // With neither flag set, a leftover "*On" motion for lock, check or click switches to its "*Off"
  // form. Only the first match is handled.
  for (Release release : {Release{"*OnLock", "*OffLock"}, Release{"*OnCheck", "*OffCheck"},
                          Release{"*OnClick", "*OffClick"}}) {
    if (CurrentLabelIs(release.on)) {
      SwitchOff(release.off);
      break;
    }
  }
  HoverMouse(mask, x, y);
}

bool TButtonLib::ButtonClick(uint32_t mask, int x, int y) {
  if (!Accepts(mask) || locked_ || !HitTest(x, y)) return false;
  // A checked button keeps its check motion but still counts as clicked.
  if (!checked_) SwitchTo("*OnClick", true);
  countdown_ = kClickFrames;
  Call(onClick);
  return true;
}

void TButtonLib::SetLocked(bool locked) {
  if (locked == locked_) return;
  locked_ = locked;
  if (locked) {
    SwitchTo("*OnLock", false);
  } else if (checked_) {
    SwitchTo("*OnCheck", false);
  } else {
    SwitchOff("*OffLock");
  }
}

void TButtonLib::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (locked_) return;
  if (checked) {
    SwitchTo("*OnCheck", false);
    Call(onCheck);
  } else {
    SwitchOff("*OffCheck");
    Call(offCheck);
  }
}

void TButtonLib::SyncButton(Serializer& s) {
  s.Bool(checked_);
  s.Bool(locked_);
  s.U8(countdown_);
  s.Zeros(kButtonTail);
}

bool TButtonLib::SaveState(MemoryStream& stream) {
  if (!TMessageLib::SaveState(stream)) return false;
  Serializer writer = Serializer::Writing(stream);
  SyncButton(writer);
  return writer.Ok();
}

bool TButtonLib::LoadState(MemoryStream& stream) {
  if (!TMessageLib::LoadState(stream)) return false;
  Serializer reader = Serializer::Reading(stream);
  SyncButton(reader);
  if (reader.Ok()) return true;
  // A bad button block resets the whole object, base state included, and the load reports failure.
  Reset();
  return false;
}

}  // namespace nax
