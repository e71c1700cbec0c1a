// The stack guard's runtime, in place of the compiler's (libssp). Its start-up asks the system's
// crypto provider for the guard's value: that maps the provider's DLLs into every start, found
// through the plain search order since wWinMain has not limited it yet. This one mixes what
// Windows' own compilers take for theirs: the clock, the counters, the ids and where the stack
// lies, none of which loads anything.
#include <windows.h>

#include <cstdint>

#include "crash_guard.h"

namespace {

constexpr uintptr_t kUntilStartUp = static_cast<uintptr_t>(0x2B992DDFA232ull);

[[noreturn]] void EndAtOnce() {
    // Nothing more runs in a process whose memory is spoilt; the pointer is freed first, as in
    // any crash.
    zorvane::win::ReleasePointerForGood();
    for (;;) TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
}

}  // namespace

extern "C" {

uintptr_t __stack_chk_guard = kUntilStartUp;

// A guarded function found its frame overwritten.
[[noreturn]] void __stack_chk_fail() { EndAtOnce(); }
// A checked copy or print would have run past the end of its buffer.
[[noreturn]] void __chk_fail() { EndAtOnce(); }

}  // extern "C"

namespace {

// Before every other constructor, so no guarded frame is live while the value changes; it is
// unguarded itself for the same reason.
__attribute__((constructor(101), no_stack_protector)) void SetUpStackGuard() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    uint64_t mix = (uint64_t{now.dwHighDateTime} << 32 | now.dwLowDateTime) ^ static_cast<uint64_t>(counter.QuadPart) ^
                   (uint64_t{GetCurrentProcessId()} << 32 | GetCurrentThreadId()) ^ GetTickCount64() ^
                   reinterpret_cast<uintptr_t>(&counter);
    auto guard = static_cast<uintptr_t>(mix ^ (mix >> 32));
    __stack_chk_guard = guard ? guard : kUntilStartUp;
}

}  // namespace
