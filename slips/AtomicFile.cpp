// Atomic writing with the system calls themselves, so that no buffered byte can fail unseen.
#include "slips/AtomicFile.h"

#include "slips/NativePath.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace slips {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString fileMessage(const QString &kind, const QString &path, const QString &doing, const QString &reason)
{
    return QStringLiteral("The %1 \"%2\" cannot be %3: %4.").arg(kind, shownPath(path), doing, reason);
}

namespace {

[[noreturn]] void fail(const QString &reason) { throw FileProblem(reason.toStdString()); }

[[noreturn]] void failWithErrno() { fail(systemReason(errno)); }

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.first(slash);
}

// The file a path names once its links are followed: the target itself for a new file.
QByteArray resolvedTarget(const QByteArray &path, struct stat &existing, bool &exists)
{
    exists = stat(path.constData(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode))
            fail(QStringLiteral("it is a folder"));
        if (!S_ISREG(existing.st_mode))
            fail(QStringLiteral("it is not a regular file"));
        char resolved[PATH_MAX];
        if (!realpath(path.constData(), resolved))
            failWithErrno();
        return QByteArray(resolved);
    }
    if (errno != ENOENT)
        failWithErrno();
    struct stat link { };
    if (lstat(path.constData(), &link) == 0)
        fail(QStringLiteral("it is a link to a file that does not exist"));
    return path;
}

} // namespace

AtomicFile::AtomicFile(const QString &path)
{
    struct stat existing { };
    bool exists = false;
    target_ = resolvedTarget(nativePath(path), existing, exists);
    const QByteArray folder = folderOf(target_);
    for (int attempt = 0; descriptor_ < 0; ++attempt) {
        temporary_ = folder + "/.sorvanta-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        // 0666 less the umask, as any new file; an existing file's permissions are kept below.
        descriptor_ = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && (errno != EEXIST || attempt == 16)) {
            temporary_.clear();
            failWithErrno();
        }
    }
    if (exists) {
        // Best effort: a file of another user keeps its owner where the writer may give it.
        [[maybe_unused]] const int owned = fchown(descriptor_, existing.st_uid, existing.st_gid);
        if (fchmod(descriptor_, existing.st_mode & 07777) != 0) {
            const int error = errno;
            drop();
            fail(systemReason(error));
        }
    }
}

AtomicFile::~AtomicFile() { drop(); }

void AtomicFile::drop() noexcept
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
    temporary_.clear();
}

void AtomicFile::write(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor_, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            drop();
            fail(systemReason(error));
        }
        text.remove_prefix(static_cast<std::size_t>(written));
        written_ += written;
    }
    // A long file is sent on to the disk as it grows, so that the flush of commit() waits only for
    // the last part rather than for all of it. Only a start: errors are still met at fsync.
    if (written_ - sent_ >= SendEvery) {
        [[maybe_unused]] const int started
            = sync_file_range(descriptor_, sent_, written_ - sent_, SYNC_FILE_RANGE_WRITE);
        sent_ = written_;
    }
}

void AtomicFile::commit()
{
    // A file system may report a full disk only when the data reaches it: at fsync or close.
    int error = 0;
    if (fsync(descriptor_) != 0 && errno != EINVAL)
        error = errno;
    const int closed = ::close(descriptor_);
    descriptor_ = -1;
    if (error == 0 && closed != 0 && errno != EINTR)
        error = errno;
    if (error == 0 && ::rename(temporary_.constData(), target_.constData()) != 0)
        error = errno;
    if (error != 0) {
        drop();
        fail(systemReason(error));
    }
    temporary_.clear();
}

} // namespace slips
