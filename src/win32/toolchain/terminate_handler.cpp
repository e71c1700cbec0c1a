// std::terminate's default handler in a static build names the escaping exception on the
// standard error stream, which a windowed program does not have, before it aborts; its type-name
// demangler alone is about 45 KB of the exe. abort() is no better: in a windowed program the
// runtime's "abnormal program termination" box comes up first, and while it waits for a click
// Zorvane's windows, its tick and its hotkeys go on running in a process that has already
// failed. This one frees the pointer and ends the process on the spot, with abort()'s exit code.
#include <windows.h>

#include <exception>

#include "crash_guard.h"

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    zorvane::win::ReleasePointerForGood();
    for (;;) TerminateProcess(GetCurrentProcess(), 3);
}

}  // namespace __gnu_cxx
