// The bet list written out as CSV: one row per bet, streamed, never built whole in memory.
#pragma once

#include "core/numbers/EditValue.h"
#include "core/events/EventTable.h"
#include "core/returns/Stake.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace core {

// A system as the bet list is made from it, copied whole so the list can be written while the
// window goes on changing. k or n of 0 gives no bets.
struct BetListSystem {
    EventTable events{};
    int n = 0;         // events in the system, 0 to 24
    int k = 0;         // events per bet, 0 to 24
    EditValue stake;   // no value: no bet has a return
    Bankers bankers{}; // the bets hold every banker among events 1 to n; none when they are more than k
    // The sizes of the bets, bit k - 1 for k events per bet; none: the one size k.
    std::uint32_t sizes = 0;
    // What the stake is typed as: the total of every bet (as ever), or each bet's own.
    StakeBasis stakeBasis = StakeBasis::Total;
};

// Receives the text in blocks, in order.
using TextSink = std::function<void(std::string_view text)>;

// Asked between blocks of rows: true stops the list where it is.
using CancelCheck = std::function<bool()>;

// Told between blocks of rows how many of the rows are written.
using RowProgress = std::function<void(std::int64_t rowsWritten, std::int64_t rows)>;

enum class ListEnd { Complete, Cancelled };

// The name of column `column` (from 0) of a list of bets of up to k events: Bet, Event 1 to Event k,
// Product, Return.
std::string betListColumnName(int column, int k);

// The header row: Bet, Event 1 to Event k, Product, Return, ended by CR LF.
std::string betListHeader(int k);

// A figure as the list writes it: rounded to 17 significant digits, which read back as the same
// double, with "." as the decimal point and trailing zeros dropped, as printf's %.17g writes it
// ("1.953125", "0.10000000000000001", "1e+48"). A value that is not finite gives the empty text.
std::string listFigure(double value);

// Writes the header and then every bet of the system in row order (the order the combinations
// grid lists them, only those that hold every banker; with several sizes, size after size,
// smallest first): the bet number, its events, its product and its return at the stake per bet of
// the stake's basis. The columns are those of the largest size; a smaller bet's missing events are
// empty fields. A return that cannot be computed (no stake, a result beyond the double range) is
// an empty field, as is a product beyond the double range. Rows end with CR LF. Exceptions from
// the sink pass through.
ListEnd writeBetListCsv(const BetListSystem &system, const TextSink &sink, const CancelCheck &cancelled = {},
                        const RowProgress &progress = {});

// The same list written to a stream; the stream's failure state is left for the caller to read.
ListEnd writeBetListCsv(const BetListSystem &system, std::ostream &out, const CancelCheck &cancelled = {},
                        const RowProgress &progress = {});

} // namespace core
