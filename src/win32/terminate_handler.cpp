// std::terminate's default handler in a static build names the escaping exception on the
// standard error stream, which a windowed program does not have, before it aborts; its type-name
// demangler alone is about 45 KB of the exe. This one frees the pointer and aborts straight away.
#include <cstdlib>
#include <exception>

#include "crash_guard.h"

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    zorvane::win::ReleasePointerForGood();
    std::abort();
}

}  // namespace __gnu_cxx
