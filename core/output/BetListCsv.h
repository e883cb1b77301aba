// The bet list written out as CSV: one row per bet, streamed, never built whole in memory.
#pragma once

#include "core/ticket/Ticket.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace core {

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

// Writes the header and then every bet of the ticket in row order (an n or k of 0 gives none) (the order the combinations
// grid lists them, only those that hold every banker; with several sizes, size after size,
// smallest first): the bet number, its events, its product and its return at the stake per bet of
// the stake's basis. The columns are those of the largest size; a smaller bet's missing events are
// empty fields. A return that cannot be computed (no stake, a result beyond the double range) is
// an empty field, as is a product beyond the double range. Rows end with CR LF. Exceptions from
// the sink pass through.
ListEnd writeBetListCsv(const Ticket &system, const TextSink &sink, const CancelCheck &cancelled = {},
                        const RowProgress &progress = {});

// The same list written to a stream; the stream's failure state is left for the caller to read.
ListEnd writeBetListCsv(const Ticket &system, std::ostream &out, const CancelCheck &cancelled = {},
                        const RowProgress &progress = {});

} // namespace core
