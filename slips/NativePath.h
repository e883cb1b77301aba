// File names as the file system holds them: bytes, not always UTF-8. A name that is not UTF-8
// keeps each stray byte as a lone surrogate (U+DC80 to U+DCFF) in its QString, so it reaches the
// file system again byte for byte; Qt's own conversion would replace it with U+FFFD for good.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace slips {

// The name's bytes read as UTF-8, each byte that is not part of a UTF-8 character kept as a
// lone surrogate.
QString pathFromNative(QByteArrayView bytes);

// The bytes of a name made by pathFromNative, or typed: the inverse of pathFromNative.
QByteArray nativePath(const QString &path);

// The name for a message or a title: stray bytes shown as U+FFFD.
QString shownPath(const QString &path);

// The program's arguments, names among them kept byte for byte.
QStringList nativeArguments(int argc, char **argv);

// A path chosen in a file dialog, which lists names that are not UTF-8 with U+FFFD in place of
// their stray bytes: the one name in that folder it stands for, or the path as it is.
QString pathFromDialog(const QString &chosen);

} // namespace slips
