// Half-frame drawing. While the compositor has the mode on, the pair operations and the
// surface conversion touch only destination rows whose parity matches; the frame step
// flips the parity once per frame.
#pragma once

namespace nax {

void SetInterlaceMode(bool on);
bool InterlaceMode();
int InterlaceParity();
void ToggleInterlaceParity();

}  // namespace nax
