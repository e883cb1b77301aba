// A slip: the ticket on screen (n, k, the sizes, the stake and its basis, all 24 events and their
// banker marks, the odds format) kept in a small JSON file.
#pragma once

#include "core/ticket/Ticket.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace slips {

// What a slip holds is a ticket: "Slip" is the name of its file form, and sameSlip of the
// comparison of two, bit for bit.
using Slip = core::Ticket;
inline constexpr auto &sameSlip = core::sameTicket;

// The name and the version every slip file carries; a later version may add to the format.
// Version 1 has no banker marks; version 2 gives every event its "banker" mark; version 3 adds
// "sizes" (the sizes of the bets, ascending) and "stakeMode" ("total" or "perBet"); version 4 adds
// "oddsFormat", each event's "form" with its odds as a fraction [a, b] (1 + a/b exactly) unless
// they are decimal (whole hundredths, or whole ten-thousandths in the form "decimalExact"), and
// the results beyond won, lost and returned. All are read; a slip is written
// in the lowest version that holds it: 2 for one size with a total stake, else 3, and 4 only for
// odds typed as fractions, American prices or exact decimals, a newer result, or an odds format
// other than decimal.
inline constexpr char SlipFormatName[] = "sorvanta-slip";
inline constexpr int SlipFormatVersion = 4;

// The largest file a slip may be; larger files are refused before they are read.
inline constexpr qint64 SlipSizeLimit = 1024 * 1024;

// The odds a slip can hold, in hundredths: the range the event table stores (odds × 10000 in a
// signed 64-bit integer).
inline constexpr std::int64_t SlipOddsLimit = std::numeric_limits<std::int64_t>::max() / 100;

// What is wrong with the contents of a slip, in words for the user (without the file's name).
struct SlipFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A slip file that cannot be read or written: the message names the file and the reason.
struct SlipFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The slip's JSON text.
QByteArray slipJson(const core::Ticket &slip);

// Reads a slip from its JSON text, validated whole; anything else throws SlipFormatError.
core::Ticket parseSlip(const QByteArray &json);

// Reads the slip file at path; throws SlipFileError naming the file and what is wrong.
core::Ticket readSlip(const QString &path);

// Reads a slip from standard input, at most the size limit of it: more than that is refused
// without waiting for the rest. Throws SlipFileError naming standard input and what is wrong.
core::Ticket readSlipFromStandardInput();

// Writes the slip file at path atomically: the old file stays whole until the new one is
// complete. Throws SlipFileError naming the file and the reason.
void writeSlip(const QString &path, const core::Ticket &slip);

} // namespace slips
