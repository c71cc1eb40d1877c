#include "View/Utility/Text/StringConversions.h"

#include <gtest/gtest.h>

#include <QFile>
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
