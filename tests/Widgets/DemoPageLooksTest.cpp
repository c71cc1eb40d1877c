// The demo's pages as an operator sees them while devices are offline: the
// status badge of a bound widget (a 40 x 40 icon above its top-right
// corner) covers no text of another widget.
#include "Model/Converters/WidgetTypeNames.h"
#include "Model/EQZCWidgetType.h"
#include "Model/PropertyKeys.h"
#include "Model/ProjectConfig.h"
#include "View/Widgets/Button.h"
#include "View/Widgets/IStatusIndicatorDelegate.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tools/demofile/DemoProject.h"
#include "tools/demofile/DemoWidgets.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What a widget shows as text: its captions, inner texts, value labels and
// scale numbers.
const DictionaryType::Key textShownKeys[] = {WIDGET_LABEL_VISIBLE, WIDGET_TEXT_ONVISIBLE, WIDGET_TEXT_OFFVISIBLE,
                                             WIDGET_VALUELABEL_VISIBLE, WIDGET_SCALE_VALUEVISIBLE};

// The kinds whose whole face shows what their device reports (titles,
// times, modes, values): texts that a page without devices does not show.
bool showsDeviceTexts(int type)
{
    return type == WIDGETTYPE_PLAYINFO || type == WIDGETTYPE_TRANSPORT || type == WIDGETTYPE_VALUE
        || type == WIDGETTYPE_LINEEDIT || type == WIDGETTYPE_SYSTEMMONITOR;
}

// One page of the demo built as the kiosk builds it, each widget also
// without its texts, every status badge hidden.
struct DemoPage
{
    struct Entry
    {
        std::string name;
        bool bound;
        // The widget's rectangle on the page.
        QRect face;
        // The line of its caption below it, where it shows one, with a
        // badge's width on either side: a badge standing there reads as
        // this widget's.
        QRect besideCaption;
        // The widget's face where it shows device texts, else empty.
        QRect deviceTexts;
        std::unique_ptr<IWidget> widget;
        std::unique_ptr<IWidget> withoutText;
    };

    explicit DemoPage(const PageInfo& page)
    {
        for (const auto& info : page.Widgets->widgets) {
            DictionaryType properties = widgetInfoToProperties(widgetTypeToString(info->WidgetType), 0, *info);
            std::unique_ptr<IWidget> widget = createWidget(properties, true);
            if (!widget || info->WidgetType == WIDGETTYPE_SHAPE)
                continue;
            for (const DictionaryType::Key key : textShownKeys)
                if (properties.contains(key))
                    properties.set(key, 0, false);
            const QRect face(info->Left, info->Top, info->Width, info->Height);
            const bool showsCaption = info->Label && info->Label->Visible;
            const int side = StatusIndicator::iconSide;
            Entry entry {info->Name, info->Parameter && info->Parameter->slot(0).isAssigned(), face,
                         showsCaption ? QRect(face.left() - side, face.top() + face.height(), face.width() + 2 * side,
                                              DemoWidgets::ButtonCaptionRoom)
                                      : QRect(),
                         showsDeviceTexts(info->WidgetType) ? QRect(info->Left, info->Top, info->Width, info->Height)
                                                            : QRect(),
                         std::move(widget), createWidget(properties, true)};
            for (IWidget* each : {entry.widget.get(), entry.withoutText.get()}) {
                if (auto* base = dynamic_cast<WidgetBase*>(each))
                    base->setStatusIndicatorHidden(true);
                each->graphicsItem()->setVisible(false);
            }
            scene.addItem(entry.widget->graphicsItem());
            scene.addItem(entry.withoutText->graphicsItem());
            widgets.push_back(std::move(entry));
        }
    }

    // The pixels of `area` with only `widget` shown.
    QImage render(const QRect& area, IWidget& widget)
    {
        widget.graphicsItem()->setVisible(true);
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
        painter.end();
        widget.graphicsItem()->setVisible(false);
        return image;
    }

    QGraphicsScene scene {0, 0, 1024, 768};
    std::vector<Entry> widgets;
};

// Where a widget's badge stands on the page, or nothing for a widget that
// shows none.
QRect badgeOf(IWidget& widget)
{
    auto* base = dynamic_cast<WidgetBase*>(&widget);
    auto* delegate = dynamic_cast<IStatusIndicatorDelegate*>(&widget);
    if (!base || !delegate || !base->statusIndicator())
        return QRect();
    const QPoint corner = delegate->statusIndicatorPosition(base->statusIndicator());
    const QRectF square(corner - QPoint(0, StatusIndicator::iconSide),
                        QSizeF(StatusIndicator::iconSide, StatusIndicator::iconSide));
    return base->mapRectToScene(square).toAlignedRect();
}

