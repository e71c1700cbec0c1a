#pragma once
#include <windows.h>

#include "core/ui.h"

namespace zorvane::win {

// The first-use hint: an information message with a "Don't show me again." box, modal.
UnlockHintAnswer RunUnlockHint(const UnlockHintLayout& layout);

}  // namespace zorvane::win
