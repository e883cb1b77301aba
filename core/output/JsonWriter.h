// JSON text written a value at a time, every string escaped, so that no text can break it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// A string as JSON writes it: in quotes, with the quote, the backslash and every control
// character (U+0000 to U+001F) escaped; other bytes, UTF-8 included, as they are.
std::string jsonString(std::string_view text);

// Builds one JSON value. Containers are laid out either a member per line, indented by two
// spaces a level, or on one line with ", " between members; an object's members each start
// with key(). Misuse (a value without a key in an object, a close that matches no open) is the
// caller's fault and is not checked.
class JsonWriter {
public:
    enum class Layout { Lines, OneLine };

    void beginObject(Layout layout = Layout::OneLine);
    void endObject();
    void beginArray(Layout layout = Layout::OneLine);
    void endArray();

    // The name of the next member of the object open.
    JsonWriter &key(std::string_view name);
    void string(std::string_view text);
    // A double with 17 significant digits, trailing zeros dropped, so it reads back as the same
    // double; a value beyond the double range has no JSON number and is null.
    void number(double value);
    void integer(std::int64_t value);
    void boolean(bool value);
    void null();

    // The text so far; whole once every container opened is closed.
    const std::string &text() const { return text_; }

private:
    struct Open {
        Layout layout;
        bool empty = true;
    };
    // The separator and the indentation before a member of the container open.
    void beforeMember();
    void beforeValue();
    void open(char bracket, Layout layout);
    void close(char bracket);

    std::string text_;
    std::vector<Open> open_;
    bool afterKey_ = false;
};

} // namespace core
