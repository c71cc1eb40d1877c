#include "Model/XmlText.h"
#include "Model/XmlValues.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tree = boost::property_tree::ptree;

// Values a conforming reader would change (white space in attributes, a
// carriage return in text) are written as references, so a strict reader and
// ours read back exactly what was written; a comment stays a comment.
TEST(XmlText, WrittenValuesReadBackTheSameInAStrictReader)
{
    const std::string value = "a\tb\nc\rd <&>\"' \xC3\xA9";
    Tree tree;
    Tree& element = addElement(tree, "Root", "x\ry\nz\t" + value);
    addAttribute(element, "Value", value);
    addElement(element, "<xmlcomment>", "a--b-");
    const std::string text = writeXmlText(tree);

    QXmlStreamReader strict(QByteArray(text.data(), static_cast<int>(text.size())));
    ASSERT_TRUE(strict.readNextStartElement());
    EXPECT_EQ(strict.attributes().value("Value").toString().toStdString(), value);
    QString content;
    while (!strict.atEnd()) {
        strict.readNext();
        if (strict.isCharacters())
            content += strict.text();
    }
    EXPECT_FALSE(strict.hasError()) << strict.errorString().toStdString() << "\n" << text;
    EXPECT_EQ(content.toStdString(), "x\ry\nz\t" + value);

    const Tree back = readXmlText(text);
    EXPECT_EQ(back.get<std::string>("Root.<xmlattr>.Value"), value);
    EXPECT_EQ(back.get<std::string>("Root"), "x\ry\nz\t" + value);
}

// A CDATA section outside the root element reads as the document's own
// text, which XML has no place for: it is not written, and what is written
// reads again, strictly and in our reader.
TEST(XmlText, TextOutsideTheRootElementIsNotWritten)
{
    const Tree read = readXmlText("<![CDATA[<]]><Root>kept</Root><![CDATA[x]]>");
    EXPECT_EQ(read.data(), "<x");
    const std::string text = writeXmlText(read);
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Root>kept</Root>");

    QXmlStreamReader strict(QByteArray(text.data(), static_cast<int>(text.size())));
    while (!strict.atEnd())
        strict.readNext();
    EXPECT_FALSE(strict.hasError()) << strict.errorString().toStdString();
    EXPECT_EQ(readXmlText(text).get<std::string>("Root"), "kept");
}

// Children handed over one at a time give the text of the tree that holds
// them all: after the element's own text and children, inside the element,
// and an element left with attributes only stays empty when none come.
TEST(XmlText, StreamedChildrenWriteTheTextOfTheWholeTree)
{
    struct Case
    {
        const char* what;
        bool attribute;
        std::string text;
        bool heldChild;
        int streamed;
    };
    const Case cases[] = {
        {"attributes and streamed children", true, "", false, 3},
        {"attributes and no streamed child", true, "", false, 0},
        {"nothing but streamed children", false, "", false, 2},
        {"nothing at all", false, "", false, 0},
        {"text and a held child before them", true, "a<b", true, 2},
        {"text and no streamed child", false, "t", false, 0},
    };
    for (const Case& c : cases) {
        // The streamed child i: an element with an attribute and a text.
        const auto child = [](int i) {
            Tree element;
            addAttribute(element, "n", std::to_string(i));
            addElement(element, "V", "v&" + std::to_string(i));
            return element;
        };
        const auto shell = [&](Tree& root) -> Tree& {
            Tree& outer = addElement(root, "Outer");
            Tree& parent = addElement(outer, "List", c.text);
            if (c.attribute)
                addAttribute(parent, "kind", "x\"y");
            if (c.heldChild)
                addElement(parent, "Held", "h");
            addElement(outer, "After", "z");
            return parent;
        };
        Tree whole;
        Tree& wholeParent = shell(whole);
        for (int i = 0; i < c.streamed; ++i)
            wholeParent.push_back({"Item", child(i)});

        Tree partial;
        StreamedChildren streamed;
        streamed.parent = &shell(partial);
        int built = 0;
        streamed.make = [&](const StreamedChildren::Write& write) {
            for (int i = 0; i < c.streamed; ++i) {
                ++built;
                write("Item", child(i));
            }
        };
        std::vector<unsigned char> out;
        appendXmlText(partial, out, XmlTextBreaks::Raw, streamed);
        EXPECT_EQ(std::string(out.begin(), out.end()), writeXmlText(whole)) << c.what;
        EXPECT_EQ(built, c.streamed) << c.what;
    }
}
