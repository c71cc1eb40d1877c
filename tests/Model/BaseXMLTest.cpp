/*
 * Pins down the order and content of the calls by which BaseXML and BaseJSON hand a parsed element
 * to a record. Recording subclasses turn each call into a line of text, and the tests compare
 * those lines with expected ones. XML can reach a record by two routes, through a property tree or
 * straight from the parsed text, and the same recorder is run over both to show that they agree,
 * in their calls and in their errors.
 */
#include "Model/BaseJSON.h"
#include "Model/BaseXML.h"
#include "Model/XmlNode.h"
#include "Model/XmlText.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Records every call that BaseXML::read makes, as "attr:name=value" and
// "child:name=text".
class RecordingXML : public BaseXML
{
public:
    std::vector<std::string> calls;

    void readAttribute(const Entry& attribute) override
    {
        calls.push_back("attr:" + attribute.first + "=" + attribute.second.data());
    }
    void readChild(const Entry& child) override { calls.push_back("child:" + child.first + "=" + child.second.data()); }
};

// Only the subtree of E is handed to read, so the document must have E as a top-level element.
// Flag 0 leaves comments and surrounding spaces in the tree.
std::vector<std::string> readCalls(const std::string& xml)
{
    std::istringstream stream(xml);
    boost::property_tree::ptree tree;
    readXmlFromStream(stream, tree, 0);
    RecordingXML object;
    object.read(tree.get_child("E"));
    return object.calls;
}

using Calls = std::vector<std::string>;