// The badge a bound widget shows while its device is offline lies over no
// other widget's text: in its square each other widget draws the same
// pixels with its texts as without them, and no face showing device texts
// reaches into it.
TEST(DemoPageLooks, OfflineBadgesCoverNoOtherWidgetsText)
{
    const std::unique_ptr<ProjectConfig> config = DemoProject::build();
    int badges = 0;
    for (const auto& page : config->Controllers->panels.front()->Pages->pages) {
        DemoPage built(*page);
        for (const DemoPage::Entry& owner : built.widgets) {
            if (!owner.bound)
                continue;
            const QRect badge = badgeOf(*owner.widget) & built.scene.sceneRect().toRect();
            ASSERT_FALSE(badge.isEmpty()) << owner.name;
            ++badges;
            for (const DemoPage::Entry& other : built.widgets) {
                if (&other == &owner || !other.widget->graphicsItem()->sceneBoundingRect().intersects(badge))
                    continue;
                EXPECT_FALSE(other.deviceTexts.intersects(badge))
                    << "the badge of '" << owner.name << "' on page " << page->Title << " covers the face of '"
                    << other.name << "'";
                EXPECT_EQ(built.render(badge, *other.widget), built.render(badge, *other.withoutText))
                    << "the badge of '" << owner.name << "' on page " << page->Title << " covers text of '"
                    << other.name << "'";
            }
        }
    }
    EXPECT_GT(badges, 0);
}

// The badge stands clear of every other button and its caption: no other
// button's rectangle or caption line reaches into its square, so in a grid
// of buttons each keeps its corners in sight, and a badge beside the
// caption of the button above it is not read as that button's.
TEST(DemoPageLooks, OfflineBadgesStandClearOfOtherButtons)
{
    const std::unique_ptr<ProjectConfig> config = DemoProject::build();
    int buttons = 0;
    for (const auto& page : config->Controllers->panels.front()->Pages->pages) {
        DemoPage built(*page);
        int covered = 0;
        for (const DemoPage::Entry& owner : built.widgets) {
            if (!owner.bound)
                continue;
            const QRect badge = badgeOf(*owner.widget);
            ASSERT_FALSE(badge.isEmpty()) << owner.name;
            for (const DemoPage::Entry& other : built.widgets) {
                if (&other == &owner || !dynamic_cast<Button*>(other.widget.get()))
                    continue;
                ++buttons;
                if (other.besideCaption.intersects(badge))
                    ADD_FAILURE() << "the badge of '" << owner.name << "' on page " << page->Title
                                  << " stands beside the caption of '" << other.name << "'";
                if (!other.face.intersects(badge))
                    continue;
                ++covered;
                ADD_FAILURE() << "the badge of '" << owner.name << "' on page " << page->Title << " lies over '"
                              << other.name << "'";
            }
        }
        EXPECT_EQ(covered, 0) << "badges over other buttons on page " << page->Title;
    }
    EXPECT_GT(buttons, 0);
}

// Every control of a page lies inside the page's frame, which stops above
// the page buttons: rows moved apart for the badges still fit in it.
TEST(DemoPageLooks, ControlsStayInsideThePageFrame)
{
    const std::unique_ptr<ProjectConfig> config = DemoProject::build();
    for (const auto& page : config->Controllers->panels.front()->Pages->pages) {
        QRect frame;
        for (const auto& info : page->Widgets->widgets)
            if (info->WidgetType == WIDGETTYPE_SHAPE && info->Name == "Frame")
                frame = QRect(info->Left, info->Top, info->Width, info->Height);
        ASSERT_FALSE(frame.isEmpty()) << page->Title;
        for (const auto& info : page->Widgets->widgets) {
            if (info->WidgetType == WIDGETTYPE_SHAPE || info->WidgetType == WIDGETTYPE_PAGECONTROLBUTTON)
                continue;
            EXPECT_TRUE(frame.contains(QRect(info->Left, info->Top, info->Width, info->Height)))
                << "'" << info->Name << "' on page " << page->Title << " reaches out of the frame";
        }
    }
}

} // namespace
