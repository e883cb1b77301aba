// Writing the bet list to a file atomically, so that only a complete list replaces the target.
#include "slips/BetListExport.h"

#include "slips/AtomicFile.h"

namespace slips {

core::ListEnd exportBetList(const QString &path, const core::Ticket &system, const core::CancelCheck &cancelled,
                            const core::RowProgress &progress)
{
    try {
        AtomicFile file(path);
        const core::ListEnd end = core::writeBetListCsv(
            system, [&](std::string_view text) { file.write(text); }, cancelled, progress);
        // A cancel that comes after the last block still stops the list: the file is dropped with `file`.
        if (end == core::ListEnd::Cancelled || (cancelled && cancelled()))
            return core::ListEnd::Cancelled;
        file.commit();
        return end;
    } catch (const FileProblem &problem) {
        throw ExportError(
            fileMessage(QStringLiteral("bet list"), path, QStringLiteral("written"), QString::fromUtf8(problem.what()))
                .toStdString());
    }
}

} // namespace slips
