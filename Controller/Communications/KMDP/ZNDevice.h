#pragma once

#include "Controller/Communications/KMDP/KMDPSCPDevice.h"
#include "Controller/Communications/KMDP/ZNSplitLayout.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace TRLN_Communications {

// The digital mixers. Meters come as KMDP datagrams; scene queries ask for
// both scene banks at once. The two large-console models can run split
// (the console used as two halves): then the opening exchange also reads
// the split layout, and input channel numbers are renumbered between the
// program's contiguous numbering and the console's.
class ZNDevice : public KMDPSCPDevice
{
public:
    // Request type that reads the split layout.
    static constexpr int SplitLayoutQuery = 11;
    static constexpr const char* kSplitLayoutTag = "@ZNSplitInfoTag:";
    static constexpr const char* kSplitModeAddress = "MIXER:Setup/Unit/Split/On 0 0";

    ZNDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId, std::string modelName,
             std::string checkModelName, std::uint32_t localAddress, bool recalltFlag);
    ~ZNDevice() override;

    bool hasModelOption() const override;
    bool makeCommand(int requestType, const std::string& address, const std::string& value,
                     std::string& command) override;
    void checkDeviceStatus(const DAZParser& parser) override;
    bool receiveValue(const DAZParser& parser) override;

    bool isLargeConsole() const;
    bool splitModeOn() const { return m_splitMode == 1; }
    ZNSplitLayout splitLayout();

protected:
    // The opening exchange also waits for the split layout, and every reply
    // in it may carry a value.
    void receiveOpeningReply(const DAZParser& parser) override;

private:
    bool makeSplitCommand(int requestType, const std::string& address, const std::string& value,
                          std::string& command);
    static std::string splitLayoutQuery();
    void receiveSplitReply(const DAZParser& parser);
    void receiveSplitMode(const DAZParser& parser);
    void receiveSplitField(const DAZParser& parser, ZNSplitLayout::Field field);
    bool receiveSplitValue(const DAZParser& parser);
    static bool isChannelValue(const DAZParser& parser);
    static std::string rebuiltPrefix(const DAZParser& parser);

    std::atomic<std::int32_t> m_splitMode{0};
    ZNSplitLayout m_layout;
};

} // namespace TRLN_Communications
