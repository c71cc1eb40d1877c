#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace TRLN_Communications {

// The fixed tables of a conference device's telephone: its inputs, the
// call, conference and Bluetooth states with their display texts, and the
// texts of the SIP registration codes. Lookups compare whole texts.
class ZKStateTables
{
public:
    static constexpr std::size_t kInputCount = 5;
    // The state index of "active" and the last index of the call states.
    static constexpr int kCallActive = 4;
    static constexpr int kBluetoothPairing = 3;

    // "sip1", "sip2", "usb", "bt", "aux" and their switch names
    // ("sip1input" ...), by input index.
    static const char* inputName(std::size_t input);
    static std::optional<std::size_t> inputIndex(const std::string& name);
    static bool isSwitchName(const std::string& name);
    // Whether the input is one of the two SIP lines.
    static bool isSipLine(std::size_t input);

    static std::optional<int> callStateIndex(const std::string& state);
    static const char* callStateDisplay(int index);
    static std::optional<int> conferenceStateIndex(const std::string& state);
    static const char* conferenceStateDisplay(int index);
    static std::optional<int> bluetoothStateIndex(const std::string& state);
    static const char* bluetoothStateDisplay(int index);

    // The text shown for a registration code; 200 shows the own id.
    static std::string registrationText(int code, const std::string& ownId);
};

} // namespace TRLN_Communications
