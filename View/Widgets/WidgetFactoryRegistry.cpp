/*
 * Maps widget-type ids to factories and sends each create or convert request to the factory of its
 * type. The requests read the id from the dictionary or the widget, or take it from the caller,
 * and look it up with exactWidgetFactory; only widgetFactory accepts loose names. An id without a
 * factory yields an empty result rather than an error. The last two functions are helpers that
 * copy a project widget's parameter slots into a dictionary.
 */
#include "View/Widgets/WidgetFactoryRegistry.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Link/PanelLink.h"
#include "View/Utility/Text/WidgetTypeNames.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/IWidgetFactory.h"
#include "View/Widgets/ButtonFactoryAlbumArt.h"
#include "View/Widgets/ButtonFactoryContactList.h"
#include "View/Widgets/ButtonFactoryDialer.h"
#include "View/Widgets/ButtonFactoryDirectPlay.h"
#include "View/Widgets/ButtonFactoryDirectSet.h"
#include "View/Widgets/ButtonFactoryIncDec.h"
#include "View/Widgets/ButtonFactoryOnOff.h"
#include "View/Widgets/ButtonFactoryPageControl.h"
#include "View/Widgets/ButtonFactoryRecall.h"
#include "View/Widgets/DialFactory.h"
#include "View/Widgets/ButtonFactoryRecentList.h"
#include "View/Widgets/ButtonFactorySourceAndPGM.h"
#include "View/Widgets/ButtonFactoryTrackList.h"
#include "View/Widgets/ImageFactory.h"
#include "View/Widgets/LineEditFactory.h"
#include "View/Widgets/IndicatorFactory.h"
#include "View/Widgets/LineFactory.h"
#include "View/Widgets/MeterFactory.h"
#include "View/Widgets/SliderFactory.h"
#include "View/Widgets/PlayInfoFactory.h"
#include "View/Widgets/ShapeFactory.h"
#include "View/Widgets/SystemMonitorFactory.h"
#include "View/Widgets/TransportFactory.h"
#include "View/Widgets/VellmarFactory.h"
#include "View/Widgets/ValueFactory.h"

#include <map>

namespace {

using Registry = std::map<std::string, IWidgetFactory*>;

// Every widget kind a page can hold, by its widget-type resource id; a new
// kind adds its line here.
Registry filledRegistry()
{
    // The map orders the entries by id, whatever their order here, and the first-match rule of
    // widgetFactory depends on that order. An id can stand only once, since the map keeps one
    // entry per key. The map does not own the factories it points to.
    return {
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_IMAGE", &ImageFactory::instance()},
        {"ID_RESSTR_WIDGETTYPE_LINE", &LineFactory::instance()},
        {"ID_RESSTR_WIDGETTYPE_ONOFFBUTTON", &ButtonFactoryOnOff::instance()},
        {"ID_RESSTR_WIDGETTYPE_DIRECTSETBUTTON", &ButtonFactoryDirectSet::instance()},
        {"ID_RESSTR_WIDGETTYPE_PAGECONTROLBUTTON", &ButtonFactoryPageControl::instance()},
        {"ID_RESSTR_WIDGETTYPE_RECALLBUTTON", &ButtonFactoryRecall::instance()},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_INCDECBUTTON", &ButtonFactoryIncDec::instance()},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_DIRECTPLAYBUTTON", &ButtonFactoryDirectPlay::instance()},
        {"ID_RESSTR_WIDGETTYPE_SLIDER", &SliderFactory::instance()},
        {"ID_RESSTR_WIDGETTYPE_DIAL", &DialFactory::instance()},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT", &LineEditFactory::instance()},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE", &ValueFactory::instance()},
        {"ID_RESSTR_WIDGETTYPE_METER", &MeterFactory::instance()},
        {"ID_RESSTR_WIDGETTYPE_INDICATOR", &IndicatorFactory::instance()},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO", &PlayInfoFactory::instance()},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRANSPORT", &TransportFactory::instance()},
        {"ID_RESSTR_WIDGETTYPE_SHAPE", &ShapeFactory::instance()},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_SYSTEMMONITOR", &SystemMonitorFactory::instance()},
        {"ID_RESSTR_WIDGETTYPE_VELLMAR", &VellmarFactory::instance()},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRACKLISTBUTTON", &ButtonFactoryTrackList::instance()},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_CONTACTLISTBUTTON", &ButtonFactoryContactList::instance()},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_RECENTLISTBUTTON", &ButtonFactoryRecentList::instance()},
        {"ID_RESSTR_WIDGETTYPE_DIALER", &ButtonFactoryDialer::instance()},
        {"ID_RESSTR_WIDGETTYPE_SOURCEANDPGMBUTTON", &ButtonFactorySourceAndPGM::instance()},
        {"ID_RESSTR_WIDGETTYPE_ALBUMART", &ButtonFactoryAlbumArt::instance()},
    };
}

// Filled once on first use (thread-safe) and read-only afterwards.
const Registry& registry()
{
    static const Registry entries = filledRegistry();
    return entries;
}

} // namespace

