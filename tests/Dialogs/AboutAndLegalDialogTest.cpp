#include "View/Dialogs/DialogAbout.h"
#include "View/Dialogs/DialogLegal.h"
#include "View/Utility/Text/StringConversions.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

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
