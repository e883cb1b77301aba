// Matching typed words whatever their case.
#pragma once

#include <algorithm>
#include <string_view>

namespace core {

// Whether two texts are the same when ASCII letters are compared without their case.
inline bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace core
