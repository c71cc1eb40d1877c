#include "Model/XmlText.h"
#include "Model/XmlValues.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <string>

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
