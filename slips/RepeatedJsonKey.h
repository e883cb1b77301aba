// Finds a key given twice in one object of a JSON text. QJsonDocument silently keeps one of them,
// so a reader that must refuse such a text looks for it in the text itself.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace ui {

struct RepeatedJsonKey {
    QString key;
    // Where the object stands, from the outermost container in: the key of each member and the
    // index (in decimal) of each array element that holds it; empty for the outermost object.
    QStringList place;
};

// The first key, in the order of the text, that an object of a valid JSON text gives twice; keys
// are compared as read, escapes undone. Nothing when every object's keys differ.
std::optional<RepeatedJsonKey> repeatedJsonKey(const QByteArray &json);

} // namespace ui
