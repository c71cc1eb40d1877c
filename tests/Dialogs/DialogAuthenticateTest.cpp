#include "View/Dialogs/CustomDialogTitleBar.h"
#include "View/Dialogs/DialogAuthenticate.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/StringConversions.h"

#include <QLabel>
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
