// Finding a named cover by what is typed.
#include "core/walk/Covers.h"

#include "core/numbers/TextMatch.h"

namespace core {

// Decision: a name is found in any case, as command-line words usually are.
const NamedCover *findCover(std::string_view name)
{
    for (const NamedCover &cover : NamedCovers)
        if (equalIgnoringCase(name, cover.commandName)
            || (!cover.alias.empty() && equalIgnoringCase(name, cover.alias)))
            return &cover;
    return nullptr;
}

} // namespace core