TEST(BaseXML, ReadWalksAttributesFirstThenChildrenInDocumentOrder)
{
    struct Case
    {
        const char* xml;
        Calls expected;
    };
    // Attributes precede children, and names may repeat. In the last row the comment arrives as a
    // child under Boost's own comment key, and the padding of C is kept.
    const Case cases[] = {
        {"<E/>", {}},
        {"<E a=\"1\" b=\"2\"/>", {"attr:a=1", "attr:b=2"}},
        {"<E><C>x</C><a>y</a></E>", {"child:C=x", "child:a=y"}},
        {"<E><C>t</C></E>", {"child:C=t"}},
        {"<E a=\"1\"><C>t</C></E>", {"attr:a=1", "child:C=t"}},
        {"<E><C>1</C><C>2</C></E>", {"child:C=1", "child:C=2"}},
        {"<E><!--note--><C> padded </C></E>", {"child:<xmlcomment>=note", "child:C= padded "}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readCalls(c.xml), c.expected) << c.xml;
}

TEST(BaseXML, ElementTextIsLeftToTheParent)
{
    // The text of E is the data of its own node, which read does not report. A parent sees it
    // through the entry passed to readChild.
    EXPECT_EQ(readCalls("<E>own text</E>"), Calls{});
}

TEST(BaseXML, BaseImplementationIgnoresEverything)
{
    std::istringstream stream("<E a=\"1\"><C/></E>");
    boost::property_tree::ptree tree;
    readXmlFromStream(stream, tree, 0);
    BaseXML plain;
    EXPECT_NO_THROW(plain.read(tree.get_child("E")));
}

TEST(BaseXML, MalformedXmlPropagatesTheParseError)
{
    std::istringstream stream("<E><C></E>");
    boost::property_tree::ptree tree;
    // The mismatched end tag is thrown by the parser itself, before any record could be read.
    EXPECT_THROW(readXmlFromStream(stream, tree, 0), boost::property_tree::xml_parser_error);
}

// Logs every call with the child's whole subtree; children named "N" are
// records of their own, read from their subtree or, when `fromNodes`, from
// the parsed text.
class NestedRecordingXML : public BaseXML
{
public:
    // The log is held by reference and passed on to nested records, so calls from every depth form
    // one sequence. It must outlive the record.
    NestedRecordingXML(std::vector<std::string>& log, bool fromNodes) : m_log(log), m_fromNodes(fromNodes) {}

    void readAttribute(const Entry& attribute) override
    {
        m_log.push_back("attr:" + attribute.first + "=" + attribute.second.data());
    }
    void readChild(const Entry& child) override
    {
        if (child.first == "N") {
            m_log.push_back("record{");
            NestedRecordingXML(m_log, m_fromNodes).read(child.second);
            m_log.push_back("}");
            return;
        }
        // The child is wrapped in a tree of its own so that its name, attributes and descendants
        // are all written out. A difference deep inside it then shows in the log.
        Tree holder;
        holder.push_back(child);
        m_log.push_back("child:" + writeXmlText(holder) + "|" + child.second.data());
    }
    // Returning true claims the child. Returning false leaves it to readChild, which is how
    // children not named N get the same log lines on both routes.
    bool readChildNode(const XmlNode& child) override
    {
        if (!m_fromNodes || child.name() != "N")
            return false;
        m_log.push_back("record{");
        NestedRecordingXML(m_log, m_fromNodes).read(child);
        m_log.push_back("}");
        return true;
    }

private:
    std::vector<std::string>& m_log;
    bool m_fromNodes;
};

// What a record reads is the same whether its element comes as a property
// tree or straight from the parsed text.
TEST(BaseXML, ReadingFromTheParsedTextMakesTheSameCallsAsFromTheTree)
{
    // These cover CDATA between plain text, control character references, a byte that is not valid
    // UTF-8, and records within records. An N inside X is not a record of its own, because X is
    // logged whole.
    const char* const documents[] = {
        "<E/>",
        "<!--first--><E a=\"1\" b=\"2\"><C>x</C><a>y</a></E>",
        "<E><N k=\"v\"><C q=\"1\">t<![CDATA[<&>]]>u</C><!--c--><N><D/></N></N><C> padded </C></E>",
        "<E a=\"&#1;\xFF\"><C>\xC3\xA9&#x1F;</C><N>own text<D>d</D></N></E>",
        "<E><N/><N/><X><N>deep</N></X></E>",
    };
    for (const char* document : documents) {
        Calls fromTree;
        NestedRecordingXML(fromTree, false).read(readXmlText(document).get_child("E"));
        Calls fromText;
        // The in-place reader takes a writable buffer, so it gets a copy of the literal.
        std::string text = document;
        const bool found = readXmlRootInPlace(text.data(), text.size(),
                                              [&](const XmlNode& root) { NestedRecordingXML(fromText, true).read(root); });
        EXPECT_TRUE(found) << document;
        EXPECT_EQ(fromText, fromTree) << document;
    }
}

TEST(BaseXML, ReadingFromTheParsedTextKeepsTheReaderErrors)
{
    std::string tooDeep;
    for (int level = 0; level < 300; ++level)
        tooDeep += "<a>";
    // An empty document and one with only a comment are not errors: they report that no root was
    // found. The 300 open elements must throw.
    const struct
    {
        std::string text;
        bool throws;
        bool found;
    } rows[] = {
        {"<E><C></E>", true, false},
        {"", false, false},
        {"<!--only a comment-->", false, false},
        {tooDeep, true, false},
    };
    for (const auto& row : rows) {
        std::string text = row.text;
        bool found = false;
        bool treeThrows = false;
        try {
            readXmlText(row.text);
        } catch (const boost::property_tree::xml_parser_error&) {
            treeThrows = true;
        }
        try {
            found = readXmlRootInPlace(text.data(), text.size(), [](const XmlNode&) {});
            // Reached only if the in-place reader did not throw, so a row that expects an error
            // fails here.
            EXPECT_FALSE(row.throws) << row.text.substr(0, 40);
        } catch (const boost::property_tree::xml_parser_error&) {
            EXPECT_TRUE(row.throws) << row.text.substr(0, 40);
        }
        EXPECT_EQ(treeThrows, row.throws) << row.text.substr(0, 40);
        EXPECT_EQ(found, row.found) << row.text.substr(0, 40);
    }
}

TEST(BaseXML, OnlyTheExactWordTrueIsTrue)
{
    EXPECT_TRUE(BaseXML::isTrue("true"));
    // Neither case nor spaces are forgiven, and whatever is not the exact word counts as false
    // rather than as an error.
    for (const char* text : {"True", "TRUE", "1", "true ", " true", "", "yes"})
        EXPECT_FALSE(BaseXML::isTrue(text)) << '"' << text << '"';
    EXPECT_EQ(BaseXML::boolToString(true), "true");
    EXPECT_EQ(BaseXML::boolToString(false), "false");
    EXPECT_TRUE(BaseJSON::isTrue("true"));
    EXPECT_FALSE(BaseJSON::isTrue("TRUE"));
}

class RecordingJSON : public BaseJSON
{
public:
    std::vector<std::string> calls;
    void readMember(const Entry& member) override { calls.push_back(member.first + "=" + member.second.data()); }
};

TEST(BaseJSON, ReadPassesMembersAndArrayElementsInOrder)
{
    std::istringstream stream(R"({"b":"1","a":"2","list":["x","y"]})");
    BaseJSON::Tree tree;
    boost::property_tree::read_json(stream, tree);

    RecordingJSON object;
    object.read(tree);
    // An array has no text of its own, so it is reported as "list=". Its elements are seen only
    // when the array itself is read, and then with empty names.
    EXPECT_EQ(object.calls, (Calls{"b=1", "a=2", "list="}));

    RecordingJSON array;
    array.read(tree.get_child("list"));
    EXPECT_EQ(array.calls, (Calls{"=x", "=y"}));

    RecordingJSON scalar;
    scalar.read(tree.get_child("a"));
    // A scalar node has data but no members, so reading it makes no call.
    EXPECT_TRUE(scalar.calls.empty());
}

} // namespace
