// Slips and bet lists on disk: a write that fails at any step keeps the old file byte for byte and
// names the real cause, what is not a regular file is never replaced nor read, and names that are
// not UTF-8 reach the file system byte for byte.
#include "tests/support/FileSizeLimit.h"

#include "slips/AtomicFile.h"
#include "slips/BetListExport.h"
#include "slips/NativePath.h"
#include "slips/Slip.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// An empty array stands for a file that cannot be opened, so a comparison with the old contents
// also fails when the file has gone.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Failing to open the file or to write every byte ends the whole run through qFatal, so no test
// goes on with a file it did not set up.
void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("Cannot write %s", qPrintable(path));
}

// The two writers of the program, each throwing its own error with the message the user sees.
using Writer = std::function<void(const QString &path)>;

// Runs the writer and gives back what() of the std::runtime_error it throws, or an empty string
// when the write succeeds, so a comparison with an expected message also fails when nothing was
// refused; any other exception is not caught here.
QString messageOf(const Writer &write, const QString &path)
{
    try {
        write(path);
    } catch (const std::runtime_error &error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

Writer slipWriter()
{
    // Writes a default Slip, so only the path decides whether the save fails.
    return [](const QString &path) { slips::writeSlip(path, slips::Slip{}); };
}

// The window's start system: 20 bets, a list shorter than one block.
Writer listWriter()
{
    // The table is value-initialized and then given its defaults before the ticket takes it.
    return [](const QString &path) {
        core::EventTable events{};
        core::setDefaults(events);
        slips::exportBetList(path, core::Ticket{6, 3, 20.0, events, {}});
    };
}

// Each kind is also the word the expected messages use: "The slip ..." or "The bet list ...".
QStringList bothWriters() { return {QStringLiteral("slip"), QStringLiteral("bet list")}; }

// Any kind other than "slip" gives the list writer.
Writer writerNamed(const QString &kind) { return kind == u"slip" ? slipWriter() : listWriter(); }

// The verb each writer's message uses for the failed step, so the expected text can be built for
// either kind.
QString doing(const QString &kind) { return kind == u"slip" ? QStringLiteral("saved") : QStringLiteral("written"); }

// Hidden and system entries are listed too, so a leftover temporary file with a leading dot, or a
// pipe, still shows; only "." and ".." are left out.
QStringList filesIn(const QTemporaryDir &folder)
{
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class tst_FileWriting : public QObject {
    Q_OBJECT
private slots:
    void aFailedWriteKeepsTheOldFile_data();
    void aFailedWriteKeepsTheOldFile();
    void whatIsNoRegularFileIsNeverReplaced_data();
    void whatIsNoRegularFileIsNeverReplaced();
    void aLinkKeepsPointingAtTheWrittenFile();
    void aPipeIsNotReadAsASlip();
    void namesThatAreNotUtf8RoundTrip_data();
    void namesThatAreNotUtf8RoundTrip();
    void filesWithNamesThatAreNotUtf8AreWrittenAndRead();
    void aNameFromTheDialogFindsItsFile();
};

void tst_FileWriting::aFailedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qlonglong>("limit");
    // The slip is about 3 KB and the list about 700 bytes: each fails part way, in a single write.
    for (const QString &kind : bothWriters()) {
        // A limit of 0 refuses the first byte, while 100 lets part of the new file through before
        // the write fails.
        QTest::addRow("%s, at the start", qPrintable(kind)) << kind << 0LL;
        QTest::addRow("%s, part way", qPrintable(kind)) << kind << 100LL;
    }
}

void tst_FileWriting::aFailedWriteKeepsTheOldFile()
{
    QFETCH(QString, kind);
    QFETCH(qlonglong, limit);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("old file"));
    const QByteArray old(4096, 'x'); // larger than the limit: only new bytes are refused
    writeFile(path, old);
    QString message;
    {
        // The guard lives only in this block, so the reads and the listing below run after it is
        // gone.
        const test::FileSizeLimit full(static_cast<rlim_t>(limit));
        message = messageOf(writerNamed(kind), path);
    }
    // The message ends with the system's text for the refused write; for a slip it reads: The slip
    // "<path>" cannot be saved: File too large.
    QCOMPARE(message, QStringLiteral("The %1 \"%2\" cannot be %3: File too large.").arg(kind, path, doing(kind)));
    // Compared byte for byte with the 4096 bytes written before.
    QCOMPARE(contentsOf(path), old);
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("old file")}); // no temporary file left
}

void tst_FileWriting::whatIsNoRegularFileIsNeverReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    for (const QString &kind : bothWriters()) {
        // clang-format off
        QTest::addRow("%s onto a pipe", qPrintable(kind)) << kind << "pipe" << "it is not a regular file";
        QTest::addRow("%s onto a link to a pipe", qPrintable(kind)) << kind << "link to pipe" << "it is not a regular file";
        QTest::addRow("%s onto a folder", qPrintable(kind)) << kind << "folder" << "it is a folder";
        // The link points at "gone", which is never made.
        QTest::addRow("%s onto a dangling link", qPrintable(kind)) << kind << "dangling link" << "it is a link to a file that does not exist";
        // clang-format on
    }
}

