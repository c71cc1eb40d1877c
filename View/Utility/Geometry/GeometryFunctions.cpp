/*
 * Turns stored widget properties into Qt geometry and layout values. The functions keep no state
 * between calls and are independent of each other. Ids are compared as whole strings, and an id
 * that matches no case falls to a default instead of failing.
 */
#include "View/Utility/Geometry/GeometryFunctions.h"

#include "Model/PropertyKeys.h"

namespace Common {

QRect geometryFromDictionary(const DictionaryType& widget)
{
    return QRect(anyCastIntOrZero(widget.get(WIDGET_APPEARANCE_POSITIONX)),
                 anyCastIntOrZero(widget.get(WIDGET_APPEARANCE_POSITIONY)),
                 anyCastIntOrZero(widget.get(WIDGET_APPEARANCE_SIZEWIDTH)),
                 anyCastIntOrZero(widget.get(WIDGET_APPEARANCE_SIZEHEIGHT)));
}

Qt::Alignment alignmentFromIds(const std::string& horizontalId, const std::string& verticalId)
{
    // Centre is the starting value, so an unknown or empty horizontal id stays centred; the
    // vertical flag is then added to whichever was chosen.
    Qt::Alignment alignment = Qt::AlignHCenter;
    if (horizontalId == "ID_RESSTR_LISTS_HALIGNMENT_LEFT")
        alignment = Qt::AlignLeft;
    else if (horizontalId == "ID_RESSTR_LISTS_HALIGNMENT_RIGHT")
        alignment = Qt::AlignRight;
    if (verticalId == "ID_RESSTR_LISTS_VALIGNMENT_TOP")
        return alignment | Qt::AlignTop;
    if (verticalId == "ID_RESSTR_LISTS_VALIGNMENT_BOTTOM")
        return alignment | Qt::AlignBottom;
    return alignment | Qt::AlignVCenter;
}

Qt::AspectRatioMode aspectRatioModeFromExpansionMode(const std::string& expansionModeId)
{
    if (expansionModeId == "ID_RESSTR_LISTS_EXPANSIONMODE_NONE" || expansionModeId == "ID_RESSTR_LISTS_EXPANSIONMODE_FULL")
        return Qt::IgnoreAspectRatio;
    if (expansionModeId == "ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFILL")
        return Qt::KeepAspectRatioByExpanding;
    return Qt::KeepAspectRatio;
}

bool rotateGeometryForDirection(const std::string& newDirectionId, const std::string& oldDirectionId, QRect& rect)
{
    static const std::string zeroDegrees = "ID_RESSTR_LISTS_DIRECTION_ZERODEGREES";
    if (newDirectionId == oldDirectionId || (newDirectionId != zeroDegrees && oldDirectionId != zeroDegrees))
        return false;
    // Doubles keep the halves of odd sides. A rectangle at (10, 20) of 100 x 40 becomes one at
    // (40, -10) of 40 x 100, its centre still at (60, 40).
    const double x = rect.x(), y = rect.y(), width = rect.width(), height = rect.height();
    // Converting to int truncates toward zero.
    rect = QRect(static_cast<int>(x + width / 2 - height / 2), static_cast<int>(y + height / 2 - width / 2),
                 rect.height(), rect.width());
    return true;
}

} // namespace Common
