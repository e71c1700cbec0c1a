#pragma once

namespace zorvane::win {

// Frees the pointer for the rest of the process's life: the clip goes, and no later clip of this
// process takes effect. For a process that is ending badly: the system keeps it alive while it
// reports the fault, and a clip outlives the process that made it. Allocates nothing.
void ReleasePointerForGood() noexcept;
bool PointerReleasedForGood() noexcept;

// Has a fault that nothing handles free the pointer first, then go to the system's report.
void ReleasePointerOnFault();

}  // namespace zorvane::win