void tst_FileWriting::whatIsNoRegularFileIsNeverReplaced()
{
    QFETCH(QString, kind);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    // mkfifo returns 0 once the named pipe exists.
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QFile::link(pipe, folder.filePath(QStringLiteral("link to pipe"))));
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("gone")), folder.filePath(QStringLiteral("dangling link"))));
    // Taken before the write, so any entry the failed write adds, removes or renames shows in the
    // comparison below.
    const QStringList before = filesIn(folder);

    const QString path = folder.filePath(target);
    QCOMPARE(messageOf(writerNamed(kind), path),
             QStringLiteral("The %1 \"%2\" cannot be %3: %4.").arg(kind, path, doing(kind), reason));
    QCOMPARE(filesIn(folder), before);
    struct stat info { };
    // lstat looks at the entry itself, not through a link, so this checks that the pipe is still a
    // FIFO and was not replaced by a regular file.
    QCOMPARE(lstat(QFile::encodeName(pipe).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
}

void tst_FileWriting::aLinkKeepsPointingAtTheWrittenFile()
{
    QTemporaryDir folder;
    const QString real = folder.filePath(QStringLiteral("real.sorvanta"));
    const QString link = folder.filePath(QStringLiteral("link.sorvanta"));
    writeFile(real, "old");
    // Owner read and write and group read, 0640, so the check below shows that the new contents
    // kept the mode of the file the link points at.
    QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QVERIFY(QFile::link(real, link));
    // Written through the link, not to the real file.
    slips::writeSlip(link, slips::Slip{});
    // The link is still a link to the same file, not a regular file put in its place.
    QCOMPARE(QFileInfo(link).symLinkTarget(), real);
    // The real file now holds exactly the bytes slipJson gives for the same slip.
    QCOMPARE(contentsOf(real), slips::slipJson(slips::Slip{}));
    struct stat info { };
    QCOMPARE(stat(QFile::encodeName(real).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0640u);
}

void tst_FileWriting::aPipeIsNotReadAsASlip()
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("pipe.sorvanta"));
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // With no writer at the other end, reading it would wait for ever.
    QVERIFY_THROWS_EXCEPTION(slips::SlipFileError, slips::readSlip(pipe));
    // Read a second time to check the message; the line above has already failed the test if no
    // exception is thrown.
    try {
        slips::readSlip(pipe);
    } catch (const slips::SlipFileError &error) {
        QCOMPARE(QString::fromStdString(error.what()),
                 QStringLiteral("The slip \"%1\" cannot be opened: it is not a regular file.").arg(pipe));
    }
}

void tst_FileWriting::namesThatAreNotUtf8RoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // The shown text has one U+FFFD for each byte that is not part of a valid UTF-8 sequence, as
    // in each row after the first.
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2") << QStringLiteral("café € 🎲");
    QTest::newRow("Latin-1") << QByteArray("caf\xe9.sorvanta") << QStringLiteral("caf\uFFFD.sorvanta");
    QTest::newRow("cut short") << QByteArray("a\xe2\x82") << QStringLiteral("a\uFFFD\uFFFD");
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QStringLiteral("\uFFFD\uFFFD");
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD");
}

void tst_FileWriting::namesThatAreNotUtf8RoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    // The QString from pathFromNative must turn back into the same bytes for the file system,
    // while shownPath gives the text a user sees.
    const QString path = slips::pathFromNative(bytes);
    QCOMPARE(slips::nativePath(path), bytes);
    QCOMPARE(slips::shownPath(path), shown);
}

void tst_FileWriting::filesWithNamesThatAreNotUtf8AreWrittenAndRead()
{
    QTemporaryDir folder;
    // The folder's own name is encoded as the system does, and then a byte that is not UTF-8 is
    // added as it stands.
    const QByteArray name = QFile::encodeName(folder.path()) + "/caf\xe9";
    for (const QByteArray &suffix : {QByteArray(".sorvanta"), QByteArray(".csv")}) {
        // Both writers take this QString and must reach the name with the stray byte.
        const QString path = slips::pathFromNative(name + suffix);
        if (suffix == ".csv")
            listWriter()(path);
        else
            slipWriter()(path);
        // access with the raw bytes shows that the file exists under exactly that name.
        QCOMPARE(access((name + suffix).constData(), F_OK), 0);
    }
    QCOMPARE(slips::readSlip(slips::pathFromNative(name + ".sorvanta")).n, slips::Slip{}.n);
    for (const char *suffix : {".sorvanta", ".csv"}) // Qt itself cannot name them to remove them
        QCOMPARE(unlink((name + suffix).constData()), 0);
}

void tst_FileWriting::aNameFromTheDialogFindsItsFile()
{
    QTemporaryDir folder;
    const QByteArray name = QFile::encodeName(folder.path()) + "/caf\xe9.sorvanta";
    slipWriter()(slips::pathFromNative(name));
    // A file dialog shows and hands back the name with U+FFFD for the stray byte.
    const QString chosen = folder.filePath(QStringLiteral("caf\uFFFD.sorvanta"));
    // The dialog's name with U+FFFD must lead back to the bytes of the file on disk.
    QCOMPARE(slips::nativePath(slips::pathFromDialog(chosen)), name);
    const QString typed = folder.filePath(QStringLiteral("new.sorvanta"));
    // A plain name of a file not yet made comes back unchanged.
    QCOMPARE(slips::pathFromDialog(typed), typed);
    QCOMPARE(unlink(name.constData()), 0);
}

QTEST_MAIN(tst_FileWriting)
#include "tst_FileWriting.moc"
