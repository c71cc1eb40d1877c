#include "View/Dialogs/DialogAbout.h"
#include "View/Dialogs/DialogLegal.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/StringConversions.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(AboutDialog, KioskRoleShowsItsNameAndAThreePartVersion)
{
    EXPECT_EQ(DialogAbout::shortVersion(QStringLiteral("3.12.0.193")), QStringLiteral("3.12.0"));
    DialogAbout about(nullptr);
    const QString name = Common::tr(QStringLiteral("ID_RESSTR_APPLICATION_DODAZEVUVKIOSK"));
    const QString version = Common::tr(QStringLiteral("ID_RESSTR_APPLICATION_VERSION"));
    ASSERT_EQ(version.count(QLatin1Char('.')), 3) << "a four-part version in the catalogue";
    EXPECT_EQ(about.versionLabel()->text(), name + QStringLiteral(" Ver.") + DialogAbout::shortVersion(version));
    EXPECT_EQ(about.noticeLabel()->text(), Common::tr(QStringLiteral("ID_RESSTR_DIALOGABOUT_COPYRIGHT")));
    EXPECT_EQ(about.versionLabel()->palette().color(QPalette::Inactive, QPalette::WindowText), QColor(1, 62, 45));
    EXPECT_FALSE(about.pictureLabel()->pixmap(Qt::ReturnByValue).isNull()) << "the kiosk splash picture";
    EXPECT_TRUE(about.windowFlags().testFlag(Qt::SplashScreen));
}

TEST(AboutDialog, AClickAnywhereClosesIt)
{
    for (const char* target : {"label", "picture", "dialog"}) {
        DialogAbout about(nullptr);
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        QWidget* widget = std::string(target) == "label" ? static_cast<QWidget*>(about.versionLabel())
            : std::string(target) == "picture"           ? static_cast<QWidget*>(about.pictureLabel())
                                                         : static_cast<QWidget*>(&about);
        QTest::mouseClick(widget, Qt::LeftButton);
        EXPECT_FALSE(about.isVisible()) << target;
    }
}

namespace {

// WCAG relative luminance of a colour.
double luminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

} // namespace

// The version reads against the picture behind it, the dialog has a visible
// close button, and the window system knows it by the application's name.
TEST(AboutDialog, TheVersionIsReadableAVisibleButtonClosesItAndItCarriesTheName)
{
    DialogAbout about(nullptr);
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const QImage picture = about.pictureLabel()->grab().toImage();
    const QRect version = about.versionLabel()->geometry();
    const QColor text = about.versionLabel()->palette().color(QPalette::Active, QPalette::WindowText);
    // The picture's colour just left of the text, where nothing is drawn
    // over it.
    const QColor behind = picture.pixelColor(std::max(1, version.left() - 4), version.center().y());
    EXPECT_GE(contrast(text, behind), 4.5) << behind.name().toStdString();

    EXPECT_EQ(about.windowTitle(), Common::tr(QStringLiteral("ID_RESSTR_APPLICATION_DODAZEVUVKIOSK")));
    ASSERT_NE(about.closeButton(), nullptr);
    EXPECT_TRUE(about.closeButton()->isVisible());
    EXPECT_TRUE(about.rect().contains(about.closeButton()->geometry()));
    QTest::mouseClick(about.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

TEST(LegalDialog, ShowsTheNoticeWrappedToTheBoxAndReadOnly)
{
    DialogLegal legal(nullptr);
    QTextEdit* text = legal.textEdit();
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_NE(text->lineWrapMode(), QTextEdit::NoWrap);
    const QString notice = text->toPlainText();
    EXPECT_FALSE(notice.startsWith(QChar(0xFEFF))) << "the byte-order mark is not shown";
    EXPECT_TRUE(notice.contains(QStringLiteral("GNU LESSER GENERAL PUBLIC LICENSE")));
    EXPECT_EQ(legal.windowTitle(), Common::tr(QStringLiteral("ID_RESSTR_DIALOGLEGAL_TITLE")));
    EXPECT_DOUBLE_EQ(legal.aspectRatio(), 520.0 / 500.0);
}

// The lines of a block as the box lays them out (the box lays out the
// document bit by bit, as it shows).
const QTextLayout& laidOut(const QTextEdit& text, const QTextBlock& block)
{
    text.document()->documentLayout()->blockBoundingRect(block);
    return *block.layout();
}

// Where the screen has the room, the dialog opens wide enough to show each
// line of the notice whole, as the notice lays it out, with nothing to
// scroll sideways.
TEST(LegalDialog, OpensShowingEachLineOfTheNoticeWhole)
{
    DialogLegal legal(nullptr);
    legal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&legal));
    QTextEdit& text = *legal.textEdit();
    EXPECT_EQ(text.horizontalScrollBar()->maximum(), 0) << "nothing to scroll sideways";
    for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next())
        EXPECT_EQ(laidOut(text, block).lineCount(), 1) << "\"" << block.text().toStdString() << "\" shows on one line";
}

// The notice shows as written, every space and line break kept; in a box
// narrower than its lines (a screen narrower than the notice), they wrap at
// the box's edge (nothing to scroll sideways), and a line that begins with
// spaces (an indented paragraph or item of the licence) goes on under its
// own first letter.
TEST(LegalDialog, WrapsLongLinesUnderTheirOwnIndent)
{
    QFile file(QStringLiteral(":/legal.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString written = QString::fromUtf8(file.readAll());
    written.remove(QChar(0xFEFF));

    DialogLegal legal(nullptr);
    legal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&legal));
    legal.setMinimumSize(0, 0);
    legal.resize(Common::scaledSize(300), legal.height());
    QCoreApplication::processEvents();
    QTextEdit& text = *legal.textEdit();
    EXPECT_EQ(text.toPlainText(), written) << "the notice as written";
    EXPECT_EQ(text.horizontalScrollBar()->maximum(), 0) << "nothing to scroll sideways";

    const auto left = [&](int position) {
        QTextCursor cursor(text.document());
        cursor.setPosition(position);
        return text.cursorRect(cursor).left();
    };
    int indentedAndWrapped = 0;
    for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        int spaces = 0;
        while (spaces < line.size() && line.at(spaces) == QLatin1Char(' '))
            ++spaces;
        const QTextLayout& layout = laidOut(text, block);
        if (spaces == 0 || spaces == line.size() || layout.lineCount() < 2)
            continue;
        ++indentedAndWrapped;
        const int firstLetter = left(block.position() + spaces);
        for (int i = 1; i < layout.lineCount(); ++i) {
            EXPECT_NEAR(left(block.position() + layout.lineAt(i).textStart()), firstLetter, 1)
                << "line " << i << " of \"" << line.toStdString() << "\"";
        }
    }
    EXPECT_GT(indentedAndWrapped, 0) << "the box is narrower than some indented line";
}

} // namespace
