/*
 * Connects the widget layer to the code that needs it when the application object is made, then
 * watches input while events are dispatched. The constructor hands over functions, not results, so
 * widget defaults, type names and style keys are looked up when the master style asks for them.
 * eventFilter() sorts events by type through isUserActivity() and tells the session link of those
 * that count.
 */
#include "View/QZCApplication.h"

#include "View/Utility/Link/SessionLink.h"
#include "View/Utility/Styles/MasterStyle.h"
#include "View/Utility/System/ShellHooks.h"
#include "View/Utility/Text/ResourceCatalogue.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/WidgetConverterServices.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

QZCApplication::QZCApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    ResourceCatalogue::initialize();
    // The model's page conversions build and read widgets through the
    // widget factories from now on.
    WidgetConverterServices::install();
    // The master style takes a type's defaults, name and style keys from the
    // widget factories.
    MasterStyle::WidgetLayer layer;
    layer.defaultWidgetProperties = [](const std::string& styleType) {
        return DefaultWidgetProperties::defaultWidgetProperties(styleType);
    };
    layer.widgetTypeName = [](const DictionaryType& properties) { return ::widgetTypeName(properties); };
    layer.collectStyleKeys = [](const DictionaryType& properties, std::vector<MasterStyle::Key>& keys) {
        ::collectStyleKeys(properties, keys);
    };
    MasterStyle::setProgramWidgetLayer(std::move(layer));
    // Dialogs ask here whether the main window has been shown.
    ShellHooks::instance().mainWindowShown = [this] { return mainWindowShown; };
}

QZCApplication::~QZCApplication()
{
    // The hook's lambda captures this object, so it must be gone before the object is.
    ShellHooks::instance().mainWindowShown = nullptr;
}

bool QZCApplication::isUserActivity(QEvent::Type type)
{
    // One physical press can match more than once, as a widget event and again as the
    // graphics-scene event made from it.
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
    // The cast also yields null while no application object exists, so callers have to check the
    // result.
    return dynamic_cast<QZCApplication*>(QCoreApplication::instance());
}

bool QZCApplication::eventFilter(QObject* watched, QEvent* event)
{
    // Reported before the event is delivered, whatever its receiver then does with it.
    if (isUserActivity(event->type()))
        SessionLink::current().notifyUserActivity();
    return QApplication::eventFilter(watched, event);
}
