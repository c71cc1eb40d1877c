// When the status icon shows, as one table over status, panel options and
// mode; then setting the status from another thread, placing and painting.
#include "WidgetTestSupport.h"

#include "View/Utility/Images/ResourceImagesCache.h"

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

struct Anchor : IStatusIndicatorDelegate
{
    QPoint statusIndicatorPosition(StatusIndicator*) override { return point; }
    void statusIndicatorChanged() override { ++changes; }
    QPoint point {60, 50};
    int changes = 0;
};

struct VisibilityCase
{
    const char* name;
    int status;
    bool noAssignOption;
    bool offlineOption;
    bool hiddenAfterStatus;
    // setHidden(false) then, while operating and in the editor's mode 2.
    bool hiddenAfterShowOperating;
    bool hiddenAfterShowEditing;
};

void PrintTo(const VisibilityCase& c, std::ostream* os)
{
    *os << c.name;
}

class StatusVisibility : public ::testing::TestWithParam<VisibilityCase>
{
};

} // namespace

TEST_P(StatusVisibility, FollowsStatusOptionsAndMode)
{
    const VisibilityCase& c = GetParam();
    RecordingControllerLink link;
    link.noAssignIndicator = c.noAssignOption;
    link.offlineIndicator = c.offlineOption;
    Anchor anchor;
    StatusIndicator indicator(&anchor);
    indicator.setDeviceStatus(c.status);
    EXPECT_EQ(indicator.isHidden(), c.hiddenAfterStatus);
    link.currentMode = 3;
    indicator.setHidden(false);
    EXPECT_EQ(indicator.isHidden(), c.hiddenAfterShowOperating);
    link.currentMode = 2;
    indicator.setHidden(false);
    EXPECT_EQ(indicator.isHidden(), c.hiddenAfterShowEditing);
    indicator.setHidden(true);
    EXPECT_TRUE(indicator.isHidden());
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatusVisibility,
    ::testing::Values(VisibilityCase {"NotAssignedOptionOff", 0, false, true, true, false, false},
                      VisibilityCase {"NotAssignedOptionOn", 0, true, false, false, false, false},
                      VisibilityCase {"Normal", 1, true, true, true, false, false},
                      VisibilityCase {"OfflineOptionOff", 2, true, false, true, true, false},
                      VisibilityCase {"OfflineOptionOn", 2, false, true, false, false, false},
                      VisibilityCase {"EmergencyOptionsOff", 3, false, false, false, false, false},
                      VisibilityCase {"UnknownStatusKeepsTheFlag", 7, false, false, false, false, false}),
    [](const ::testing::TestParamInfo<VisibilityCase>& info) { return std::string(info.param.name); });

// A control reports from the controller's worker: the status is there at
// once, the panel options are read on the GUI thread, and the widget hears
// of every change once.
TEST(StatusIndicator, AStatusSetOnAnotherThreadTakesEffectOnTheGuiThread)
{
    RecordingControllerLink link;
    Anchor anchor;
    StatusIndicator indicator(&anchor);
    indicator.setHidden(false);
    std::thread worker([&] {
        indicator.setDeviceStatus(StatusIndicator::Offline);
        indicator.setDeviceStatus(StatusIndicator::Offline);
    });
    worker.join();
    EXPECT_EQ(indicator.deviceStatus(), StatusIndicator::Offline);
    EXPECT_EQ(anchor.changes, 0);
    EXPECT_TRUE(processUntil([&] { return anchor.changes == 2; }));
    EXPECT_TRUE(indicator.isHidden()) << "offline icons are off for the panel";
}

TEST(StatusIndicator, SitsAboveTheAnchorAndPaintsTheIconOfItsStatus)
{
    RecordingControllerLink link;
    Anchor anchor;
    StatusIndicator indicator(&anchor);
    indicator.setDeviceStatus(StatusIndicator::Emergency);
    indicator.updatePosition();
    EXPECT_EQ(indicator.position(), QPoint(60, 10)) << "the anchor is the icon's lower-left corner";
    const auto paint = [&] { return render({120, 80}, [&](QPainter& p) { indicator.paint(&p); }); };
    const QRect icon = drawnBounds(paint());
    EXPECT_FALSE(icon.isEmpty());
    EXPECT_TRUE(QRect(60, 10, 40, 40).contains(icon));

    indicator.setDeviceStatus(StatusIndicator::Normal);
    anchor.point = QPoint(0, 0);
    indicator.updatePosition();
    EXPECT_EQ(indicator.position(), QPoint(60, 10)) << "a normal status is not moved";
    EXPECT_EQ(drawnBounds(paint()), QRect());
    indicator.setDeviceStatus(StatusIndicator::Emergency);
    indicator.setHidden(true);
    EXPECT_EQ(drawnBounds(paint()), QRect());
}

// The icons come from pictures of at least twice the icon's side, so that
// a page shown enlarged (full screen) scales them down, never up into
// visible blocks.
TEST(StatusIndicator, IconPicturesHaveTheDetailOfAnEnlargedPage)
{
    for (const char* path : {":/images/widgets/widget_status_no_assign.png", ":/images/widgets/widget_status_offline.png",
                             ":/images/widgets/widget_status_emergency.png"}) {
        const QPixmap* picture = ResourceImagesCache::instance().pixmap(QString::fromLatin1(path));
        ASSERT_NE(picture, nullptr) << path;
        EXPECT_GE(picture->width(), 2 * StatusIndicator::iconSide) << path;
        EXPECT_GE(picture->height(), 2 * StatusIndicator::iconSide) << path;
    }
}
