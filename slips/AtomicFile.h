// Writing a file whole or not at all, with every error of the write, the flush and the rename
// seen before the old file is replaced.
#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <string_view>

#include <sys/types.h>

namespace slips {

// Why a file could not be read or written, in words for the user (without the file's name).
struct FileProblem : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The one form of message for a file that cannot be read or written:
// The slip "weekend.sorvanta" cannot be saved: No space left on device.
QString fileMessage(const QString &kind, const QString &path, const QString &doing, const QString &reason);

// The text goes to a new temporary file beside the target; commit() flushes it to the disk and
// only then puts it in the target's place. Until then the target stays as it was, and a writer
// dropped before its commit leaves no trace. A target that exists and is not a regular file (a
// folder, a pipe, a device) is refused, never replaced; a link to a regular file has that file
// replaced, and the link stays. Every step throws FileProblem.
class AtomicFile {
public:
    explicit AtomicFile(const QString &path);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    void write(std::string_view text);
    void commit();

private:
    void drop() noexcept;

    QByteArray target_; // the file replaced, links followed
    QByteArray temporary_;
    int descriptor_ = -1;
    static constexpr off_t SendEvery = 8 << 20; // the bytes written between two starts of writeback
    off_t written_ = 0;                         // the bytes written so far
    off_t sent_ = 0;                            // the bytes handed to writeback so far
};

// The reason an errno names, as the C library words it ("No space left on device").
QString systemReason(int error);

} // namespace slips
