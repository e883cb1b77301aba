// What QJsonDocument does not tell of a JSON text, read from the text itself: a key given twice
// in one object (it silently keeps one of them), and how many decimals each number is written
// with (it reads them as doubles, so 0.99999999999999999999 becomes 1).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace slips {

struct RepeatedJsonKey {
    QString key;
    // Where the object stands, from the outermost container in: the key of each member and the
    // index (in decimal) of each array element that holds it; empty for the outermost object.
    QStringList place;
};

// The first key, in the order of the text, that an object of a valid JSON text gives twice; keys
// are compared as read, escapes undone. Nothing when every object's keys differ.
std::optional<RepeatedJsonKey> repeatedJsonKey(const QByteArray &json);

// The decimals each number of a valid JSON text needs, exactly as written, by the number's place
// (as above, with the number's own key or index last, the parts joined by "/": "events/0/odds"):
// 0 for 125, 1e2 or 1.0, 2 for 0.25 or 25e-2, 20 for 0.99999999999999999999.
QHash<QString, qint64> writtenDecimals(const QByteArray &json);

} // namespace slips
