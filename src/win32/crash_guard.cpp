#include "crash_guard.h"

#include <windows.h>

#include <atomic>

namespace zorvane::win {
namespace {

std::atomic<bool> released{false};
// Our last clip, read by a faulting thread: each side is its own atomic, and a torn read only
// errs towards leaving a clip that is not ours.
std::atomic<bool> haveOurClip{false};
std::atomic<LONG> ourClip[4];

bool OnlyOursOrNone(const RECT& now) {
    RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
    screen.right = screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    screen.bottom = screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (EqualRect(&now, &screen)) return true;
    RECT ours{ourClip[0].load(), ourClip[1].load(), ourClip[2].load(), ourClip[3].load()};
    return haveOurClip.load() && EqualRect(&now, &ours);
}
}  // namespace

void ReleasePointerForGood() noexcept {
    // The flag first: the other threads go on running while the system holds the process, and
    // the lock's tick would clip again.
    released.store(true);
    RECT now;
    if (!GetClipCursor(&now) || OnlyOursOrNone(now)) ClipCursor(nullptr);
}

void RememberOurClip(const RECT* seen) noexcept {
    haveOurClip.store(false);
    if (!seen) return;
    ourClip[0].store(seen->left);
    ourClip[1].store(seen->top);
    ourClip[2].store(seen->right);
    ourClip[3].store(seen->bottom);
    haveOurClip.store(true);
}

bool PointerReleasedForGood() noexcept { return released.load(); }

}  // namespace zorvane::win
