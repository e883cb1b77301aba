// A check that a call fails with the exact text the user reads.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace testing_support {

// Passes when `call` throws `Failure` whose text is `text`; another exception type escapes, and
// so fails the test too.
template <class Failure, class Call>
::testing::AssertionResult failsWith(Call &&call, std::string_view text)
{
    try {
        std::forward<Call>(call)();
    } catch (const Failure &failure) {
        if (failure.what() == text)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "failed with \"" << failure.what() << "\", not \"" << text << '"';
    }
    return ::testing::AssertionFailure() << "no failure, where \"" << text << "\" was expected";
}

} // namespace testing_support
