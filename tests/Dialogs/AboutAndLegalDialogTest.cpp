#include "View/Dialogs/DialogAbout.h"
#include "View/Dialogs/DialogLegal.h"
#include "View/Utility/Text/StringConversions.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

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

TEST(LegalDialog, ShowsTheNoticeUnwrappedAndReadOnly)
{
    DialogLegal legal(nullptr);
    QTextEdit* text = legal.textEdit();
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->lineWrapMode(), QTextEdit::NoWrap);
    const QString notice = text->toPlainText();
    EXPECT_FALSE(notice.startsWith(QChar(0xFEFF))) << "the byte-order mark is not shown";
    EXPECT_TRUE(notice.contains(QStringLiteral("GNU LESSER GENERAL PUBLIC LICENSE")));
    EXPECT_EQ(legal.windowTitle(), Common::tr(QStringLiteral("ID_RESSTR_DIALOGLEGAL_TITLE")));
    EXPECT_DOUBLE_EQ(legal.aspectRatio(), 520.0 / 500.0);
}

} // namespace
