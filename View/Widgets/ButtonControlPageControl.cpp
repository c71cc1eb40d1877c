/*
 * Runs a panel command at an accepted touch: a page jump, the home page, the screen lock or
 * closing the controller file. The constructor reads the action and page once; isTargetValid()
 * then decides both whether the not-assigned icon shows and whether a press does anything. The
 * page list is asked anew at each check, so a press goes by the panel that is current at that
 * moment.
 */
#include "View/Widgets/ButtonControlPageControl.h"

#include "Model/PropertyKeys.h"
#include "View/Dialogs/AccessCheck.h"
#include "View/Utility/Link/PanelLink.h"
#include "View/Utility/Link/SessionLink.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Geometry/WidgetHelpers.h"
#include "View/Widgets/IPageJumpTarget.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/StatusIndicator.h"

#include <QGraphicsView>
#include <QMetaObject>

#include <algorithm>

namespace {

const char* const pageJump = "ID_RESSTR_LISTS_PAGECONTROLACTION_PAGEJUMP";
const char* const home = "ID_RESSTR_LISTS_PAGECONTROLACTION_HOME";
const char* const logOff = "ID_RESSTR_LISTS_PAGECONTROLACTION_LOGOFF";
const char* const closeFile = "ID_RESSTR_LISTS_PAGECONTROLACTION_CLOSE";
constexpr int noFileMode = 1;

bool isPageOfCurrentPanel(int pageId)
{
    const PanelLink& link = PanelLink::current();
    const std::vector<int> pages = link.pageIds(link.currentPanelAndPage().first);
    return std::find(pages.begin(), pages.end(), pageId) != pages.end();
}

} // namespace

ButtonControlPageControl::ButtonControlPageControl(IWidget* widget, StatusIndicator* statusIndicator)
    : ButtonControlBase(widget, statusIndicator, false, TouchKind::Latched)
{
    const DictionaryType properties = widget->getProperties();
    if (properties.contains(WIDGET_CONTROL_PAGEID))
        m_pageId = anyCastIntOrZero(properties.get(WIDGET_CONTROL_PAGEID));
    if (properties.contains(WIDGET_CONTROL_PAGECONTROLACTION))
        m_action = anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_PAGECONTROLACTION));
    if (!statusIndicator)
        return;
    // The button hides the icon of a page-control button; a button that
    // cannot act shows the not-assigned icon.
    statusIndicator->setDeviceStatus(StatusIndicator::NotAssigned);
    statusIndicator->setHidden(isTargetValid());
}

bool ButtonControlPageControl::isTargetValid() const
{
    if (m_action != pageJump)
        return !m_action.empty();
    // Only a jump needs a page, and -1 means that no page id was set.
    return m_pageId != -1 && isPageOfCurrentPanel(m_pageId);
}

void ButtonControlPageControl::pressed()
{
    if (!isTargetValid())
        return;
    PanelLink& link = PanelLink::current();
    if (m_action == closeFile) {
        closeControllerFile();
    } else if (m_action == home) {
        const int homePage = link.homePageId(link.currentPanelAndPage().first);
        // The home page gets its own check because isTargetValid() looks only at m_pageId.
        if (isPageOfCurrentPanel(homePage))
            jumpToPage(homePage);
    } else if (m_action == logOff) {
        SessionLink::current().lockScreen();
    } else if (m_action == pageJump) {
        jumpToPage(m_pageId);
    }
}

// The order matters: without an accepted code the operator does not reach the save question, and a
// refusal there leaves both the screen lock and the mode as they were.
void ButtonControlPageControl::closeControllerFile()
{
    // The administrator or power-user code, through the same check (and
    // back-off) as every other road out of operation.
    if (!Common::checkAccessCode(view()))
        return;
    SessionLink& link = SessionLink::current();
    // Closing keeps the project's changes only if the operator saves them.
    if (!Common::confirmSaveChanges(view()))
        return;
    link.stopScreenLock();
    link.setMode(noFileMode);
}

void ButtonControlPageControl::jumpToPage(int pageId)
{
    QGraphicsView* shown = view();
    QWidget* area = shown ? shown->parentWidget() : nullptr;
    // The queued call runs from the event loop, so the jump does not happen inside the button's
    // own press handling. Qt drops the call if area is destroyed first, which matters because
    // target is a plain pointer to that same object.
    if (auto* target = dynamic_cast<IPageJumpTarget*>(area))
        QMetaObject::invokeMethod(area, [target, pageId] { target->jumpToPageID(pageId); }, Qt::QueuedConnection);
}

QGraphicsView* ButtonControlPageControl::view()
{
    // The QPointer turns null when the view is destroyed, so a later call looks for one again.
    if (!m_view)
        m_view = Common::firstViewOf(widget()->graphicsItem());
    return m_view;
}
