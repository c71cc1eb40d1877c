#pragma once

#include "Controller/Communications/VOV/VOVDevice.h"

#include <optional>
#include <string>

namespace TRLN_Communications {

// The VOV switcher variant with a single display setting ("@SDS" without
// an output), picture modes 1 to 5 selected like the blank modes, and
// picture outputs counted from 0; its poll adds the zoom modes.
class IDKSDevice : public VOVDevice
{
public:
    using VOVDevice::VOVDevice;
    // Stops the transport while the whole device still exists.
    ~IDKSDevice() override;

    std::optional<Request> makeRequest(int requestType, const std::string& address,
                                       const std::string& value) const override;
    void requestStatus() override;
    void handleReply(const VOVCommandParser& parser, const std::string& key, Values& values) override;
};

} // namespace TRLN_Communications
