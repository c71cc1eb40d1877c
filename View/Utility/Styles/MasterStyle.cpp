/*
 * Keeps one property dictionary per widget type, the style from which default properties are
 * taken. The styles start as copies of built-in ones and are overlaid with those stored in the
 * project. Lengths taken from a widget are converted from its panel to a fixed reference page, and
 * defaultProperties converts them from that page again when a style is used. setStyleFromWidget
 * and removeMissingImages write the result back to the project, whereas setStyle, resetToDefaults
 * and loadFromProject change only the styles in memory.
 */
#include "View/Utility/Styles/MasterStyle.h"

#include "Controller/ControllerFacade.h"
#include "Model/PropertyKeyTable.h"
#include "View/Utility/Geometry/GeometryFunctions.h"
#include "View/Utility/Geometry/MeasurementUnits.h"
#include "View/Utility/System/OperatingSystemServices.h"
#include "View/Utility/Properties/PropertyDictionaryFunctions.h"
#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Text/WidgetTypeNames.h"

#include <QRect>

#include <utility>

namespace {

// These three values describe the reference page to which stored lengths belong. Storing and
// reading must use the same ones: changing them would give the lengths in existing projects
// another physical size.
const QString referenceDisplaySize = QStringLiteral("12.3");
const QString referenceAspectRatio = QStringLiteral("ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X2");
constexpr int referenceControllerType = 0;
// For this type the on-image is left out both when a widget becomes the style and when default
// properties are read from it.
const std::string imageWidgetType = "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_IMAGE";
// In an image pair this text marks a project image, and the number beside it is the image's id,
// with -1 for no image.
const std::string projectImageType = "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS";

using ImagePair = std::pair<std::string, int>;

// Resets the project-image references among the values that name an image
// the project no longer has, also inside nested dictionaries and lists of
// them; true when any was reset.
bool resetMissingImages(DictionaryType& dictionary);

// Handles a single value and calls resetMissingImages for nested dictionaries, so the two recurse
// to whatever depth the values have. The value is changed in place, and only when the result is
// true.
bool resetMissingImage(DictionaryType::Key key, boost::any& value)
{
    if (Common::isImageProperty(key)) {
        // The pointer form of any_cast gives null for a value of another type instead of throwing,
        // so an image key holding something else is simply left alone.
        const auto* pair = boost::any_cast<ImagePair>(&value);
        // Only references to project images can go missing; built-in
        // pictures always exist.
        if (!pair || pair->first != projectImageType || pair->second == -1
            || QZCFileImagesCache::instance().imageInfo(pair->second))
            return false;
        value = ImagePair(projectImageType, -1);
        return true;
    }
    if (auto* nested = boost::any_cast<DictionaryType>(&value))
        return resetMissingImages(*nested);
    if (auto* list = boost::any_cast<DictionaryTypeList>(&value)) {
        bool changed = false;
        // The call stands before "|| changed" on purpose: the other way round, short-circuiting
        // would skip all entries after the first one that was reset.
        for (DictionaryType& entry : *list)
            changed = resetMissingImages(entry) || changed;
        return changed;
    }
    return false;
}

bool resetMissingImages(DictionaryType& dictionary)
{
    bool changed = false;
    // Changes go into a copy, since the dictionary must not be modified while forEachFirstValue
    // walks it. The copy replaces the original only when something was reset. Only the first value
    // of each key is examined and written back, at index 0.
    DictionaryType updated = dictionary;
    dictionary.forEachFirstValue([&](DictionaryType::Key key, const boost::any& first) {
        boost::any value = first;
        if (resetMissingImage(key, value)) {
            updated.set(key, 0, value);
            changed = true;
        }
    });
    if (changed)
        dictionary = std::move(updated);
    return changed;
}

} // namespace

// The shared object holds no controller pointer, so controller() asks the shell for its facade at
// each use. An object made with an explicit controller uses that one throughout and does not own
// it.
MasterStyle& MasterStyle::instance()
{
    static MasterStyle style(nullptr, programWidgetLayer());
    return style;
}

MasterStyle::MasterStyle(ControllerFacade& controller, WidgetLayer widgetLayer)
    : MasterStyle(&controller, std::move(widgetLayer))
{
}

MasterStyle::MasterStyle(ControllerFacade* controller, WidgetLayer widgetLayer)
    : m_controller(controller)
    , m_widgetLayer(std::move(widgetLayer))
{
    // Must come after m_widgetLayer is set, because building the built-in styles calls its
    // functions. The project is not read here; that takes a call of loadFromProject.
    resetToDefaults();
}

ControllerFacade& MasterStyle::controller() const
{
    return m_controller ? *m_controller : Shell::facade();
}

MasterStyle::~MasterStyle() = default;

