// A scan of a JSON text's objects for a key given twice.
#include "RepeatedJsonKey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QSet>

namespace ui {

namespace {

// An object or array the scan is inside, and the member or element it has reached.
struct Container {
    bool object = false;
    bool expectingKey = false; // an object's next string is a key
    QSet<QString> keys;
    QString key;
    qsizetype index = 0;
};

// The text of the JSON string whose opening quote is at `from`; `from` moves past its closing quote.
QString stringAt(const QByteArray &json, qsizetype &from)
{
    const qsizetype open = from;
    bool escaped = false;
    for (++from; from < json.size() && json[from] != '"'; ++from)
        if (json[from] == '\\') {
            escaped = true;
            ++from;
        }
    const QByteArray quoted = json.mid(open, ++from - open);
    if (!escaped)
        return QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
    // Escapes are undone by the JSON reader itself, so that "\u006b" is the key "k".
    return QJsonDocument::fromJson("[" + quoted + "]").array().at(0).toString();
}

QStringList placeOf(const QList<Container> &containers)
{
    QStringList place;
    for (qsizetype level = 0; level + 1 < containers.size(); ++level)
        place << (containers[level].object ? containers[level].key : QString::number(containers[level].index));
    return place;
}

} // namespace

std::optional<RepeatedJsonKey> repeatedJsonKey(const QByteArray &json)
{
    QList<Container> containers;
    for (qsizetype i = 0; i < json.size();) {
        const char c = json[i];
        if (c == '"') {
            const QString text = stringAt(json, i);
            if (containers.isEmpty() || !containers.back().object || !containers.back().expectingKey)
                continue;
            Container &object = containers.back();
            if (object.keys.contains(text))
                return RepeatedJsonKey{text, placeOf(containers)};
            object.keys.insert(text);
            object.key = text;
            object.expectingKey = false;
            continue;
        }
        if (c == '{' || c == '[')
            containers.append(Container{c == '{', c == '{', {}, {}, 0});
        else if ((c == '}' || c == ']') && !containers.isEmpty())
            containers.removeLast();
        else if (c == ',' && !containers.isEmpty()) {
            containers.back().expectingKey = containers.back().object;
            ++containers.back().index;
        }
        ++i;
    }
    return std::nullopt;
}

} // namespace ui
