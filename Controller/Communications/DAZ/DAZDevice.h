#pragma once

#include "Controller/Communications/DAZ/DAZCommunication.h"
#include "Controller/Communications/DAZ/DAZParser.h"
#include "Controller/Communications/Device/Device.h"
#include "Controller/Communications/DAZ/IDazCommDelegate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TRLN_Communications {

// A device that speaks the DAZ text protocol over TCP port 49280: the
// opening exchange, the keep-alive every 8 s (which also keeps the device's
// meters running), requests as command lines, and replies and notifications
// as receive records. The DAZ families specialise it through its virtual
// operations.
//
// Liveness rests only on answers the protocol defines: every line the parser
// accepts is an answer, and what a device sends back to a bare keep-alive
// is none. When the link has been quiet for so long that the silence limit
// could pass before the next keep-alive, and after the opening exchange of
// a device that must show that it answers, the keep-alive asks the device's
// run mode (statusQuestion), whose reply is defined.
class DAZDevice : public Device, public IDazCommDelegate
{
public:
    // Request types passed to sendRequest().
    enum RequestType {
        SetParameter = 0,
        GetParameter = 1,
        StopMeters = 2,
        RefreshMeters = 3,
        PresetRecall = 4,
        SceneRecall = 5,
        TextSceneRecall = 6,
        PresetQuery = 7,
        SceneQuery = 8,
        TextSceneQuery = 9,
        SceneUpdate = 10,
    };

    // Handshake bits set by the replies of the opening exchange.
    enum StatusBit : std::uint8_t {
        RunModeNormal = 0x01,
        ProductNameAccepted = 0x02,
        EncodingSet = 0x04,
        KeepAliveSet = 0x08,
        ValueTypeSet = 0x10,
        ResolutionSet = 0x20,
    };

    DAZDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId, std::string modelName,
              std::string checkModelName, bool recalltFlag);
    ~DAZDevice() override;

    bool initialize() override;
    void sendRequest(int requestType, std::string address, std::string value) override;
    // By the DAZ rule (DAZKeyTable): a parameter is a value, a key with a
    // key prefix a query.
    std::optional<KeyEffect> keyEffect(const std::string& address) const override;
    // The longest request line (DAZCommunication::kMaxRequestLength).
    std::optional<std::size_t> longestRequestText() const override;
    void analyseMessage(const char* line) override;
    using Device::analyseMessage;
    void startHandshake() override;
    void sendKeepAlive() override;
    // Sends the keep-alive when no other send holds the link and the socket
    // takes bytes now. Otherwise it answers false, to be asked again
    // shortly, until the link has kept it waiting as long as a send may
    // wait (the send limit): then it sends as sendKeepAlive does, which
    // waits, and ends the connection when the send cannot complete.
    bool trySendKeepAlive() override;

    // The command text of a request; false when the request sends nothing
    // (meter control, prefixed gets and sets, unknown types, an empty
    // address, or an address or value that would break the line: CR, LF or
    // NUL). A set value that is empty or holds a blank, quote or backslash
    // is quoted.
    virtual bool makeCommand(int requestType, const std::string& address, const std::string& value,
                             std::string& command);
    virtual void checkDeviceStatus(const DAZParser& parser);
    virtual bool checkModelType(const char* productName) const;
    virtual bool receiveValue(const DAZParser& parser);
    virtual bool isSignalMeterAddress(const std::string& address) const;
    // Registers the meter address of a meter key "address index".
    virtual void addMeter(const std::string& meterKey);

    void completeConnection();
    // True when the address carries a key prefix ("@NAME:"); for a meter key
    // the meter is registered too.
    bool takeMeterKey(const std::string& address);
    static bool stripKeyPrefix(std::string& address);
    static bool cutAtFirstSpace(std::string& address);

    std::vector<std::string> meterAddresses();

    // The question a keep-alive asks when an answer is due.
    static constexpr const char* statusQuestion = "devstatus runmode\n";

    // The lines every DAZ device sends first, in this order.
    static constexpr const char* openingLines[] = {"devstatus runmode\n", "devinfo productname\n",
                                                   "scpmode encoding utf8\n", "scpmode keepalive 10000\n",
                                                   "scpmode valuetype raw\n"};

protected:
    // Sends one text under commLock. A send that cannot complete closes the
    // connection (the device is then reported lost once), and nothing more
    // is sent on it. A text longer than the link's requests may be
    // (DAZCommunication::kMaxRequestLength) is refused whole: nothing of it
    // is sent, the connection stays, and the refusal is reported
    // (reportRefusedRequest). False when nothing was sent.
    bool sendLine(std::string_view text);
    // Ends a keep-alive under commLock: asks statusQuestion when an answer
    // is due, and otherwise sends the bare keep-alive line unless the
    // keep-alive sent something already (`sent`).
    void finishKeepAlive(bool sent);

    // A reply received before the connection is complete: updates the
    // handshake and completes the connection once every required bit is set.
    virtual void receiveOpeningReply(const DAZParser& parser);
    // Called once every required opening reply is in, just before the
    // connection is reported complete; a family sends its first own
    // requests here.
    virtual void openingExchangeComplete() {}
    // Parses one line with the family's parser and hands it on: to the
    // opening exchange while it runs, afterwards to receiveValue; then,
    // when no further whole line waits in the transport, linesCaughtUp.
    void analyseWith(DAZParser& parser, const char* line);
    // Whether the transport holds a further whole line, which the device
    // analyses next without waiting for the socket. On the receive thread.
    bool moreLinesWaiting() const;
    // Called after the last line the transport had buffered: everything the
    // peer sent in one go has been analysed. A family that gathers the
    // effect of many lines (a whole list rebuilt for each changed row, a
    // round of requests for each repeated notification) acts on it here,
    // once. On the receive thread, under the receive lock.
    virtual void linesCaughtUp() {}
    // Keeps the scene the device last reported, for the scene query that is
    // answered without sending.
    void storeCurrentScene(std::string key, std::string text);
    // The meter address of a meter key "address index": everything before
    // the last blank that has text after it; none when there is no such
    // blank.
    static std::optional<std::string> meterAddressOf(const std::string& meterKey);
    // Adds the address to the keep-alive meter list unless it is there, or
    // its start line would be longer than the link's requests may be.
    void addMeterAddress(const std::string& address);

    std::uint8_t requiredStatusBits = 0x1F;
    std::uint8_t statusBits = 0;

private:
    // Whether the keep-alive must ask for an answer: the connection is
    // complete and the device must show that it answers, or its last answer
    // is getting old (DAZCommunication::answerDue).
    bool answerDue() const;
    // The line transport in `communication`; null before initialize and
    // after terminate. The receive thread and holders of commLock use it.
    DAZCommunication* lineTransport() const;
    void reportValue(std::int32_t kind, std::string address, std::int32_t value, std::string text, bool flag);
    bool reportAddressValue(const DAZParser& parser, std::int32_t kind);
    bool reportSceneOrPreset(const DAZParser& parser);

    // Since when trySendKeepAlive has been putting the keep-alive off; only
    // the keep-alive clock's thread uses it.
    std::optional<ProtocolTimeouts::Clock::time_point> m_keepAliveHeldSince;
    std::vector<std::string> m_meterAddresses;
    std::string m_currentPresetText;
    std::string m_currentSceneKey;
    std::string m_currentSceneText;
    std::string m_currentPresetKey;
    const bool m_recalltFlag;
};

} // namespace TRLN_Communications
