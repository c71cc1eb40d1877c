/*
 * Adds the play settings and the confirmation to the shared one-look button. readOwnDesign copies
 * them from the design record to the property keys and writeOwnDesign does the reverse, turning
 * the texts of behaviour, target and mode back into values. The interval changes type on the way:
 * it is text in the record and a double in the dictionary. On a touch panel the confirmation keys
 * are unsupported, and the tree leaves them out together with the parameter address.
 */
#include "View/Widgets/ButtonFactoryDirectPlay.h"

#include "Model/Designs/DirectPlayButtonWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/PropertyKeyTable.h"
#include "Model/WidgetInfo.h"
#include "View/Widgets/ButtonControlDirectPlay.h"
#include "View/Widgets/DefaultWidgetProperties.h"

#include <QString>

#include <cstdlib>

namespace {

// The leading decimal number of a text (blanks skipped, the rest ignored);
// the key's default when it starts with none.
double intervalSeconds(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // strtod leaves end at begin when it read no number, which tells an unreadable text from a
    // real zero: "0" gives 0.0, while "abc" or an empty text gives the key's default.
    if (end == begin) {
        const boost::any fallback = Common::propertyDefaultValue(WIDGET_CONTROL_PLAYINTERVALSEC);
        // The pointer form of any_cast gives null instead of throwing when the default is not a
        // double. The pointer refers into fallback, which is why that is a named local.
        const double* seconds = boost::any_cast<double>(&fallback);
        return seconds ? *seconds : 0.0;
    }
    return value;
}

} // namespace

ButtonFactoryDirectPlay::ButtonFactoryDirectPlay()
    : ButtonFactory("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_DIRECTPLAYBUTTON", WIDGETTYPE_DIRECTPLAYBUTTON, Looks::One,
                    true)
{
}

ButtonFactoryDirectPlay& ButtonFactoryDirectPlay::instance()
{
    static ButtonFactoryDirectPlay factory;
    return factory;
}

WidgetControlPtr ButtonFactoryDirectPlay::createControl(IWidget* widget, StatusIndicator* statusIndicator)
{
    return makeWidgetControl<ButtonControlDirectPlay>(widget, statusIndicator);
}

void ButtonFactoryDirectPlay::addOwnDefaults(DictionaryType& properties) const
{
    // Covers the same eight keys that readOwnDesign sets, so they are present even when the record
    // holds no direct-play design.
    DefaultWidgetProperties::setDefaultValues(
        {WIDGET_CONTROL_CONFIRMATIONENABLE, WIDGET_CONTROL_CONFIRMATIONTEXT, WIDGET_CONTROL_PLAYBEHAVIOR,
         WIDGET_CONTROL_PLAYTARGET, WIDGET_CONTROL_PLAYMODE, WIDGET_CONTROL_PLAYBACKFROMTOP,
         WIDGET_CONTROL_PLAYINTERVALSEC, WIDGET_CONTROL_PLAYTARGETNAME},
        properties);
}

void ButtonFactoryDirectPlay::readOwnDesign(DictionaryType& properties, const WidgetInfo& widget)
{
    const auto* design = widget.design<DirectPlayButtonWidgetInfo>();
    // With a design of another kind the defaults stay in place, and the parameters are not read
    // either.
    if (!design)
        return;
    properties.set(WIDGET_CONTROL_CONFIRMATIONENABLE, 0, design->Confirmation);
    properties.set(WIDGET_CONTROL_CONFIRMATIONTEXT, 0, design->ConfirmationText);
    properties.set(WIDGET_CONTROL_PLAYBEHAVIOR, 0, design->getSdOneshotPlayBehavior());
    properties.set(WIDGET_CONTROL_PLAYTARGET, 0, design->getSdOneshotTargetAttributeType());
    properties.set(WIDGET_CONTROL_PLAYMODE, 0, design->getSdOneshotPlayMode());
    properties.set(WIDGET_CONTROL_PLAYBACKFROMTOP, 0, design->SdOneshotTopPlay);
    properties.set(WIDGET_CONTROL_PLAYINTERVALSEC, 0, intervalSeconds(design->SdOneshotIntervalSec));
    properties.set(WIDGET_CONTROL_PLAYTARGETNAME, 0, design->SdOneshotTargetName);
    readParameters(properties, widget);
}

