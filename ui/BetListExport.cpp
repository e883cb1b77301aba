// Writing the bet list to a file through QSaveFile, so that only a complete list replaces the target.
#include "BetListExport.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace ui {

namespace {

[[noreturn]] void refuse(const QString &path, const QString &reason)
{
    throw ExportError(QStringLiteral("The bet list \"%1\" cannot be written: %2.")
                          .arg(QDir::toNativeSeparators(path), reason)
                          .toStdString());
}

} // namespace

core::ListEnd exportBetList(const QString &path, const core::BetListSystem &system, const core::CancelCheck &cancelled,
                            const core::RowProgress &progress)
{
    if (QFileInfo(path).isDir())
        refuse(path, QStringLiteral("it is a folder"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        refuse(path, file.errorString());
    const core::ListEnd end = core::writeBetListCsv(
        system,
        [&](std::string_view text) {
            if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
                refuse(path, file.errorString()); // the unfinished file is dropped with `file`
        },
        cancelled, progress);
    if (end == core::ListEnd::Cancelled || (cancelled && cancelled())) {
        file.cancelWriting();
        return core::ListEnd::Cancelled;
    }
    if (!file.commit())
        refuse(path, file.errorString());
    return end;
}

} // namespace ui