IWidgetFactory* widgetFactory(const std::string& typeName)
{
    // A loose name can be part of several ids ("line" of the line and of the
    // line edit): an id that ends with it names that kind and wins.
    const std::string name = Common::normalizedTypeName(typeName);
    // Holds the first loose match as the fallback while the loop goes on looking for an id that
    // ends with the name.
    IWidgetFactory* first = nullptr;
    for (const auto& [id, factory] : registry()) {
        if (!Common::isSameWidgetTypeName(id, typeName))
            continue;
        const std::string kind = Common::normalizedTypeName(id);
        // The size test must come before the compare: the sizes are unsigned, so a name longer
        // than the kind would wrap the start position. For a kind of 10 characters and a name of
        // 4, the last 4 from position 6 are compared.
        if (id == typeName || (kind.size() >= name.size() && kind.compare(kind.size() - name.size(), name.size(), name) == 0))
            return factory;
        if (!first)
            first = factory;
    }
    return first;
}

IWidgetFactory* exactWidgetFactory(const std::string& typeId)
{
    // The map compares the text as it stands, so a difference in case or an added space finds
    // nothing.
    const auto found = registry().find(typeId);
    return found == registry().end() ? nullptr : found->second;
}

std::vector<std::string> registeredWidgetTypes()
{
    std::vector<std::string> ids;
    for (const auto& entry : registry())
        ids.push_back(entry.first);
    return ids;
}

std::string widgetTypeOf(const DictionaryType& properties)
{
    return anyCastStringOrEmpty(properties.get(WIDGET_GENERAL_TYPE));
}

std::unique_ptr<IWidget> createWidget(const DictionaryType& properties, bool operate)
{
    // A missing type reads as empty text, which no entry has as its id, so it ends in null like an
    // unknown one.
    IWidgetFactory* factory = exactWidgetFactory(widgetTypeOf(properties));
    return factory ? factory->createWidget(properties, operate) : nullptr;
}

WidgetControlPtr createWidgetControl(IWidget* widget, StatusIndicator* statusIndicator)
{
    if (!widget)
        return nullptr;
    // The type is read from the widget's own properties, so the control comes from the factory
    // registered for the type the widget holds now.
    IWidgetFactory* factory = exactWidgetFactory(widgetTypeOf(widget->getProperties()));
    return factory ? factory->createControl(widget, statusIndicator) : nullptr;
}

std::string widgetTypeName(const DictionaryType& properties)
{
    IWidgetFactory* factory = exactWidgetFactory(widgetTypeOf(properties));
    return factory ? factory->widgetTypeName(properties) : std::string();
}

DictionaryType widgetInfoToProperties(const std::string& typeId, int controllerType, const WidgetInfo& widget)
{
    // The caller gives the type here, because the dictionary that would hold it is what this call
    // builds.
    IWidgetFactory* factory = exactWidgetFactory(typeId);
    return factory ? factory->fromWidgetInfo(controllerType, widget) : DictionaryType();
}

std::unique_ptr<WidgetInfo> propertiesToWidgetInfo(const DictionaryType& properties)
{
    IWidgetFactory* factory = exactWidgetFactory(widgetTypeOf(properties));
    return factory ? factory->toWidgetInfo(properties) : nullptr;
}

void collectStyleKeys(const DictionaryType& properties, std::vector<DictionaryType::Key>& keys)
{
    IWidgetFactory* factory = exactWidgetFactory(widgetTypeOf(properties));
    if (!factory)
        return;
    const PanelLink& link = PanelLink::current();
    // Only the first half of the pair, the panel, decides the controller type; the page plays no
    // part.
    const int controllerType = link.controllerType(link.currentPanelAndPage().first);
    for (const DictionaryType::Key key : factory->styleKeys()) {
        // Keys are added behind what the caller's list already holds, without a check for
        // duplicates, so collecting over several widgets can repeat a key.
        if (!factory->isKeyHidden(controllerType, key))
            keys.push_back(key);
    }
}

void readParameterProperties(DictionaryType& properties, const WidgetInfo& widget, int& count)
{
    // An empty function stands for no callback; the shared loop tests for it before calling.
    readParameterPropertiesWithCallback(properties, widget, count, {});
}

void readParameterPropertiesWithCallback(DictionaryType& properties, const WidgetInfo& widget, int& count,
                                         const std::function<void(DictionaryType&, int, int)>& afterEach)
{
    // The caller's count is overwritten, so numbering starts at 0, and a widget without parameter
    // data leaves it at 0.
    count = 0;
    if (!widget.Parameter)
        return;
    for (std::size_t slot = 0; slot < WidgetParamInfo::SlotCount; ++slot) {
        const WidgetParamInfoPerParam& parameter = widget.Parameter->slot(slot);
        if (!parameter.isAssigned())
            continue;
        // The value index counts assigned slots only. With slots 0 and 2 assigned, their values go
        // to indices 0 and 1, and afterEach receives 0, 0 and then 1, 2. All four keys use the
        // same index, so one index names the same parameter in each.
        const auto index = static_cast<unsigned>(count);
        properties.set(WIDGET_CONTROL_DEVICEID, index, deviceIdToPropertyValue(parameter.DeviceId));
        properties.set(WIDGET_CONTROL_PARAMETERADDRESS, index, parameter.Address);
        properties.set(WIDGET_CONTROL_PARAMETERID, index, parameter.ParameterId);
        properties.set(WIDGET_CONTROL_COMPONENTLABEL, index, parameter.ComponentLabel);
        // Raised before the callback, so a callback that looks at the caller's count finds this
        // parameter included; the index passed on is therefore count - 1.
        ++count;
        if (afterEach)
            afterEach(properties, count - 1, static_cast<int>(slot));
    }
}
