/*
 * Gives a controller's enumeration settings as text and maps all the listed settings to XML. One
 * schema serves reading and writing, so both use the same names and places. The pass-code setting
 * is the exception in its conversions: reading accepts older spellings that have their own
 * function here.
 */
#include "Model/PanelGlobal.h"

#include "Model/Enumerations.h"
#include "Model/SizeElement.h"

namespace {

// Files of older versions store the pass-code setting as its English text.
int passCodeSettingFromStored(const std::string& text)
{
    // The two phrases must match exactly, including case and spaces. Any other text falls through
    // to the ordinary conversion, which handles the current form.
    if (text == "Use Project Pass Code")
        return PASSCODESETTINGTYPE_PROJECT;
    if (text == "Use Controller Pass Code")
        return PASSCODESETTINGTYPE_CONTROLLER;
    return passCodeSettingTypeFromString(text);
}

} // namespace

std::string PanelGlobal::getInheritSetupPassword() const
{
    // The schema writes with this same converter, so the text returned here equals the stored
    // attribute.
    return passCodeSettingTypeToString(InheritSetupPassword);
}

std::string PanelGlobal::getMonitoringServiceIPSettingText() const
{
    return qzCentreIpSettingTypeToString(QZMonitoringServiceIPSetting);
}

std::string PanelGlobal::getMonitoringServiceDestinationText() const
{
    return qzCentreDestinationTypeToString(QZMonitoringServiceDestination);
}

const XmlSchema<PanelGlobal>& PanelGlobal::schema()
{
    using S = XmlSchema<PanelGlobal>;
    using P = PanelGlobal;
    // Built on the first call and kept until the program ends. The items refer to members of the
    // class and not to one record, so all controllers can share it.
    static const S schema = [] {
        S s;
        addSizeElement(s);
        // Whether an item is an attribute or an element is part of the file format, as is its
        // name; changing either would keep existing files from being read fully.
        // InheritSetupPassword pairs the reader above with the ordinary writer: "Use Controller
        // Pass Code" is read as PASSCODESETTINGTYPE_CONTROLLER and saved as the converter's text
        // for that code.
        s.enumeration("DisplayAspectRatio", S::Element, &P::DisplayAspectRatio, aspectRatioFromString,
                      aspectRatioToString)
            .text("DisplaySize", S::Element, &P::DisplaySize)
            .boolean("FullScreenStyle", S::Attribute, &P::FullScreenStyle)
            .enumeration("InheritSetupPassword", S::Attribute, &P::InheritSetupPassword, passCodeSettingFromStored,
                         passCodeSettingTypeToString)
            .text("AdminCode", S::Element, &P::AdminCode)
            .text("PowerUserCode", S::Element, &P::PowerUserCode)
            .boolean("InheritSetupScreenlock", S::Element, &P::InheritSetupScreenlock)
            .object("ScreenLock", &P::ScreenLock)
            .enumeration("QZMonitoringServiceIPSetting", S::Element, &P::QZMonitoringServiceIPSetting,
                         qzCentreIpSettingTypeFromString, qzCentreIpSettingTypeToString)
            .enumeration("QZMonitoringServiceDestination", S::Element, &P::QZMonitoringServiceDestination,
                         qzCentreDestinationTypeFromString, qzCentreDestinationTypeToString)
            .text("QZMonitoringServiceIPAddress", S::Element, &P::QZMonitoringServiceIPAddress)
            .integer("QZMonitoringServicePortNo", S::Element, &P::QZMonitoringServicePortNo)
            .boolean("WidgetSelectionBorder", S::Attribute, &P::WidgetSelectionBorder)
            .text("Comment", S::Element, &P::Comment)
            .boolean("FileOperations", S::Attribute, &P::FileOperations)
            .text("AdminComment", S::Element, &P::AdminComment)
            .boolean("MenuAutoClose", S::Attribute, &P::MenuAutoClose)
            .integer("AutoCloseTime", S::Attribute, &P::AutoCloseTime)
            .boolean("OfflineIndicator", S::Attribute, &P::OfflineIndicator)
            .boolean("NoAssignIndicator", S::Attribute, &P::NoAssignIndicator)
            .unsignedInteger("MonitorDevId", S::Attribute, &P::MonitorDevId);
        return s;
    }();
    return schema;
}
