// Scans of a JSON text: a key given twice, and the decimals of each number as written.
#include "slips/RepeatedJsonKey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QSet>

#include <algorithm>

namespace slips {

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

// Where the innermost container stands, or with `within`, the member or element it has reached.
QStringList placeOf(const QList<Container> &containers, bool within = false)
{
    QStringList place;
    for (qsizetype level = 0; level + (within ? 0 : 1) < containers.size(); ++level)
        place << (containers[level].object ? containers[level].key : QString::number(containers[level].index));
    return place;
}

// The decimals a JSON number needs: the digits after the point once the exponent has moved it,
// trailing zeros dropped.
qint64 decimalsOf(QByteArrayView number)
{
    QByteArray digits;
    qint64 point = -1; // digits before the point
    qsizetype i = 0;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        if (number[i] == '.')
            point = digits.size();
        else if (number[i] >= '0' && number[i] <= '9')
            digits += number[i];
    }
    if (point < 0)
        point = digits.size();
    // The exponent, held within a range far beyond any decimals a double has.
    constexpr qint64 Far = 1'000'000;
    qint64 exponent = 0;
    const bool negative = i + 1 < number.size() && number[i + 1] == '-';
    for (++i; i < number.size(); ++i)
        if (number[i] >= '0' && number[i] <= '9')
            exponent = std::min(Far, exponent * 10 + (number[i] - '0'));
    while (!digits.isEmpty() && digits.back() == '0')
        digits.chop(1);
    if (digits.isEmpty())
        return 0;
    return std::max<qint64>(0, digits.size() - (point + (negative ? -exponent : exponent)));
}

// Walks a valid JSON text token by token, keeping the containers it is inside. `key` is told each
// key of an object before it is taken, the containers as they stand, and stops the walk by
// returning true; `number` is told each number's text.
template <class OnKey, class OnNumber>
void walk(const QByteArray &json, OnKey key, OnNumber number)
{
    QList<Container> containers;
    for (qsizetype i = 0; i < json.size();) {
        const char c = json[i];
        if (c == '"') {
            const QString text = stringAt(json, i);
            if (containers.isEmpty() || !containers.back().object || !containers.back().expectingKey)
                continue;
            if (key(containers, text))
                return;
            Container &object = containers.back();
            object.keys.insert(text);
            object.key = text;
            object.expectingKey = false;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            qsizetype end = i;
            while (end < json.size() && QByteArrayView("+-.eE0123456789").contains(json[end]))
                ++end;
            number(containers, QByteArrayView(json).sliced(i, end - i));
            i = end;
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
}

} // namespace

std::optional<RepeatedJsonKey> repeatedJsonKey(const QByteArray &json)
{
    std::optional<RepeatedJsonKey> repeated;
    walk(
        json,
        [&repeated](const QList<Container> &containers, const QString &key) {
            if (containers.back().keys.contains(key))
                repeated = RepeatedJsonKey{key, placeOf(containers)};
            return repeated.has_value();
        },
        [](const QList<Container> &, QByteArrayView) {});
    return repeated;
}

QHash<QString, qint64> writtenDecimals(const QByteArray &json)
{
    QHash<QString, qint64> decimals;
    walk(
        json, [](const QList<Container> &, const QString &) { return false; },
        [&decimals](const QList<Container> &containers, QByteArrayView number) {
            decimals.insert(placeOf(containers, true).join(u'/'), decimalsOf(number));
        });
    return decimals;
}

} // namespace slips
