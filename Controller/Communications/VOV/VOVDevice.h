#pragma once

#include "Controller/Communications/Device/Device.h"
#include "Controller/Communications/VOV/IIDKCommDelegate.h"
#include "Controller/Communications/VOV/VOVClientCommunication.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TRLN_Communications {

class VOVAddress;
class VOVCommandParser;

// A video switcher of the VOV line protocol on TCP port 1100: requests are
// lines of "@", a three-letter command and comma-separated fields, queued to
// the transport, which sends one at a time and hands each reply back with
// the key of its request. The device identifies the switcher with "@GIV",
// polls the switch matrix and the other settings after connecting and
// whenever the connection was idle, and reports the replies as value
// records (kind 3) whose addresses are protocol texts ("@SSW,3,2").
//
// Lines are built from the fields of the parsed address, never by cutting
// the address at fixed positions, and no text from the project or the
// switcher is used as a format. A request whose address or value cannot
// stand in a line, or whose line would be longer than the link takes
// (VOVClientCommunication::kMaxLineLength), sends nothing; a reply lacking a
// value it needs makes no record for it.
//
// Threads and locks: requests are queued under the communication lock from
// any thread; replies, the connection completion and the polls run on the
// transport's send thread, one at a time. Records are handed to the
// delegate with no lock held.
class VOVDevice : public Device, public IIDKCommDelegate
{
public:
    static constexpr std::uint16_t kPort = VOVClientCommunication::kPort;

    // One value record of a reply: a protocol address and its value.
    struct Value
    {
        std::string address;
        std::int32_t value;
    };
    using Values = std::vector<Value>;

    // The port and the transport's timing are parameters so that tests can
    // use an unprivileged port and short waits.
    VOVDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId, std::string modelName,
              std::string checkModelName, std::uint16_t port = kPort,
              VOVClientCommunication::Timing timing = VOVClientCommunication::Timing());
    // Stops the transport while the whole device still exists.
    ~VOVDevice() override;

    // Creates the transport and connects it; false when a transport exists
    // already or the switcher does not accept.
    bool initialize() override;
    // Queues "@GIV".
    void startHandshake() override;
    // Builds the line of a request (kinds 0 set, 1 get, 5 recall) and queues
    // it under its key: the address, or for a get the get command.
    void sendRequest(int requestType, std::string address, std::string value) override;
    // What the address's command does, as the table says
    // (VOVCommandTable); none for an address that is no command.
    std::optional<KeyEffect> keyEffect(const std::string& address) const override;
    // The longest line (VOVClientCommunication::kMaxLineLength).
    std::optional<std::size_t> longestRequestText() const override;
    // One reply line with the key of the request it answers.
    void analyseMessage(const char* line, const std::string& key) override;
    using Device::analyseMessage;

    // Queues the status poll; nothing once terminated.
    void requestStatus() override;
    bool isExceptionReply(const std::string& key) override;

    // The records and follow-up requests of one reply.
    virtual void handleReply(const VOVCommandParser& parser, const std::string& key, Values& values);
    // True for the "@GIV" reply naming the expected model.
    virtual bool checkModelType(const VOVCommandParser& parser) const;

    // The line and key of a request; none when it sends nothing.
    struct Request
    {
        std::string key;
        std::string line;
    };
    virtual std::optional<Request> makeRequest(int requestType, const std::string& address,
                                               const std::string& value) const;

    // The line of a mode selector "@ABC,output,mode": value "0" sets the
    // output's mode to 0, any other value sends the address itself.
    static std::optional<std::string> modeSelectorLine(const VOVAddress& address, const std::string& value);

protected:
    // The mode a set reply refers to: the second field of its request key.
    static std::optional<std::int32_t> modeOfKey(const std::string& key);
    // Records address + (i + first) for each value (numbers).
    static void addEachValue(const VOVCommandParser& parser, const std::string& stem, int first, Values& values);
    // For each value v at position i and each mode j in 1..modes: record
    // stem + (i + first) + "," + j, 1 when v is j.
    static void addModeTable(const VOVCommandParser& parser, const std::string& stem, int first, int modes,
                             Values& values);
    // For a set reply "output,on": records command + "," + output + "," + j
    // for j in 1..modes, 1 for the key's mode when on.
    static void addSelectedMode(const VOVCommandParser& parser, const std::string& stem, const std::string& key,
                                int modes, Values& values);
    // Builds a request and queues it in the role the effect of its key's
    // command gives it (queueRole): a newer value of the key replaces a
    // waiting one, every action waits, a question waiting already is not
    // asked twice (the device's own requests, the identity and the polls,
    // are questions). A line longer than the link takes is refused and
    // reported (reportRefusedRequest); nothing of it is queued.
    void queueRequest(int requestType, const std::string& address, const std::string& value = std::string());

private:
    VOVClientCommunication* transport() const;
    void completeConnection();
    void deliver(const Values& values);

    const std::uint16_t m_port;
    const VOVClientCommunication::Timing m_timing;
};

} // namespace TRLN_Communications
