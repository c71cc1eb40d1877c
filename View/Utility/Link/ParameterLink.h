#pragma once

#include "View/Utility/Link/InstalledLink.h"

#include <cstdint>
#include <string>

class IParamObserver;

// What a widget's parameter binding asks of the controller: registration as
// a parameter observer and the requests it sends to a device. All calls come
// from the GUI thread.
class ParameterLink : public InstalledLink<ParameterLink>
{
public:
    virtual ~ParameterLink() = default;

    // After unregisterParameter returns, the controller makes no further call
    // on the observer through that registration.
    virtual void registerParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                                   IParamObserver* observer) = 0;
    virtual void unregisterParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                                     IParamObserver* observer) = 0;
    virtual void setParameterValue(std::int32_t value, const std::string& commForm, std::uint32_t deviceId,
                                   const std::string& address) = 0;
    virtual void setParameterValueByStep(int listIndex, const std::string& commForm, std::uint32_t deviceId,
                                         const std::string& address, const std::string& parameterId,
                                         const std::string& model) = 0;
    virtual void directPlay(const std::string& value, const std::string& commForm, const std::string& behavior,
                            std::uint32_t deviceId, const std::string& address) = 0;
    virtual void sendCallControl(const std::string& value, int action, std::uint32_t deviceId,
                                 const std::string& address) = 0;
    // True when an answer is to come: the device is connected and its
    // family acts on the request.
    virtual bool requestListInfo(int operation, int argument, std::uint32_t deviceId) = 0;
    virtual void sendTransport(int operation, std::uint32_t deviceId) = 0;
    virtual void recall(const std::string& value, const std::string& commForm, std::uint32_t deviceId,
                        const std::string& address) = 0;
};
