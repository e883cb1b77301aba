// Names of files kept byte for byte through QString.
#include "slips/NativePath.h"

#include <QDir>
#include <QFileInfo>

#include <dirent.h>

namespace slips {

namespace {

// Only U+DC80 to U+DCFF can stand for stray bytes, since utf8Length always takes a byte below 0x80
// as a character of its own.
constexpr char16_t StrayByteBase = 0xDC00; // stray byte b is kept as U+DC00 + b (b is 0x80 or more)

// The length of the UTF-8 character at the start of bytes, or 0 when it is none (a stray byte,
// an overlong form, a surrogate or beyond U+10FFFF).
qsizetype utf8Length(QByteArrayView bytes, char32_t &character)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    // Each lead byte sets the length and the least value that length may encode. An overlong form
    // such as C0 80, the value 0 in two bytes, falls below least and is refused.
    qsizetype length = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, least = 0x80, character = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, least = 0x800, character = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, least = 0x10000, character = lead & 0x07;
    } else {
        return 0;
    }
    // A character cut short by the end of the name is refused, so its bytes are kept one by one as
    // stray bytes.
    if (bytes.size() < length)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        character = (character << 6) | (byte(i) & 0x3F);
    }
    // Surrogates are refused so that no decoded character can look like a kept stray byte.
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return 0;
    return length;
}

bool isStrayByte(char16_t unit) { return unit >= StrayByteBase + 0x80 && unit <= StrayByteBase + 0xFF; }

} // namespace

QString pathFromNative(QByteArrayView bytes)
{
    QString path;
    path.reserve(bytes.size());
    while (!bytes.isEmpty()) {
        char32_t character = 0;
        const qsizetype length = utf8Length(bytes, character);
        if (length == 0) {
            // A failed decode keeps only the first byte and starts again at the next, so one bad
            // byte costs only itself: E9 41 gives U+DCE9, then "A".
            path.append(QChar(static_cast<char16_t>(StrayByteBase + static_cast<unsigned char>(bytes[0]))));
            bytes = bytes.sliced(1);
        } else {
            path.append(QString::fromUcs4(&character, 1));
            bytes = bytes.sliced(length);
        }
    }
    return path;
}

QByteArray nativePath(const QString &path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype from = 0; // the start of the run of ordinary characters not yet written
    // i reaches path.size() so that the last run of ordinary characters is written when the loop
    // ends.
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isStrayByte(path[i].unicode()))
            continue;
        bytes.append(QStringView(path).sliced(from, i - from).toUtf8());
        if (i < path.size())
            bytes.append(static_cast<char>(path[i].unicode() - StrayByteBase));
        from = i + 1;
    }
    return bytes;
}

QString shownPath(const QString &path)
{
    QString shown = QDir::toNativeSeparators(path);
    for (QChar &unit : shown)
        if (isStrayByte(unit.unicode()))
            unit = QChar::ReplacementCharacter;
    return shown;
}

QStringList nativeArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << pathFromNative(QByteArrayView(argv[i]));
    return arguments;
}

QString pathFromDialog(const QString &chosen)
{
    // Only a name that holds U+FFFD and does not exist as typed is looked for in its folder.
    if (!chosen.contains(QChar::ReplacementCharacter) || QFileInfo::exists(chosen))
        return chosen;
    const QFileInfo info(chosen);
    const QString folder = info.path();
    DIR *listing = opendir(nativePath(folder).constData());
    if (!listing)
        return chosen;
    QString found;
    int matches = 0;
    while (const dirent *entry = readdir(listing)) {
        const QString name = pathFromNative(QByteArrayView(entry->d_name));
        // The dialog showed each stray byte as U+FFFD, so each entry's shown form is compared with
        // the chosen name.
        if (shownPath(name) == info.fileName()) {
            found = name;
            ++matches;
        }
    }
    closedir(listing);
    // When no name matches, or two match (E9 and E8 in one place both show as U+FFFD), the chosen
    // path is returned unchanged.
    return matches == 1 ? folder + u'/' + found : chosen;
}

} // namespace slips
