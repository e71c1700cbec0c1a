#pragma once
#include <exception>
#include <string>
#include <utility>

namespace zorvane {

// The program's own exceptions carry their text in a plain string. The standard library's
// exception classes keep theirs in a second, reference-counted string implementation that
// would add about 45 KB to the static exe.
class Error : public std::exception {
public:
    explicit Error(std::string what) : what_(std::move(what)) {}
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::string what_;
};

// An error whose text the user sees in the standard error box; the handler that raised
// it is abandoned.
class ShownError : public Error {
public:
    using Error::Error;
};

// A call the program should never make (a row outside a table, a window used before it
// exists); the handler that made it is abandoned.
class UsageError : public Error {
public:
    using Error::Error;
};

class Ui;

// Where a handler's failure ends. The views are built without exception support, so nothing may
// leave a handler they call: each such handler is noexcept and ends in `catch (...)` calling this
// (the App's HandlerFailed passes its Ui). A ShownError's text goes to `ui`'s error box when there
// is one; anything else is dropped so the utility keeps running. Always false: "did not finish".
bool HandlerFailed(Ui* ui) noexcept;

}  // namespace zorvane
