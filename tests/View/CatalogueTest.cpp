#include "View/Utility/Text/StringConversions.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextDocument>
#include <QXmlStreamReader>

// The catalogue source is one file that every part of the program adds to:
// its ids must stay sorted and unique, and each must come through lrelease.
TEST(Catalogue, SourceIdsAreSortedUniqueAndCompiled)
{
    QFile source(QStringLiteral(KIOSK_CATALOGUE_SOURCE));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&source);
    QStringList ids;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("source"))
            ids << xml.readElementText();
    }
    ASSERT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    ASSERT_GT(ids.size(), 100);
    for (int i = 1; i < ids.size(); ++i)
        EXPECT_LT(ids.at(i - 1), ids.at(i)) << "out of order or repeated: " << qPrintable(ids.at(i));
    for (const QString& id : ids)
        EXPECT_NE(Common::tr(id), id) << qPrintable(id);
}

TEST(Catalogue, QuotedTexts)
{
    struct Case { const char* id; const char* text; };
    const Case cases[] = {
        {"ID_RESSTR_APPLICATION_DODAZEVUVKIOSK", "Halcyra Control KIOSK"},
        {"ID_RESSTR_APPLICATION_VERSION", "3.12.0.193"},
        {"ID_RESSTR_DIALOGMESSAGEBOX_NOSAVEBTN", "Don't Save"},
        {"ID_RESSTR_RECENTFILESAREA_SAVECHANGES", "Do you want to save changes to this project file before closing?"},
        {"ID_RESSTR_SUBWINDOWDEVICES_LABELMANUALID", "%1 (IP : %2)"},
        {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_4X3", "4:3 (Landscape)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Common::tr(QString::fromLatin1(c.id)), QString::fromUtf8(c.text));
}

// The view shows its catalogue texts as plain text (its labels and tool tips
// never guess), which shows them exactly as Qt's guess did only while none
// looks like rich text: a text with markup would show its tags. The one
// text of our own markup is the monitoring settings link, shown as rich
// text on purpose.
TEST(Catalogue, OnlyTheMonitoringLinkLooksLikeRichText)
{
    QFile source(QStringLiteral(KIOSK_CATALOGUE_SOURCE));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&source);
    QStringList rich;
    int texts = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("source")) {
            const QString id = xml.readElementText();
            ++texts;
            if (Qt::mightBeRichText(Common::tr(id)))
                rich << id;
        }
    }
    ASSERT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    ASSERT_GT(texts, 100);
    EXPECT_EQ(rich.join(QLatin1Char(' ')).toStdString(), "ID_RESSTR_PROPERTIESEDITOR_SETUP_LABELLINKQZCENTRECONFIG");
}
