#pragma once
#include <string>

namespace zorvane::win {

// The core speaks UTF-8; the system's W functions speak UTF-16.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

}  // namespace zorvane::win
