#pragma once
#include <stdexcept>
#include <string>

namespace zorvane {

// An error whose text the user sees in the standard error box; the handler that raised
// it is abandoned.
class ShownError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zorvane
