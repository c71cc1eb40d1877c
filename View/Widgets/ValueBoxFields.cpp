/*
 * Translates a value box's settings between three forms: the property dictionary, the design
 * record and the rows of the property editor. A dictionary normally starts in defaults(),
 * readDesign() then lays a record's values over it, and writeDesign() carries them back, so the
 * two must agree on the key and stored type of each field. styleKeys() and propertyTree() only
 * list keys and touch no values. The functions keep no state between calls apart from the key
 * list, which is built once.
 */
#include "View/Widgets/ValueBoxFields.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Designs/ValueWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/StyleKeyLists.h"
#include "View/Widgets/WidgetRecordFields.h"

#include <utility>

namespace ValueBoxFields {

namespace {

std::string textOf(const DictionaryType& properties, Key key)
{
    return anyCastStringOrEmpty(properties.get(key));
}

} // namespace

// Later calls write into the dictionary that generalProperties() returns, using slot 0 where a
// slot is named. Whatever a record leaves out keeps the value set here, because
// ValueFactory::fromWidgetInfo starts from this dictionary.
DictionaryType defaults(const std::string& widgetType)
{
    using namespace DefaultWidgetProperties;
    DictionaryType properties = generalProperties(widgetType);
    setDefaultValues({WIDGET_GENERAL_PARAMREADONLY, WIDGET_GENERAL_READONLY}, properties);
    setLengthProperty(WIDGET_APPEARANCE_SIZEWIDTH, properties, 2.0);
    setLengthProperty(WIDGET_APPEARANCE_SIZEHEIGHT, properties, 1.0);
    setDefaultValues({WIDGET_APPEARANCE_LOCKASPECTRATIO, WIDGET_APPEARANCE_SHAPE, WIDGET_APPEARANCE_SHAPEPOINTS,
                      WIDGET_APPEARANCE_CORNERRADIUS, WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR,
                      WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_GRADIENTSTYLE},
                     properties);
    properties.set(WIDGET_APPEARANCE_ONCOLOR, 0, colorProperties(36, 37, 41, 255));
    setDefaultValues({WIDGET_APPEARANCE_BUTTON_ONIMAGE, WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE,
                      WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE},
                     properties);
    properties.set(WIDGET_TEXT_FONT, 0, fontDescription("Noto Sans Mono", 0.23));
    setDefaultValue(WIDGET_TEXT_ONVISIBLE, properties);
    // The design view falls back to this text when the box has nothing else to show; an operating
    // box never does.
    properties.set(WIDGET_TEXT_ONTEXT, 0, std::string("100"));
    properties.set(WIDGET_TEXT_ONCOLOR, 0, colorProperties(213, 213, 213, 255));
    setDefaultValues({WIDGET_TEXT_VALIGNMENT, WIDGET_TEXT_HALIGNMENT, WIDGET_APPEARANCE_DIRECTION_2}, properties);
    properties.set(WIDGET_LABEL_FONT, 0, defaultFontDescription());
    setDefaultValues({WIDGET_LABEL_VISIBLE, WIDGET_LABEL_TEXT, WIDGET_LABEL_COLOR, WIDGET_LABEL_VALIGNMENT,
                      WIDGET_LABEL_HALIGNMENT, WIDGET_LABEL_POSITION},
                     properties);
    setLengthProperty(WIDGET_LABEL_MARGIN, properties, 0.04);
    // The last two keys get defaults for every controller, although propertyTree() lists them for
    // the touch panel alone.
    setDefaultValues({WIDGET_CONTROL_DEVICEID, WIDGET_CONTROL_PARAMETERADDRESS, WIDGET_CONTROL_COMPONENTLABEL,
                      WIDGET_CONTROL_BEHAVIOR, WIDGET_CONTROL_PARAMETERID, WIDGET_CONTROL_VALUEWIDGETHOMEPOSITION,
                      WIDGET_CONTROL_VALUEWIDGETDISPLAYTYPE},
                     properties);
    return properties;
}

void readDesign(DictionaryType& properties, const ValueWidgetInfo& design)
{
    WidgetRecordFields::readOutline(properties, design, design.BackgroundColor.get());
    properties.set(WIDGET_TEXT_FONT, 0, Common::fontWithFallback(design.FontDescription));
    // A record without a text colour leaves the key as it was, so after defaults() the text stays
    // at 213, 213, 213.
    if (design.TextColor)
        properties.set(WIDGET_TEXT_ONCOLOR, 0, colorInfoToDictionary(*design.TextColor));
    // Alignments, direction and display type are kept as text, which writeDesign() parses back
    // into enumeration values; a new field of this sort needs both directions.
    properties.set(WIDGET_TEXT_VALIGNMENT, 0, design.getVerticalAlignment());
    properties.set(WIDGET_TEXT_HALIGNMENT, 0, design.getHorizontalAlignment());
    properties.set(WIDGET_APPEARANCE_DIRECTION_2, 0, design.getDirection());
    // Stored as a plain int because writeDesign() reads it back with anyCastIntOrZero.
    properties.set(WIDGET_CONTROL_VALUEWIDGETHOMEPOSITION, 0, int(design.HomePosition));
    properties.set(WIDGET_CONTROL_VALUEWIDGETDISPLAYTYPE, 0, design.getDisplayType());
}

void writeDesign(ValueWidgetInfo& design, const DictionaryType& properties)
{
    WidgetRecordFields::writeOutline(design, design.BackgroundColor, properties);
    design.HomePosition = anyCastIntOrZero(properties.get(WIDGET_CONTROL_VALUEWIDGETHOMEPOSITION));
    design.DisplayType = qztWidgetPrmDisplayTypeFromString(textOf(properties, WIDGET_CONTROL_VALUEWIDGETDISPLAYTYPE));
    design.FontDescription = textOf(properties, WIDGET_TEXT_FONT);
    // The design takes over the newly made colour object and lets go of the one it held before.
    design.TextColor.reset(colorInfoFromDictionary(properties, WIDGET_TEXT_ONCOLOR));
    design.VerticalAlignment = vAlignmentFromString(textOf(properties, WIDGET_TEXT_VALIGNMENT));
    design.HorizontalAlignment = hAlignmentFromString(textOf(properties, WIDGET_TEXT_HALIGNMENT));
    design.Direction = directionFromString(textOf(properties, WIDGET_APPEARANCE_DIRECTION_2));
}

const std::vector<Key>& styleKeys()
{
    // The lambda runs on the first call only; later calls return a reference to the same list, so
    // callers may keep it.
    static const std::vector<Key> keys = [] {
        // The outline's keys without the shadow effect, then the text's.
        std::vector<Key> list;
        // Filtered into a list of its own, since the outline keys come from a shared function and
        // must stay as they are there.
        for (const Key key : StyleKeyLists::outlineStyleKeys())
            if (key != WIDGET_APPEARANCE_EFFECTTYPE)
                list.push_back(key);
        list.insert(list.end(), {WIDGET_TEXT_FONT, WIDGET_TEXT_ONCOLOR, WIDGET_TEXT_VALIGNMENT, WIDGET_TEXT_HALIGNMENT});
        return StyleKeyLists::withGroups(std::move(list), {&StyleKeyLists::labelStyleKeys()});
    }();
    return keys;
}

// Rows appear under the group opened last, so a conditional item() has to stay between its own
// group() call and the next one.
PropertyTreeLayout propertyTree(bool withReadOnly, bool touchPanel)
{
    PropertyTreeLayout tree;
    tree.group(GROUP_GENERAL).item(WIDGET_GENERAL_NAME).item(WIDGET_GENERAL_TYPE);
    // The touch panel overrides withReadOnly: propertyTree(true, true) has no read-only row, while
    // propertyTree(true, false) has one after the visible switch.
    if (!touchPanel) {
        tree.item(WIDGET_GENERAL_VISIBLE);
        if (withReadOnly)
            tree.item(WIDGET_GENERAL_READONLY);
    }
    tree.group(GROUP_CONTROL)
        .item(WIDGET_CONTROL_MODEL)
        .item(WIDGET_CONTROL_DEVICEIDENTIFIER)
        .item(WIDGET_CONTROL_PARAMETERADDRESS);
    if (touchPanel)
        tree.item(WIDGET_CONTROL_VALUEWIDGETHOMEPOSITION).item(WIDGET_CONTROL_VALUEWIDGETDISPLAYTYPE);
    // The box has a single look, so its ON keys are given captions that speak simply of colour and
    // image. Some keys with defaults, such as the shape points, get no row here.
    tree.group(GROUP_APPEARANCE)
        .item(WIDGET_APPEARANCE_POSITIONX)
        .item(WIDGET_APPEARANCE_POSITIONY)
        .item(WIDGET_APPEARANCE_SIZEWIDTH)
        .item(WIDGET_APPEARANCE_SIZEHEIGHT)
        .item(WIDGET_APPEARANCE_LOCKASPECTRATIO)
        .item(WIDGET_APPEARANCE_SHAPE)
        .item(WIDGET_APPEARANCE_CORNERRADIUS)
        .item(WIDGET_APPEARANCE_BORDERSTYLE)
        .item(WIDGET_APPEARANCE_BORDERCOLOR)
        .item(WIDGET_APPEARANCE_BORDERWIDTH)
        .item(WIDGET_APPEARANCE_GRADIENTSTYLE)
        .item(WIDGET_APPEARANCE_ONCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_COLOR")
        .item(WIDGET_APPEARANCE_BUTTON_ONIMAGE, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_IMAGE")
        .item(WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE,
              "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_IMAGEEXPANSIONMODE");
    tree.group(GROUP_TEXT)
        .item(WIDGET_TEXT_FONT)
        .item(WIDGET_TEXT_ONCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_COLOR")
        .item(WIDGET_TEXT_VALIGNMENT)
        .item(WIDGET_TEXT_HALIGNMENT);
    if (touchPanel)
        return tree;
    tree.labelGroup();
    return tree;
}

} // namespace ValueBoxFields
