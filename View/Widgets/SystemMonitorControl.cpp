/*
 * Turns the tile's touches into opening the monitoring page. Press, move and release go to the
 * latched touch handler, which reports back through pressed(); there the graphics check decides
 * between the page and an error box.
 */
#include "View/Widgets/SystemMonitorControl.h"

#include "View/Dialogs/CustomMessageBox.h"
#include "View/Monitoring/QZMSClientFacade.h"
#include "View/Utility/Geometry/WidgetHelpers.h"
#include "View/Utility/System/MonitoringAddress.h"
#include "View/Utility/System/OperatingSystemServices.h"
#include "View/Utility/System/ShellHooks.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/ButtonTouchHandlerLatched.h"
#include "View/Widgets/IWidget.h"

#include <QGraphicsView>
#include <QPointer>

namespace {

SystemMonitorControl::GraphicsCheck& graphicsCheck()
{
    // One check shared by the controls; it starts out empty, which selects the built-in probe.
    static SystemMonitorControl::GraphicsCheck check;
    return check;
}

bool graphicsSuffice()
{
    // The web engine draws through OpenGL: the probe creates a context and
    // asks for a version of 3 or more.
    const SystemMonitorControl::GraphicsCheck& check = graphicsCheck();
    return check ? check() : Common::isDirect3D11Available();
}

} // namespace

SystemMonitorControl::SystemMonitorControl(IWidget* widget)
    : m_widget(widget)
    , m_touchHandler(std::make_unique<ButtonTouchHandlerLatched>(this, widget))
{
}

SystemMonitorControl::~SystemMonitorControl() = default;

void SystemMonitorControl::setGraphicsCheck(GraphicsCheck check)
{
    // Takes effect at the next completed touch, also for tiles that already exist, because the
    // check is looked up each time.
    graphicsCheck() = std::move(check);
}

void SystemMonitorControl::handlePress(const QPointF&)
{
    m_touchHandler->press();
}

void SystemMonitorControl::handleMove(const QPointF& point)
{
    m_touchHandler->move(point.toPoint());
}

void SystemMonitorControl::handleRelease(const QPointF&)
{
    m_touchHandler->release();
}

void SystemMonitorControl::pressed()
{
    // A tile on no scene, or on one no view shows, gets a dialog without
    // parent.
    QGraphicsView* parent = Common::firstViewOf(m_widget->graphicsItem());
    // Asked at each touch and not remembered here, so a failed check does not block later
    // attempts.
    if (!graphicsSuffice()) {
        CustomMessageBox::error(
            parent,
            Common::tr(QStringLiteral(
                "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_SYSTEMMONITOR_UNSUPPORTEDDIRECTXVERSION")),
            Common::tr(QStringLiteral("ID_RESSTR_CUSTOMMESSAGEBOX_TITLEERROR")));
        return;
    }
    // With no hook installed, the touch ends without opening anything.
    if (const auto& show = ShellHooks::instance().showMonitoringPage)
        show(parent, Common::monitoringWebUrl());
}
