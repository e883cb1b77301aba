// For the tests and the fuzz target of the decimal reading: whole numbers as strings of decimal
// digits, and the exact decimal expansion of a long double as glibc's printf writes it, to make the
// midpoints between two neighbours on the extended grid in decimal.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Decimal digit strings without sign, most significant first, for making exact expansions.
namespace digits {

inline std::string trimmed(std::string number)
{
    const std::size_t first = number.find_first_not_of('0');
    return first == std::string::npos ? "0" : number.substr(first);
}

inline std::string add(const std::string &a, const std::string &b)
{
    std::string sum;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
        const int x = i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        const int digit = x + y + carry;
        sum += static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    std::reverse(sum.begin(), sum.end());
    return trimmed(sum);
}

// a - b for a >= b.
inline std::string subtract(const std::string &a, const std::string &b)
{
    std::string difference = a;
    int borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int y = i < b.size() ? b[b.size() - 1 - i] - '0' : 0;
        int digit = a[a.size() - 1 - i] - '0' - y - borrow;
        borrow = digit < 0 ? 1 : 0;
        digit += 10 * borrow;
        difference[a.size() - 1 - i] = static_cast<char>('0' + digit);
    }
    return trimmed(difference);
}

inline std::string times(const std::string &a, int factor)
{
    std::string product;
    int carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        const int digit = (a[i] - '0') * factor + carry;
        product += static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    for (; carry != 0; carry /= 10)
        product += static_cast<char>('0' + carry % 10);
    std::reverse(product.begin(), product.end());
    return trimmed(product);
}

// |value| · 10^places as a whole number, exact when value has no bit below 10^-places: glibc's
// printf writes a long double's exact decimal expansion.
inline std::string scaled(long double value, int places)
{
    // A finite long double has at most 4,933 digits before the point.
    std::vector<char> buffer(static_cast<std::size_t>(places) + 4940);
    const int size = std::snprintf(buffer.data(), buffer.size(), "%.*Lf", places, std::fabs(value));
    std::string text(buffer.data(), static_cast<std::size_t>(size));
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return trimmed(text);
}

} // namespace digits
