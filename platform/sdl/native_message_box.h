// The box shown before the game window exists (start-up failures): the system's own
// message box through SDL, and the text on standard error in case no one sees it.
#pragma once

#include "platform/dialogs.h"

namespace nax::platform {

int ShowNativeMessageBox(const MessageBoxRequest& request);

}  // namespace nax::platform
