#pragma once
#include <windows.h>

#include "core/ui.h"

namespace zorvane::win {

// The first-use hint: an information message with a "Don't show me again." box, modal.
// Owned by the hidden tray form, so it has no taskbar button of its own.
UnlockHintAnswer RunUnlockHint(const UnlockHintLayout& layout, HWND owner);

}  // namespace zorvane::win