std::vector<MasterStyle::StyleTypeRow> MasterStyle::styleTypeTable()
{
    return styleTypeTable(Common::isKioskCoreInstalled());
}

// The last two columns are the starting position, which builtInStyles writes into each style; it
// can be negative, as the -240 of the play info row. The style type is the key under which the
// style is stored. The three types that depend on the kiosk core are appended at the end, so the
// other rows keep their order with or without it.
std::vector<MasterStyle::StyleTypeRow> MasterStyle::styleTypeTable(bool withKioskCore)
{
    std::vector<StyleTypeRow> rows{
        {"ID_RESSTR_WIDGETTYPE_RECALLBUTTON", ":/images/widget_device_icon/Button.svg", true, 300, 250},
        {"ID_RESSTR_WIDGETTYPE_PAGECONTROLBUTTON", ":/images/widget_device_icon/Button.svg", true, 300, 250},
        {"ID_RESSTR_WIDGETTYPE_DIRECTSETBUTTON", ":/images/widget_device_icon/Button.svg", false, 300, 250},
        {"ID_RESSTR_WIDGETTYPE_ONOFFBUTTON", ":/images/widget_device_icon/Button.svg", true, 300, 250},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_INCDECBUTTON", ":/images/widget_device_icon/Button.svg", true, 300,
         250},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_DIRECTPLAYBUTTON", ":/images/widget_device_icon/Button.svg", true,
         300, 250},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO", ":/images/widget_device_icon/PlayInfo.svg", true, -240,
         220},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRANSPORT", ":/images/widget_device_icon/Transport.svg", true, -240,
         220},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRACKLISTBUTTON", ":/images/widget_device_icon/TrackList.svg", true,
         300, 250},
        {"ID_RESSTR_WIDGETTYPE_SLIDER", ":/images/widget_device_icon/Slider.svg", true, 285, 75},
        {"ID_RESSTR_WIDGETTYPE_DIAL", ":/images/widget_device_icon/Dial.svg", false, 270, 230},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE", ":/images/widget_device_icon/Value.svg", true, 270, 280},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT", ":/images/widget_device_icon/LineEdit.svg", false, 270,
         280},
        {"ID_RESSTR_WIDGETTYPE_METER", ":/images/widget_device_icon/Meter.svg", true, 300, 100},
        {"ID_RESSTR_WIDGETTYPE_INDICATOR", ":/images/widget_device_icon/Indicator.svg", true, 300, 250},
        {"ID_RESSTR_WIDGETTYPE_LINE", ":/images/widget_device_icon/Line.svg", false, 400, 250},
        {"ID_RESSTR_LISTS_SHAPE_RECTANGLE", ":/images/widget_device_icon/Shape.svg", true, 300, 250},
        {"ID_RESSTR_LISTS_SHAPE_ELLIPSE", ":/images/widget_device_icon/Ellipse.svg", true, 300, 250},
        {"ID_RESSTR_LISTS_SHAPE_POLYGON", ":/images/widget_device_icon/Polygon.svg", true, 300, 250},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_IMAGE", ":/images/widget_device_icon/Image.svg", true, 300, 250},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_SYSTEMMONITOR", ":/images/widget_device_icon/SystemMonitor.svg", false,
         300, 250},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_CONTACTLISTBUTTON", ":/images/widget_device_icon/ContactList.svg",
         false, 300, 250},
        {"ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_RECENTLISTBUTTON", ":/images/widget_device_icon/RecentList.svg",
         false, 300, 250},
        {"ID_RESSTR_WIDGETTYPE_DIALER", ":/images/widget_device_icon/Dialer.svg", false, 300, 250},
    };
    if (withKioskCore) {
        rows.push_back(
            {"ID_RESSTR_WIDGETTYPE_SOURCEANDPGMBUTTON", ":/images/widget_device_icon/SourceAndPGM.svg", false, 300, 250});
        rows.push_back({"ID_RESSTR_WIDGETTYPE_ALBUMART", ":/images/widget_device_icon/AlbumArt.svg", false, 300, 250});
        rows.push_back({"ID_RESSTR_WIDGETTYPE_VELLMAR", ":/images/widget_device_icon/Vellmar.svg", false, 300, 250});
    }
    return rows;
}

