/*
 * Holds the display, pass-code, screen lock and monitoring service settings of a controller, with
 * the defaults a new one starts from. Choices are stored as integer codes that getters turn into
 * text.
 */
#pragma once

#include "Model/SchemaRecord.h"
#include "Model/ScreenLockInfo.h"

#include <cstdint>
#include <string>

// The settings of one controller.
class PanelGlobal : public SchemaRecord<PanelGlobal>
{
public:
    std::int32_t Width = 1024;
    std::int32_t Height = 768;
    std::int32_t DisplayAspectRatio = 0; // ASPECTRATIO, 3:2
    std::string DisplaySize = "12.3";
    bool FullScreenStyle = false;
    std::int32_t InheritSetupPassword = 0; // PASSCODESETTINGTYPE: 0 project codes, 1 own codes
    std::string AdminCode;
    std::string PowerUserCode;
    bool InheritSetupScreenlock = true;
    // Exists whatever InheritSetupScreenlock says, and is built with explicit arguments, not the
    // record's own defaults. Copying the settings clones it, so two controllers do not share a
    // lock.
    Owned<ScreenLockInfo> ScreenLock = makeOwned<ScreenLockInfo>(30, false);
    std::int32_t QZMonitoringServiceIPSetting = 0;   // QZCENTREIPSETTINGTYPE
    std::int32_t QZMonitoringServiceDestination = 0; // QZCENTREDESTINATIONTYPE
    std::string QZMonitoringServiceIPAddress;
    // The default is above 32767, so a signed 16-bit field could not hold it.
    std::int32_t QZMonitoringServicePortNo = 50081;
    bool WidgetSelectionBorder = false;
    std::string Comment;
    bool FileOperations = false;
    std::string AdminComment;
    bool MenuAutoClose = false;
    std::int32_t AutoCloseTime = 1;
    bool OfflineIndicator = true;
    bool NoAssignIndicator = true;
    // Unsigned here and in the schema, so ids above 2147483647 fit.
    std::uint32_t MonitorDevId = 0;

    std::string getAdminCode() const { return AdminCode; }
    std::string getPowerUserCode() const { return PowerUserCode; }
    std::string getComment() const { return Comment; }
    std::string getAdminComment() const { return AdminComment; }
    std::string getInheritSetupPassword() const;
    std::string getMonitoringServiceIPSettingText() const;
    std::string getMonitoringServiceDestinationText() const;
    std::string getMonitoringServiceIPAddress() const { return QZMonitoringServiceIPAddress; }

    static const XmlSchema<PanelGlobal>& schema();
};
