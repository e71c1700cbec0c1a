#pragma once
#include <windows.h>

namespace zorvane::win {

// Frees the pointer for the rest of the process's life: our clip goes (another program's, a game's,
// stays), and no later clip of this process takes effect. For a process that is ending badly: the
// system keeps it alive while it reports the fault, and a clip outlives the process that made it.
// Allocates nothing.
void ReleasePointerForGood() noexcept;
// The clip as the system reported it right after we applied it; nothing once we released it.
void RememberOurClip(const RECT* seen) noexcept;
bool PointerReleasedForGood() noexcept;

// Has a fault that nothing handles free the pointer first, then go to the system's report. The
// filter runs on the faulting thread: it is in threads.cpp.
void ReleasePointerOnFault();

}  // namespace zorvane::win
