#include "View/QZCApplication.h"

#include "View/Utility/Link/ControllerLink.h"
#include "View/Utility/Text/ResourceCatalogue.h"
#include "View/Widgets/WidgetConverterServices.h"

QZCApplication::QZCApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    ResourceCatalogue::initialize();
    // The model's page conversions build and read widgets through the
    // widget factories from now on.
    WidgetConverterServices::install();
}

QZCApplication::~QZCApplication() = default;

bool QZCApplication::isUserActivity(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
    case QEvent::HoverMove:
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseRelease:
    case QEvent::GraphicsSceneWheel:
        return true;
    default:
        return false;
    }
}

QZCApplication* QZCApplication::instance()
{
    return dynamic_cast<QZCApplication*>(QCoreApplication::instance());
}

bool QZCApplication::eventFilter(QObject* watched, QEvent* event)
{
    if (isUserActivity(event->type()))
        ControllerLink::current().notifyUserActivity();
    return QApplication::eventFilter(watched, event);
}
