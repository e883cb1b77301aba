// The bet list written to a CSV file: whole or not at all.
#pragma once

#include "core/output/BetListCsv.h"

#include <QString>

#include <stdexcept>

namespace slips {

// A bet list that could not be written: the message names the file and the reason.
struct ExportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes the bet list of the system as CSV to path. The list goes to a temporary file beside the
// target, which is replaced only when every row is written: a cancelled or failed export leaves
// the target as it was (or absent). Throws ExportError naming the file on failure. Runs on any
// thread; it touches nothing but its arguments and the file.
core::ListEnd exportBetList(const QString &path, const core::Ticket &system, const core::CancelCheck &cancelled = {},
                            const core::RowProgress &progress = {});

} // namespace slips
