// Finding a named cover by what is typed.
#include "Covers.h"

#include <algorithm>

namespace core {

namespace {

bool sameIgnoringCase(std::string_view typed, std::string_view name)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(typed.begin(), typed.end(), name.begin(), name.end(),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

} // namespace

// Decision: a name is found in any case, as command-line words usually are.
const NamedCover *findCover(std::string_view name)
{
    for (const NamedCover &cover : NamedCovers)
        if (sameIgnoringCase(name, cover.commandName) || (!cover.alias.empty() && sameIgnoringCase(name, cover.alias)))
            return &cover;
    return nullptr;
}

} // namespace core
