/*
 * Reads a widget's type id from its dictionary and compares ids exactly or, against a free-form
 * name, by containment of the normalized letters and digits.
 */
#include "View/Utility/Text/WidgetTypeNames.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Link/PanelLink.h"

#include <cctype>

namespace Common {

std::string widgetStyleType(const DictionaryType& widget)
{
    const std::string type = anyCastStringOrEmpty(widget.get(WIDGET_GENERAL_TYPE));
    if (type == "ID_RESSTR_WIDGETTYPE_SHAPE")
        return anyCastStringOrEmpty(widget.get(WIDGET_APPEARANCE_SHAPE));
    return type;
}

std::string normalizedTypeName(const std::string& text)
{
    std::string normalized;
    for (const char c : text) {
        // std::isalnum needs a non-negative value, so the byte is made unsigned; bytes from 0x80
        // up, such as those of UTF-8 letters, are dropped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && std::isalnum(byte))
            normalized += static_cast<char>(std::tolower(byte));
    }
    return normalized;
}

bool isSameWidgetTypeName(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    // Two ids match only when equal; containment would let an id match a longer one that starts
    // with it.
    if (b.find("ID_RESSTR_WIDGETTYPE_") != std::string::npos)
        return false;
    // For example, "On/Off Button" becomes "onoffbutton", which the normalized
    // ID_RESSTR_WIDGETTYPE_ONOFFBUTTON contains.
    const std::string needle = normalizedTypeName(b);
    // An empty needle would be contained in every name and match any type.
    return !needle.empty() && normalizedTypeName(a).find(needle) != std::string::npos;
}

bool isDirectSetOrRecallButton(const std::string& widgetType)
{
    return widgetType == "ID_RESSTR_WIDGETTYPE_DIRECTSETBUTTON" || widgetType == "ID_RESSTR_WIDGETTYPE_RECALLBUTTON";
}

bool isNonTouchParameterWidget(const std::string& widgetType)
{
    const PanelLink& link = PanelLink::current();
    if (link.controllerType(link.currentPanelAndPage().first) == 2)
        return false;
    return widgetType == "ID_RESSTR_WIDGETTYPE_ONOFFBUTTON" || widgetType == "ID_RESSTR_WIDGETTYPE_SLIDER"
        || isDirectSetOrRecallButton(widgetType);
}

} // namespace Common
