#pragma once

#include "Model/ProjectConfig.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// The demo project: one DZM-16 mixer at 127.0.0.2 on the loopback network,
// a device of every other family from 127.0.0.3 on (DemoDevices), and one
// controller. Its first two pages work the mixer's first input channel: the
// first page has every plain button kind and a fader, the second a meter.
// Each further page works one group of families (DemoPlayerPage and its
// siblings). The demo controller file is this project's controller written
// with the model's own writer.
class DemoProject
{
public:
    static constexpr std::int32_t FileFormatVersion = 10;
    static constexpr const char* Application = "ID_RESSTR_APPLICATION_DODAZEVUVKIOSK";
    static constexpr const char* NetworkAddress = "127.0.0.1";
    static constexpr const char* NetworkMacAddress = "00:00:00:00:00:00";
    // The monitoring service (devsim --protocol monitoring) the demo's
    // system-monitor tile follows.
    static constexpr const char* MonitoringAddress = "127.0.0.12";
    static constexpr std::int32_t MonitoringPort = 50081;

    // A device at a manual IP address has that address (host byte order) as
    // its id: 127.0.0.2.
    static constexpr std::uint32_t DeviceId = 0x7F000002u;
    static constexpr const char* DeviceModel = "DZM-16";

    // The codes a user tries the demo with: the administrator code leaves
    // full screen, the screen-lock code unlocks the page after LockSeconds
    // without a touch.
    static constexpr const char* AdministratorCode = "1234";
    static constexpr const char* PowerUserCode = "1111";
    static constexpr const char* ScreenUnlockCode = "2580";
    static constexpr std::int32_t LockSeconds = 20;

    static constexpr std::int32_t ControllerId = 1;
    static constexpr const char* ControllerTitle = "Demo";
    static constexpr std::int32_t MixerPageId = 1;
    static constexpr const char* MixerPageTitle = "Mixer";
    static constexpr std::int32_t MetersPageId = 2;
    static constexpr const char* MetersPageTitle = "Meters";
    static constexpr std::int32_t PlayerPageId = 3;
    static constexpr const char* PlayerPageTitle = "Player";
    static constexpr std::int32_t ReceiverPageId = 4;
    static constexpr const char* ReceiverPageTitle = "Receiver";
    static constexpr std::int32_t SwitcherPageId = 5;
    static constexpr const char* SwitcherPageTitle = "Switcher";
    static constexpr std::int32_t ConferencePageId = 6;
    static constexpr const char* ConferencePageTitle = "Conference";
    static constexpr std::int32_t WirelessPageId = 7;
    static constexpr const char* WirelessPageTitle = "Wireless";

    // Input channel 1 of the mixer: the identifiers of its model file, and
    // the device addresses of the channel (address index 0 on the x axis).
    // The widgets store the parameter as a key text (channelOneKey()).
    static constexpr const char* ChannelOnId = "InCh.On";
    static constexpr const char* ChannelOnAddress = "DZM:InCh/Fader/On 0 0";
    static constexpr const char* ChannelLevelId = "InCh.Level";
    static constexpr const char* ChannelLevelAddress = "DZM:InCh/Fader/Level 0 0";
    // Display values of the channel's tables the widgets name.
    static constexpr const char* ChannelOnValue = "On";
    static constexpr const char* ChannelOffValue = "Off";
    static constexpr const char* LevelBottom = "-inf";
    static constexpr const char* LevelUnity = "0.0";
    static constexpr const char* LevelTop = "10.0";
    static constexpr const char* ChannelMeterId = "InCh.Meter";
    static constexpr const char* ChannelMeterAddress = "@SCPMTR:DZM:InCh/Level 0";
    // Scene 2 of the mixer's scene bank "scene" (address index 1 of its
    // model file's scene recall): the recall button sends "ssrecall_ex scene 2".
    static constexpr const char* SceneRecallId = "Scene.Recall";
    static constexpr std::int32_t SceneRecallIndex = 1;
    static constexpr const char* SceneRecallAddress = "@SCENE:scene 2";

    // The key text a widget parameter stores for the entry `identifier` at
    // address index 0 (channel 1) on the x axis and none on the y axis:
    // internal,"<identifier>",0,-1
    static std::string channelOneKey(const std::string& identifier);

    // The whole demo project.
    static std::unique_ptr<ProjectConfig> build();

    // Moves the demo mixer (its device record and every widget bound to it)
    // to another device id, for a simulator at another loopback address.
    static void moveMixer(ProjectConfig& config, std::uint32_t deviceId);
    // The same for any device of the project: `fromId` becomes `toId`.
    static void moveDevice(ProjectConfig& config, std::uint32_t fromId, std::uint32_t toId);

    // Writes the demo controller (network settings included) to `path`
    // through a safe replace. False on failure, with the writer's code.
    static bool writeControllerFile(const std::filesystem::path& path, int& code);
};
