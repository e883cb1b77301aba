// The JSON writer: every string escaped as JSON requires, and the layout the report has always had.
#include "core/output/JsonWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

namespace {

// Each control character sits between 'a' and 'b', so its escape is checked in the middle of text
// rather than at an edge.
TEST(JsonWriter, EveryControlCharacterIsEscaped)
{
    // The short escapes JSON names, and \u00XX for the rest of U+0000 to U+001F.
    const std::string shortForms[0x20] = {"", "", "", "", "", "", "", "", "\\b", "\\t", "\\n", "", "\\f", "\\r"};
    for (int c = 0; c < 0x20; ++c) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", c);
        const std::string expected = shortForms[c].empty() ? escape : shortForms[c];
        SCOPED_TRACE(c);
        EXPECT_EQ(core::jsonString(std::string("a") + static_cast<char>(c) + "b"), "\"a" + expected + "b\"");
    }
}

TEST(JsonWriter, QuotesAndBackslashesAreEscapedAndTheRestKept)
{
    struct Case {
        std::string text;
        std::string json;
    };
    // Only quotes and backslashes change. The slash, DEL (0x7f) and the UTF-8 bytes of accented
    // letters and dashes pass through as they are.
    for (const Case &c : {Case{"", "\"\""}, Case{"say \"hi\"", "\"say \\\"hi\\\"\""}, Case{"a\\b", "\"a\\\\b\""},
                          Case{"\\\"", "\"\\\\\\\"\""}, Case{"/ \x7f", "\"/ \x7f\""},
                          Case{"Gen\xc3\xa8ve \xe2\x80\x94", "\"Gen\xc3\xa8ve \xe2\x80\x94\""}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::jsonString(c.text), c.json);
    }
}

TEST(JsonWriter, KeysAreEscapedToo)
{
    core::JsonWriter out;
    out.beginObject();
    // key returns the writer, so the value call chains onto it, and the key is escaped like any
    // string.
    out.key("a\"b\n").integer(1);
    out.endObject();
    EXPECT_EQ(out.text(), "{\"a\\\"b\\n\": 1}");
}

// With Layout::Lines each member goes on its own line, indented two spaces per level. Containers
// given no layout stay on one line with ", " between items, even inside a Lines container. An
// empty Lines array still breaks its line, giving "[\n  ]", where an empty one-line array is "[]".
TEST(JsonWriter, ContainersByLinesAndOnOneLine)
{
    using Layout = core::JsonWriter::Layout;
    core::JsonWriter out;
    out.beginObject(Layout::Lines);
    out.key("name").string("x");
    out.key("list").beginArray();
    out.integer(1);
    out.integer(-2);
    out.endArray();
    out.key("empty").beginArray();
    out.endArray();
    out.key("rows").beginArray(Layout::Lines);
    out.beginObject();
    out.key("a").null();
    out.key("b").boolean(true);
    out.endObject();
    out.beginObject();
    out.key("a").boolean(false);
    out.endObject();
    out.endArray();
    out.key("none").beginArray(Layout::Lines);
    out.endArray();
    out.key("last").beginObject();
    out.endObject();
    out.endObject();
    EXPECT_EQ(out.text(),
              "{\n"
              "  \"name\": \"x\",\n"
              "  \"list\": [1, -2],\n"
              "  \"empty\": [],\n"
              "  \"rows\": [\n"
              "    {\"a\": null, \"b\": true},\n"
              "    {\"a\": false}\n"
              "  ],\n"
              "  \"none\": [\n"
              "  ],\n"
              "  \"last\": {}\n"
              "}");
}

// Numbers are written with seventeen significant digits and trailing zeros dropped, so 0.1 becomes
// 0.10000000000000001 and reads back as the same double. Whole values print bare, as 20 does.
// Infinities and NaN, which JSON cannot hold, become null.
TEST(JsonWriter, NumbersReadBackAsTheSameDoubles)
{
    struct Case {
        double value;
        const char *json;
    };
    // clang-format off
    for (const Case &c : {Case{20.0, "20"}, Case{0.1, "0.10000000000000001"}, Case{-0.5, "-0.5"},
                          Case{1.0 / 3.0, "0.33333333333333331"}, Case{1e300, "1.0000000000000001e+300"},
                          Case{std::numeric_limits<double>::infinity(), "null"},
                          Case{-std::numeric_limits<double>::infinity(), "null"},
                          Case{std::numeric_limits<double>::quiet_NaN(), "null"}}) {
        // clang-format on
        core::JsonWriter out;
        out.beginArray();
        out.number(c.value);
        out.endArray();
        EXPECT_EQ(out.text(), std::string("[") + c.json + "]");
    }
}

} // namespace
