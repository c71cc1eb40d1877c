#pragma once

#include "Controller/Communications/ReceiveData/ListInfoItem.h"
#include "Controller/Communications/ReceiveData/ZKListData.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The observer of one device parameter: what a widget's parameter binding
// implements to hear device values and device states. The controller calls
// it with its parameter-registry lock held, on its worker thread, every kind
// in the order the devices sent them (values, view steps, play information,
// transport, list data and information, device states), and, for device
// states, on the thread that stops communication once the worker stopped. An implementation takes
// no controller lock and calls nothing of the controller from these
// operations; it only copies and queues. Once unregisterParameter has
// returned, no call reaches it through that registration.
class IParamObserver
{
public:
    using TransportFlags = std::array<bool, 14>;
    using PlayInfoTexts = std::array<std::string, 7>;

    virtual void notifyListData(const std::vector<TRLN_Communications::ZKListData>& rows) = 0;
    virtual void notifyListInfo(std::int32_t status, std::int32_t value1, std::int32_t value2, std::int32_t value3,
                                std::int32_t value4, const std::string& text,
                                const std::vector<TRLN_Communications::ListInfoItem>& entries) = 0;
    virtual void notifyTransport(std::int32_t transportTemplate, const TransportFlags& flags) = 0;
    virtual void notifyPlayInfo(std::int32_t playInfoTemplate, bool flag1, bool flag2, std::int32_t playbackStatus,
                                const PlayInfoTexts& texts) = 0;
    // Event code: 0 value or meter notification, 1 reply to a list-index
    // get, 2 reply to a text get, 3 set notification or reply to a set or get.
    virtual void notifyRawValue(int eventCode, std::int32_t rawValue, const std::string& text) = 0;
    virtual void notifyOnline(std::uint32_t deviceId) = 0;
    virtual void notifyOffline(std::uint32_t deviceId) = 0;
    virtual void notifyEmergency(std::uint32_t deviceId) = 0;
    virtual void notifyEmergencyCleared(std::uint32_t deviceId) = 0;
    // A position in the parameter's value list; -1 for a value not in it.
    virtual void notifyViewStepValue(int index) = 0;
    virtual bool isViewStepMode() const = 0;
    virtual std::string modelName() const = 0;
    virtual std::string parameterId() const = 0;
    virtual std::string address() const = 0;
    virtual ~IParamObserver() = default;
};