std::unique_ptr<BaseButtonWidgetInfo> ButtonFactoryDirectPlay::writeOwnDesign(const DictionaryType& properties) const
{
    auto design = std::make_unique<DirectPlayButtonWidgetInfo>();
    const auto textOf = [&properties](Key key) { return anyCastStringOrEmpty(properties.get(key)); };
    design->Confirmation = anyCastBoolOrFalse(properties.get(WIDGET_CONTROL_CONFIRMATIONENABLE));
    design->ConfirmationText = textOf(WIDGET_CONTROL_CONFIRMATIONTEXT);
    design->SdOneshotPlayBehavior = directPlayBehaviorFromString(textOf(WIDGET_CONTROL_PLAYBEHAVIOR));
    design->SdOneshotTargetAttributeType = directPlayTargetFromString(textOf(WIDGET_CONTROL_PLAYTARGET));
    design->SdOneshotPlayMode = directPlayModeFromString(textOf(WIDGET_CONTROL_PLAYMODE));
    design->SdOneshotTopPlay = anyCastBoolOrFalse(properties.get(WIDGET_CONTROL_PLAYBACKFROMTOP));
    const boost::any& interval = properties.get(WIDGET_CONTROL_PLAYINTERVALSEC);
    // A missing interval, or one stored as another type such as int, gives null and is written as
    // "0.00".
    const double* seconds = boost::any_cast<double>(&interval);
    // Two decimals, with a point in any locale: 1.5 is stored as "1.50" and 2.346 as "2.35", so
    // finer steps are lost in the record.
    design->SdOneshotIntervalSec = QString::number(seconds ? *seconds : 0.0, 'f', 2).toStdString();
    design->SdOneshotTargetName = textOf(WIDGET_CONTROL_PLAYTARGETNAME);
    return design;
}

// Consulted by isKeyUnsupported for the touch panel only; on other controllers both keys are
// supported.
bool ButtonFactoryDirectPlay::isOwnKeyUnsupported(Key key) const
{
    return key == WIDGET_CONTROL_CONFIRMATIONENABLE || key == WIDGET_CONTROL_CONFIRMATIONTEXT;
}

void ButtonFactoryDirectPlay::addControlItems(PropertyTreeLayout& tree, int controllerType,
                                              const DictionaryType&) const
{
    // The items are listed one by one instead of through addParameterBlock, because the address
    // depends on the controller and the parameter key range is not offered.
    tree.item(WIDGET_CONTROL_MODEL).item(WIDGET_CONTROL_DEVICEIDENTIFIER);
    // Controller type 2 is the touch panel, the same value that ButtonFactory tests for.
    if (controllerType != 2)
        tree.item(WIDGET_CONTROL_PARAMETERADDRESS);
    tree.item(WIDGET_CONTROL_PLAYBEHAVIOR)
        .item(WIDGET_CONTROL_PLAYTARGET)
        .item(WIDGET_CONTROL_PLAYMODE)
        .item(WIDGET_CONTROL_PLAYBACKFROMTOP)
        .item(WIDGET_CONTROL_PLAYINTERVALSEC)
        .item(WIDGET_CONTROL_PLAYTARGETNAME);
    // Matches isOwnKeyUnsupported, so the tree offers no confirmation where its keys are
    // unsupported; the two have to be changed together.
    if (controllerType != 2)
        tree.item(WIDGET_CONTROL_CONFIRMATIONENABLE).item(WIDGET_CONTROL_CONFIRMATIONTEXT);
}
