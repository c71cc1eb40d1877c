#include "View/Dialogs/CustomDialogTitleBar.h"
#include "View/Dialogs/DialogAuthenticate.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/StringConversions.h"

#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

// The code dialog's title names the file it opens: shown whole, the dialog
// growing for it, up to a limit beyond which a very long name is elided.
TEST(DialogAuthenticate, TheTitleShowsTheWholeFileName)
{
    const QString prefix = Common::tr(QStringLiteral("ID_RESSTR_DIALOGAUTHENTICATE_TITLE2"));
    for (const QString& name : {QStringLiteral("Demo.kqzc"), QStringLiteral("Main Hall Stage Left Rack.kqzc")}) {
        DialogAuthenticate dialog(nullptr, QStringLiteral("/panels/") + name);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.titleBar()->titleLabel()->text(), prefix + name);
    }
    DialogAuthenticate longName(nullptr, QStringLiteral("/panels/") + QString(300, QLatin1Char('n')) + ".kqzc");
    longName.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&longName));
    EXPECT_LE(longName.width(), Common::scaledSize(DialogAuthenticate::kMaximumWidth));
    EXPECT_NE(longName.titleBar()->titleLabel()->text(), longName.titleBar()->title());
}

// The hint under the choices shows on one line, in the dialog of setup and
// of leaving full screen (no file name widens it) as in the one that opens
// a file.
TEST(DialogAuthenticate, TheHintShowsOnOneLine)
{
    const QString text = Common::tr(QStringLiteral("ID_RESSTR_DIALOGAUTHENTICATE_CODE"));
    for (const QString& path : {QString(), QStringLiteral("/panels/Hall.kqzc")}) {
        SCOPED_TRACE(path.toStdString());
        DialogAuthenticate dialog(nullptr, path);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QLabel* hint = nullptr;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text() == text)
                hint = label;
        }
        ASSERT_NE(hint, nullptr);
        EXPECT_LE(hint->fontMetrics().horizontalAdvance(text), hint->contentsRect().width());
        EXPECT_LT(hint->height(), 2 * hint->fontMetrics().lineSpacing());
    }
}

namespace {

bool isDark(QRgb pixel)
{
    return qGray(pixel) < 110;
}

// The dark pixels' bounds in and around where the style puts the radio
// button's indicator: what the indicator draws of its outline.
QRect indicatorIn(const QImage& shot, const QWidget& dialog, QRadioButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect place = button.style()
                            ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &button)
                            .translated(button.mapTo(&dialog, QPoint(0, 0)))
                            .adjusted(-2, -2, 2, 2);
    QRect bounds;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            if (isDark(shot.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

// The level is one choice of two: two radio buttons that exclude each other,
// one of them chosen. Each looks like one: a round indicator, whose corners
// show the dialog behind it (a check box's square one fills them), filled in
// its middle when chosen.
TEST(DialogAuthenticate, TheLevelIsOneChoiceOfTwoWithRoundIndicators)
{
    DialogAuthenticate dialog(nullptr, QStringLiteral("/panels/Hall.kqzc"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QRadioButton& administrator = *dialog.administratorButton();
    QRadioButton& powerUser = *dialog.powerUserButton();
    EXPECT_EQ(administrator.text(), QStringLiteral("Administrator"));
    EXPECT_EQ(powerUser.text(), QStringLiteral("Power User"));
    EXPECT_TRUE(administrator.autoExclusive());
    EXPECT_TRUE(powerUser.autoExclusive());
    EXPECT_EQ(administrator.parentWidget(), powerUser.parentWidget()) << "one group";
    EXPECT_TRUE(powerUser.isChecked()) << "the kiosk chooses power user";
    EXPECT_FALSE(administrator.isChecked());

    for (int round = 0; round < 2; ++round) {
        const QImage shot = dialog.grab().toImage();
        for (QRadioButton* button : {&administrator, &powerUser}) {
            SCOPED_TRACE(button->text().toStdString());
            const QRect box = indicatorIn(shot, dialog, *button);
            ASSERT_GE(box.width(), 10);
            ASSERT_GE(box.height(), 10);
            for (const QPoint corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
                EXPECT_FALSE(isDark(shot.pixel(corner))) << "corner " << corner.x() << "," << corner.y();
            const QPoint middle = box.center();
            EXPECT_TRUE(isDark(shot.pixel(box.left(), middle.y()))) << "the outline's left";
            EXPECT_TRUE(isDark(shot.pixel(middle.x(), box.top()))) << "the outline's top";
            EXPECT_EQ(isDark(shot.pixel(middle)), button->isChecked()) << "filled exactly when chosen";
        }
        // The other choice, taken with a touch, leaves the first.
        QTest::mouseClick(&administrator, Qt::LeftButton);
        EXPECT_TRUE(administrator.isChecked());
        EXPECT_FALSE(powerUser.isChecked());
        EXPECT_EQ(dialog.authorityLevel(), 1);
    }
}
