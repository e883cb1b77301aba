// The JSON writer of the report.
#include "core/output/JsonWriter.h"

#include "core/output/BetListCsv.h"

#include <cmath>

namespace core {

// Each byte is read as unsigned so that bytes from 0x80 up, such as those of UTF-8, fall to the
// default case and are copied as they are.
std::string jsonString(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\b':
            quoted += "\\b";
            break;
        case '\f':
            quoted += "\\f";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (byte < 0x20) {
                quoted += "\\u00";
                quoted += Hex[byte >> 4];
                quoted += Hex[byte & 0xf];
            } else {
                quoted += c;
            }
        }
    }
    return quoted + '"';
}

void JsonWriter::beforeMember()
{
    // At top level nothing is open, so there is no separator to place.
    if (open_.empty())
        return;
    Open &container = open_.back();
    // In Lines layout, the first member starts a new line and later ones add ",\n". Either way the
    // line is indented two spaces per open level, so depth 2 gives four spaces.
    if (container.layout == Layout::Lines)
        text_ += (container.empty ? "\n" : ",\n") + std::string(2 * open_.size(), ' ');
    else if (!container.empty)
        text_ += ", ";
    container.empty = false;
}

void JsonWriter::beforeValue()
{
    // In an object the key has placed the member already.
    if (!afterKey_)
        beforeMember();
    afterKey_ = false;
}

void JsonWriter::open(char bracket, Layout layout)
{
    // The separator goes in before the container is pushed, so it belongs to the parent.
    beforeValue();
    text_ += bracket;
    open_.push_back({layout});
}

void JsonWriter::close(char bracket)
{
    // The container is copied before the pop, and the indent is taken after it. The bracket then
    // lines up with the parent level, and an empty Lines container still spans two lines.
    const Open container = open_.back();
    open_.pop_back();
    if (container.layout == Layout::Lines)
        text_ += '\n' + std::string(2 * open_.size(), ' ');
    text_ += bracket;
}

void JsonWriter::beginObject(Layout layout) { open('{', layout); }

void JsonWriter::endObject() { close('}'); }

void JsonWriter::beginArray(Layout layout) { open('[', layout); }

void JsonWriter::endArray() { close(']'); }

JsonWriter &JsonWriter::key(std::string_view name)
{
    beforeMember();
    text_ += jsonString(name) + ": ";
    afterKey_ = true;
    return *this;
}

void JsonWriter::string(std::string_view text)
{
    beforeValue();
    text_ += jsonString(text);
}

void JsonWriter::number(double value)
{
    beforeValue();
    // A non-finite value gets null, since listFigure would give empty text and break the JSON.
    text_ += std::isfinite(value) ? listFigure(value) : "null";
}

void JsonWriter::integer(std::int64_t value)
{
    beforeValue();
    text_ += std::to_string(value);
}

void JsonWriter::boolean(bool value)
{
    beforeValue();
    text_ += value ? "true" : "false";
}

void JsonWriter::null()
{
    beforeValue();
    text_ += "null";
}

} // namespace core
