#include "Controller/JsonDocumentReader.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

struct JsonCase
{
    const char* name;
    const char* text;
    bool read; // whether a document comes back

    friend void PrintTo(const JsonCase& c, std::ostream* out) { *out << c.text; }
};

class JsonTexts : public ::testing::TestWithParam<JsonCase>
{
};

// A key named twice in one object is refused wherever the object lies and
// however the key is spelt; the same key in different objects, a value
// equal to a key, and quotes or brackets inside strings are not mistaken
// for it.
TEST_P(JsonTexts, AKeyNamedTwiceInOneObjectIsRefused)
{
    const QByteArray text(GetParam().text);
    EXPECT_EQ(JsonDocumentReader::namesAKeyTwice(text), !GetParam().read);
    EXPECT_EQ(!JsonDocumentReader::read(text).isNull(), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonTexts,
    ::testing::Values(
        JsonCase {"ObjectReplaced", R"({"a":{"b":1},"a":1})", false},
        JsonCase {"ArrayReplaced", R"({"a":[1,2],"a":2})", false},
        JsonCase {"NumberReplaced", R"({"a":1,"a":2})", false},
        JsonCase {"InANestedObject", R"({"x":[{"k":{"z":1},"k":3}]})", false},
        JsonCase {"SpeltWithAnEscape", R"({"a":{"b":1},"\u0061":1})", false},
        JsonCase {"AfterAClosedObject", R"({"a":{"a":1,"b":{}},"c":2,"a":3})", false},
        JsonCase {"SameKeyInTwoObjects", R"([{"a":{"b":1}},{"a":2}])", true},
        JsonCase {"SameKeyInParentAndChild", R"({"a":{"a":{"a":1}}})", true},
        JsonCase {"ValueEqualToAKey", R"({"a":"a","b":"a"})", true},
        JsonCase {"QuotesAndBracketsInStrings", R"({"a\"}":"{\"a\":1,","a}":"]","a":[",\"a\""]})", true},
        JsonCase {"EscapedKeysThatDiffer", R"({"\u0061":1,"\u0062":2})", true}),
    [](const ::testing::TestParamInfo<JsonCase>& info) { return info.param.name; });

// What the parser reads is what the reader gives back, and a text that is
// not JSON gives none.
TEST(JsonDocumentReader, GivesTheParsersDocument)
{
    EXPECT_TRUE(JsonDocumentReader::read(R"({"a":)").isNull());
    const QJsonDocument document = JsonDocumentReader::read(R"({"envelope":{"from":"collector","n":[1,2]}})");
    ASSERT_TRUE(document.isObject());
    EXPECT_EQ(document.object().value("envelope").toObject().value("from").toString(), "collector");
}

// A text nested deeper than the parser takes is refused by the parser; the
// scan stops at the same depth.
TEST(JsonDocumentReader, RefusesATextDeeperThanTheParserTakes)
{
    const QByteArray deep = QByteArray(5000, '[') + QByteArray(5000, ']');
    EXPECT_FALSE(JsonDocumentReader::namesAKeyTwice(deep));
    EXPECT_TRUE(JsonDocumentReader::read(deep).isNull());
}

} // namespace