// Built at the first call and then kept for the life of the object, including the translated names
// in the texts. The flag, not the map's emptiness, tells whether the work was done.
const MasterStyle::StyleMap& MasterStyle::builtInStyles()
{
    if (m_builtInStylesMade)
        return m_builtInStyles;
    m_builtInStylesMade = true;
    for (const StyleTypeRow& row : styleTypeTable()) {
        const std::string type = row.styleType;
        // The functions of the widget layer are optional: without this one the style starts empty
        // and holds only what is set below.
        DictionaryType d =
            m_widgetLayer.defaultWidgetProperties ? m_widgetLayer.defaultWidgetProperties(type) : DictionaryType();
        d.set(WIDGET_APPEARANCE_POSITIONX, 0, static_cast<int>(row.x));
        d.set(WIDGET_APPEARANCE_POSITIONY, 0, static_cast<int>(row.y));
        if (Common::isDirectSetOrRecallButton(type))
            d.set(WIDGET_CONTROL_INDICATORMODE, 0, std::string("ID_RESSTR_LISTS_INDICATORMODE_STATEFUL"));
        // The name is looked up from the dictionary, not from the type, so this has to follow the
        // filling of d.
        const std::string nameId = m_widgetLayer.widgetTypeName ? m_widgetLayer.widgetTypeName(d) : std::string();
        const std::string name = Common::toUtf8StdString(Common::tr(Common::toQString(nameId)));
        // These two types keep the on-text of their default properties; their off-text and label
        // still receive the type's name.
        const bool keepsOnText = type == "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE"
            || type == "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT";
        if (!keepsOnText)
            d.set(WIDGET_TEXT_ONTEXT, 0, name);
        d.set(WIDGET_TEXT_OFFTEXT, 0, name);
        d.set(WIDGET_LABEL_TEXT, 0, name);
        m_builtInStyles[type] = std::move(d);
    }
    return m_builtInStyles;
}

void MasterStyle::resetToDefaults()
{
    // A copy, so that later edits of the styles leave the built-in ones intact. The project is not
    // touched until something calls saveToProject.
    m_styles = builtInStyles();
}

DictionaryTypeList MasterStyle::builtInStyleList()
{
    DictionaryTypeList list;
    for (const auto& entry : builtInStyles())
        list.push_back(entry.second);
    return list;
}

DictionaryTypeList MasterStyle::styles() const
{
    DictionaryTypeList list;
    for (const auto& entry : m_styles)
        list.push_back(entry.second);
    return list;
}

// Returns a copy, with lengths still in pixels of the reference page; an unknown type gives an
// empty dictionary. Use defaultProperties for converted values.
DictionaryType MasterStyle::style(const std::string& styleType) const
{
    const auto found = m_styles.find(styleType);
    return found == m_styles.end() ? DictionaryType() : found->second;
}

// Replaces the whole dictionary without converting anything, so its lengths must already be in
// pixels of the reference page. Nothing is saved to the project.
void MasterStyle::setStyle(const std::string& styleType, const DictionaryType& dictionary)
{
    m_styles[styleType] = dictionary;
}

void MasterStyle::loadFromProject()
{
    const DictionaryType project = controller().getMasterStyleProperties();
    const DictionaryTypeList widgets = anyCastDictionaryListOrEmpty(project.get(PAGE_WIDGETS));
    // A project without stored styles gives the built-in ones. Otherwise each stored widget
    // replaces the style of its type as a whole, and types the project does not mention keep their
    // present style.
    if (widgets.empty()) {
        resetToDefaults();
        return;
    }
    // Taken by value because the widget is altered and then moved into the map.
    for (DictionaryType widget : widgets) {
        widget.set(WIDGET_KEY19, 0, 0);
        // The type is worked out from the widget's own properties, before the widget is moved
        // away. Widgets without a type are skipped, and of several with the same type the last one
        // stays.
        const std::string type = Common::widgetStyleType(widget);
        if (!type.empty())
            m_styles[type] = std::move(widget);
    }
}

void MasterStyle::saveToProject()
{
    // The existing properties are read first and only the widget list is replaced, so everything
    // else stored with the master style survives the write.
    DictionaryType project = controller().getMasterStyleProperties();
    project.set(PAGE_WIDGETS, 0, styles());
    controller().setMasterStyle(project);
}

// Stores one widget value in the style, with lengths converted to the reference page. `value` is a
// copy, so the widget that it came from is not altered. Values that are neither lengths nor fonts
// are stored as they are.
void MasterStyle::storeWidgetValue(DictionaryType& style, Key key, boost::any value,
                                   const std::string& panelDisplaySize, const std::string& panelAspectRatio,
                                   int controllerType) const
{
    const QString displaySize = Common::toQString(panelDisplaySize);
    const QString aspectRatio = Common::toQString(panelAspectRatio);
    // Goes through centimetres so that a length keeps its physical size: pixels of the given panel
    // become centimetres, and these become pixels of the reference page.
    const auto toReferencePage = [&](int length, const QString& size, const QString& ratio, int type) {
        const double centimetres = Common::pixelsToCentimeters(length, size, ratio, type);
        return Common::centimetersToPixels(centimetres, referenceDisplaySize, referenceAspectRatio,
                                           referenceControllerType);
    };
    // The type is tested before the cast because any_cast by value throws on a mismatch; a size
    // held as anything but an int is stored unconverted.
    if (Common::isSizePositionProperty(key) && value.type() == typeid(int)) {
        int length = toReferencePage(boost::any_cast<int>(value), displaySize, aspectRatio, controllerType);
        // Scaling down can round a thin line to 0 pixels; 1 is the least that is stored, so the
        // scale stays visible.
        if (key == WIDGET_SCALE_WIDTH && length < 1)
            length = 1;
        value = length;
    } else if (Common::isFontProperty(key) && value.type() == typeid(std::string)) {
        value = Common::toUtf8StdString(Common::transformCommaSeparatedList(
            Common::toQString(boost::any_cast<std::string>(value)), displaySize, aspectRatio, controllerType,
            toReferencePage));
    }
    Common::setPropertyValue(key, value, style);
}

