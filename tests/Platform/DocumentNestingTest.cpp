/*
 * Tests the scans that bound how deeply an XML or JSON text nests before a parser sees it. Helpers
 * turn the yes or no answer of a scan into an exact depth, which tables of tricky texts then
 * check. For XML the depth is also compared with the tree that Boost's reader builds from random
 * texts, because the scan is of use only if both see the same elements.
 */
#include "Platform/DocumentNesting.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string repeated(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The deepest element nesting the scan finds: the smallest limit it accepts.
std::size_t xmlDepth(const std::string& text)
{
    // The text is scanned again for each limit from 0 up: "<a><b/></a>" is refused at 0 and 1 and
    // accepted at 2, so its depth is 2. This suits shallow texts; the deep ones below are tested
    // against the bound directly.
    std::size_t depth = 0;
    while (!Platform::xmlNestingWithin(text, depth))
        ++depth;
    return depth;
}

// The smallest limit the JSON scan accepts, found in the same way; objects and arrays both count
// as levels.
std::size_t jsonDepth(const std::string& text)
{
    std::size_t depth = 0;
    while (!Platform::jsonNestingWithin(text, depth))
        ++depth;
    return depth;
}

// Element levels of a tree read by the property-tree XML reader.
std::size_t elementDepth(const boost::property_tree::ptree& tree)
{
    // The root of the tree is no element and adds nothing itself. For "<a><b/></a>", b returns 0,
    // a returns 1 and the root 2.
    std::size_t deepest = 0;
    for (const auto& child : tree) {
        // The reader stores attributes and comments as children under these two keys, though they
        // are not elements.
        if (child.first != "<xmlattr>" && child.first != "<xmlcomment>")
            deepest = std::max(deepest, 1 + elementDepth(child.second));
    }
    return deepest;
}

} // namespace

TEST(DocumentNesting, XmlMarkupOutsideElementsNeverCounts)
{
    // In "<!other <b> <a>" the declaration ends at the first ">", the one after b, so a alone
    // counts. In "<a x=y>" the unquoted value stops the scan before a itself is counted, which
    // gives 0.
    const struct
    {
        const char* text;
        std::size_t depth;
    } cases[] = {
        {"", 0},
        {"<?xml version=\"1.0\"?>\n<a/>", 1},
        {"<a><b><c/></b><b><c><d/></c></b></a>", 4},
        {"<a><b></b><b></b><b></b></a>", 2},
        {"<a x='<b><b>' y=\"/></a><b>\"><c/></a>", 2},
        {"<a><!-- <b><b><b> --><![CDATA[<b><b>]]><?pi <b><b> ?></a>", 1},
        {"<!DOCTYPE a [ <!ELEMENT a (b)> <!-- > --> ]><a><b/></a>", 2},
        {"<!other <b> <a>", 1},
        // Names take characters other readers refuse; a quote in a name
        // does not start a value.
        {"<a\"><b><c'><d/></c'></b></a\">", 4},
        {"<<a><b/></<a>", 2},
        // Where the reader gives up, nothing after counts for it either.
        {"<a><b>text", 2},
        {"</a><b><b><b>", 0},
        {"<a x=y><b><b><b>", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xmlDepth(c.text), c.depth) << c.text;
}

TEST(DocumentNesting, DeepXmlIsRefusedPastTheBound)
{
    const std::size_t bound = Platform::maxDocumentNesting;
    const auto nested = [](std::size_t levels) { return repeated("<a>", levels) + repeated("</a>", levels); };
    EXPECT_TRUE(Platform::xmlNestingWithin(nested(bound)));
    EXPECT_FALSE(Platform::xmlNestingWithin(nested(bound + 1)));
    // Nothing is closed here, so the refusal must come from the count of open elements and not
    // from matching end tags.
    EXPECT_FALSE(Platform::xmlNestingWithin(repeated("<a>", 20000)));
    // The "/>" inside the quoted value must not pass for the end of an empty element, or the depth
    // would stay flat.
    EXPECT_FALSE(Platform::xmlNestingWithin(repeated("<a x=\"/>\">", 20000)));
    EXPECT_FALSE(Platform::xmlNestingWithin(repeated("<a\">", 20000) + "\""));
}

// On any text the reader accepts, the scan finds exactly the reader's
// nesting: markup it skips or splits differently would let a deep document
// through.
TEST(DocumentNesting, XmlScanAgreesWithTheReader)
{
    // Element markup is drawn more often than the pieces that break it.
    const struct
    {
        const char* text;
        double weight;
    } pieces[] = {{"<a>", 6},       {"</a>", 6},  {"<b/>", 3},  {"<c x='1'>", 2}, {"</c>", 2},    {"<d y=\"<e>\">", 2},
                  {"</d>", 2},      {"<!--", 1},  {"-->", 1},   {"<![CDATA[", 1}, {"]]>", 1},     {"<?p ", 1},
                  {"?>", 1},        {"'", 0.3},   {"\"", 0.3}, {">", 0.5},       {"<", 0.3},     {"/>", 0.5},
                  {"t", 2},         {" ", 1},     {"]", 0.5},   {"<!x ", 0.5},    {"&amp;", 0.5}, {"<!DOCTYPE r [", 0.3}};
    // Kept in the order of the pieces, since the index drawn from the weights also picks the
    // piece.
    std::vector<double> weights;
    for (const auto& piece : pieces)
        weights.push_back(piece.weight);
    // A fixed seed, so that a failure comes back on the next run.
    std::mt19937 random(12);
    std::discrete_distribution<std::size_t> pick(weights.begin(), weights.end());
    std::uniform_int_distribution<int> length(1, 24);
    int accepted = 0;
    for (int round = 0; round < 40000; ++round) {
        std::string text;
        for (int i = length(random); i > 0; --i)
            text += pieces[pick(random)].text;
        boost::property_tree::ptree tree;
        try {
            std::istringstream stream(text);
            boost::property_tree::read_xml(stream, tree);
        } catch (const boost::property_tree::xml_parser_error&) {
            // Texts the reader refuses have no tree to compare with, so they are skipped.
            continue;
        }
        ++accepted;
        ASSERT_EQ(xmlDepth(text), elementDepth(tree)) << text;
    }
    // Without this check the test would pass even if the reader refused nearly every text and
    // hardly anything was compared.
    EXPECT_GT(accepted, 500) << "too few accepted texts to compare";
}

TEST(DocumentNesting, JsonBracketsInStringsNeverCount)
{
    const struct
    {
        const char* text;
        std::size_t depth;
    } cases[] = {
        {"", 0},
        {"{}", 1},
        {"{\"a\": [1, {\"b\": []}], \"c\": {}}", 4},
        {"{\"a\": \"[[[{{{\"}", 1},
        {"{\"a\\\"[[[\": \"\\\\\", \"b\": [[]]}", 3},
        {"]]]{}", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jsonDepth(c.text), c.depth) << c.text;

    const std::size_t bound = Platform::maxDocumentNesting;
    EXPECT_TRUE(Platform::jsonNestingWithin(repeated("[", bound) + repeated("]", bound)));
    EXPECT_FALSE(Platform::jsonNestingWithin(repeated("[", bound + 1) + repeated("]", bound + 1)));
    // Objects nested as values count like arrays, even when the text breaks off before any is
    // closed.
    EXPECT_FALSE(Platform::jsonNestingWithin("{\"a\":" + repeated("{\"b\":", 20000)));
}
