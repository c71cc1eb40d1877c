#pragma once

#include "Controller/IParamObserver.h"
#include "Model/DictionaryType.h"
#include "View/Widgets/IDisplayFrameClient.h"

#include <QObject>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class ParameterLink;
class IControlParameterDelegate;

// Binds a widget's control to one device parameter, in both directions.
//
// Device to widget: registered with the controller as a parameter observer,
// it keeps the latest value of each kind (raw value, list position,
// transport, play information) and every list notification in arrival
// order, and hands them to the delegate on the GUI thread at the next
// display frame (DisplayFrame), so the delegate sees at most one value of a
// kind per frame and always the last one. Device states reach the delegate
// at once on the reporting thread.
// Widget to device: the senders add what the binding knows of the parameter
// and hand the request to the controller.
//
// Built and destroyed on the GUI thread, only by its ControlParameterHolder.
// Registered from the end of its construction to the start of its
// destruction; every field is fixed before registration, so the controller's
// threads read them without a lock.
class ControlParameter : public QObject, public IParamObserver, public IDisplayFrameClient
{

public:
    // The dictionary holds the parameter at slot 0 of WIDGET_CONTROL_DEVICEID
    // (int), WIDGET_CONTROL_PARAMETERADDRESS and WIDGET_CONTROL_PARAMETERID;
    // a value of another type reads as 0 or the empty text.
    ControlParameter(IControlParameterDelegate* delegate, bool viewStepMode, const DictionaryType& parameter,
                     int index);
    ~ControlParameter() override;

    int index() const { return m_index; }
    std::uint32_t deviceId() const { return m_deviceId; }
    const std::string& behavior() const { return m_behavior; }
    const std::string& commForm() const { return m_commForm; }

    // Senders (GUI thread).
    void setValue(int value);
    void directPlay(const std::string& text1, const std::string& text2);
    void sendCallControl(const std::string& text, int action);
    // True when an answer is to come.
    bool requestListInfo(int operation, int argument);
    void sendTransport(int operation);
    void recall(const std::string& text);

    // IParamObserver: the controller's threads, with its registry lock held.
    void notifyListData(const std::vector<TRLN_Communications::ZKListData>& rows) override;
    void notifyListInfo(std::int32_t status, std::int32_t value1, std::int32_t value2, std::int32_t value3,
                        std::int32_t value4, const std::string& text,
                        const std::vector<TRLN_Communications::ListInfoItem>& entries) override;
    void notifyTransport(std::int32_t transportTemplate, const TransportFlags& flags) override;
    void notifyPlayInfo(std::int32_t playInfoTemplate, bool flag1, bool flag2, std::int32_t playbackStatus,
                        const PlayInfoTexts& texts) override;
    void notifyRawValue(int eventCode, std::int32_t rawValue, const std::string& text) override;
    void notifyOnline(std::uint32_t deviceId) override;
    void notifyOffline(std::uint32_t deviceId) override;
    void notifyEmergency(std::uint32_t deviceId) override;
    void notifyEmergencyCleared(std::uint32_t deviceId) override;
    void notifyViewStepValue(int index) override;
    bool isViewStepMode() const override { return m_viewStepMode; }
    std::string modelName() const override { return m_modelName; }
    std::string parameterId() const override { return m_parameterId; }
    std::string address() const override { return m_address; }

    // IDisplayFrameClient: hands the pending values to the delegate, each
    // through its matching value operation with this parameter and its index.
    void takeFrame() override;

private:
    // What waits for the next frame. Raw values, list positions, transport
    // and play information are states: only the latest of each kind is kept.
    // List information and list data carry parts of a longer list: every one
    // is kept, in arrival order.
    struct Pending
    {
        enum Kind { RawValue, ViewStep, Transport, PlayInfo, ListInfo, ListData };
        Kind kind;
        int value = 0;
        std::string text;
        DictionaryType dictionary;
    };

    void sendInitialValue();
    void queue(Pending pending);
    void queueRawValue(int rawValue, const std::string& text);
    void queueViewStep(int viewStepValue);
    void queueDictionary(Pending::Kind kind, DictionaryType value);

    // The link it registered with: the one it leaves and sends through.
    ParameterLink& m_link;
    IControlParameterDelegate* const m_delegate;
    const int m_index;
    std::uint32_t m_deviceId = 0;
    std::string m_modelName;
    std::string m_address;
    std::string m_behavior;
    std::string m_commForm;
    std::string m_parameterId;
    const bool m_viewStepMode;

    std::mutex m_pendingLock;
    std::vector<Pending> m_pending;
    bool m_scheduled = false;
};