// Merges the widget into the style: the first value of each of its keys overwrites the style's,
// and keys the widget lacks keep their value. A type without a style gets a new one. The lengths
// are read as pixels of the current panel, so that panel must be the one the widget belongs to.
void MasterStyle::setStyleFromWidget(const std::string& styleType, const DictionaryType& widget)
{
    const int panelId = controller().getCurrentPanelAndPage().first;
    const std::string displaySize = controller().getPanelDisplaySize(panelId);
    const std::string aspectRatio = controller().getPanelAspectRatioText(panelId);
    const int controllerType = controller().getControllerType(panelId);
    DictionaryType& style = m_styles[styleType];
    widget.forEachFirstValue([&](Key key, const boost::any& value) {
        if (styleType == imageWidgetType && key == WIDGET_APPEARANCE_BUTTON_ONIMAGE)
            return;
        // This has to run before storeWidgetValue below, which overwrites the old direction that
        // the new one is compared with. The geometry comes from the style and is already in pixels
        // of the reference page, so it is written back directly instead of being converted a
        // second time.
        if (key == WIDGET_APPEARANCE_DIRECTION) {
            boost::any current;
            Common::findPropertyValue(style, key, current);
            QRect geometry = Common::geometryFromDictionary(style);
            if (Common::rotateGeometryForDirection(anyCastStringOrEmpty(value), anyCastStringOrEmpty(current),
                                                   geometry)) {
                Common::setPropertyValue(WIDGET_APPEARANCE_POSITIONX, geometry.x(), style);
                Common::setPropertyValue(WIDGET_APPEARANCE_POSITIONY, geometry.y(), style);
                Common::setPropertyValue(WIDGET_APPEARANCE_SIZEWIDTH, geometry.width(), style);
                Common::setPropertyValue(WIDGET_APPEARANCE_SIZEHEIGHT, geometry.height(), style);
            }
        }
        storeWidgetValue(style, key, value, displaySize, aspectRatio, controllerType);
    });
    // Once, after the walk, and for the styles of all types, so earlier unsaved setStyle changes
    // are written as well.
    saveToProject();
}

// The way back from storage: picks the keys that the widget layer names for this style and
// converts their lengths from the reference page. Without a collecting function the result is
// empty.
DictionaryType MasterStyle::defaultProperties(const std::string& styleType) const
{
    const DictionaryType source = style(styleType);
    DictionaryType result;
    if (!m_widgetLayer.collectStyleKeys)
        return result;
    std::vector<Key> keys;
    m_widgetLayer.collectStyleKeys(source, keys);
    for (const Key key : keys) {
        if (styleType == imageWidgetType && key == WIDGET_APPEARANCE_BUTTON_ONIMAGE)
            continue;
        boost::any value;
        // Keys the style has no value for are left out of the result rather than set to an empty
        // value.
        if (!Common::findPropertyValue(source, key, value))
            continue;
        if (Common::isSizePositionProperty(key) && value.type() == typeid(int)) {
            int length = Common::convertLengthForPage(boost::any_cast<int>(value), referenceDisplaySize,
                                                      referenceAspectRatio, referenceControllerType);
            // The same lower limit as when storing, needed again because this second conversion
            // can also round down to 0.
            if (key == WIDGET_SCALE_WIDTH && length <= 0)
                length = 1;
            value = length;
        } else if (Common::isFontProperty(key) && value.type() == typeid(std::string)) {
            value = Common::toUtf8StdString(Common::convertLengthListForPage(
                Common::toQString(boost::any_cast<std::string>(value)), referenceDisplaySize, referenceAspectRatio,
                referenceControllerType));
        }
        result.set(key, 0, value);
    }
    return result;
}

// Goes through the styles of all types and then saves, whether or not a reference was reset.
void MasterStyle::removeMissingImages()
{
    for (auto& entry : m_styles)
        resetMissingImages(entry.second);
    saveToProject();
}
