#pragma once

#include "Controller/Communications/Device/Device.h"
#include "Controller/Communications/KXC/IKXCHttpCommDelegate.h"
#include "Controller/Communications/KXC/KxcHeldRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace TRLN_Communications {

class KXCHTTPClientCommunication;
class KxcNotifications;
class KxcNotifier;

// An AV receiver of the KXC protocol: JSON replies to HTTP GET requests on
// one persistent connection. The device asks for the receiver's description
// (device information, features, names, sound programs), keeps polling the
// zones and players, and holds the latest answer of each kind. It counts as
// connected once every record the features call for has arrived and the
// model is accepted; from then on every changed record is reported, and
// gets are answered at once from the held records. A key of a zone or a
// source the features leave out (KxcUnitParts) has no value on this unit:
// on connecting the device reports each such key unavailable, and a request
// of one (a get, a set, any operation) sends nothing and answers that
// again. Nothing the device asks of its own accord (the opening's
// questions, the status cycles) goes to such a part either.
//
// Threads and locks: replies are handled on the transport's send thread,
// requests arrive on any thread. The communication lock guards the held
// records and the transport; the records a call produces are collected
// under it and handed to the delegate after it is released.
class KXCDevice : public Device, public IKXCHttpCommDelegate
{
public:
    static constexpr std::uint16_t kPort = 80;
    // The largest reply bodies accepted: JSON records and album-art images.
    static constexpr std::size_t kJsonBodyLimit = 1024 * 1024;
    static constexpr std::size_t kAlbumArtBodyLimit = 8 * 1024 * 1024;
    // The model of the device specification that stands for any receiver
    // of this protocol: it accepts every model name.
    static constexpr const char* kGenericModelName = "KXC Receiver";
    // The receiver's state rests on its zones' status answers. A connected
    // receiver that answers this many status requests of one zone in a
    // row with a reply that does not give the zone's state (no body, no
    // JSON, the wrong shape, fields missing or of the wrong type, an error
    // code) is reported lost; a status answer that gives it ends the run.
    // Its other replies (players, lists, favourites) neither add to a run
    // nor end it. One status cycle asks each zone once.
    static constexpr int kUnreadableReplyLimit = 12;

    // The request kinds this family handles.
    enum RequestKind {
        Set = 0,
        Get = 1,
        ListPage = 11,
        Play = 13,
        Pause = 14,
        Stop = 15,
        Previous = 16,
        Next = 17,
        ListReturn = 20,
        ListSelect = 21,
        ListPlay = 22,
        NetworkFavouriteRecall = 23,
        TunerFavouriteRecallCommon = 24,
        TunerFavouriteRecallDab = 27,
        Repeat = 28,
        Shuffle = 29,
        BandAm = 30,
        BandDab = 32,
        TuneUp = 33,
        AutoTuneDown = 36,
    };

    // The port is a parameter so that tests can use an unprivileged one.
    KXCDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId, std::string modelName,
              std::string checkModelName, std::uint16_t port = kPort);
    ~KXCDevice() override;

    // Creates the transport and opens its connection; false when a
    // transport exists already or the receiver does not accept.
    bool initialize() override;
    // Queues the opening requests: device information, features and names.
    // The features' answer queues the sound-program lists and the status of
    // each zone they list.
    void startHandshake() override;
    // Queues one status cycle: the zones the features list, the players'
    // information, the network list and the favourites.
    void requestStatus() override;
    // Handles one request of the controller (kinds above); gets of values
    // the device holds are answered at once.
    void sendRequest(int requestType, std::string address, std::string value) override;
    // What the key's request does, as the table says (KXCTable).
    std::optional<KeyEffect> keyEffect(const std::string& address) const override;
    // The longest request the receiver takes (HTTPRequestWriter): a longer
    // address or value could not go out in one.
    std::optional<std::size_t> longestRequestText() const override;
    // One reply of the transport: header and body, with the address key of
    // its request. The album art is taken with its full length.
    void dataReceived(const char* data, std::size_t length, const std::string& key) override;
    using Device::dataReceived;
    // A reply as text (up to its first NUL byte).
    void analyseMessage(const char* reply, const std::string& key) override;
    using Device::analyseMessage;

    // False for an empty name; true when it is the expected model, or when
    // the expected model is the generic receiver or not given.
    bool checkModelType(const std::string& modelName) const;
    // The display name of an input, or the id while no names are held.
    // Safe from any thread.
    std::string getInputName(const std::string& inputId) const;
    // "m:ss" of a play time in seconds, "-m:ss" when negative, empty for
    // the receiver's "no time" value (KxcValue::kNoTime).
    static std::string timeText(std::int32_t seconds);

private:
    using Arguments = std::array<std::string, 3>;

    KXCHTTPClientCommunication* transport() const;
    KxcNotifier notifier(KxcNotifications& batch);
    void deliver(const KxcNotifications& batch);

    // What one reply came to.
    enum class Reply { Unreadable, Read, CompletesConnection };

    Reply handleReply(const char* data, std::size_t length, const std::string& key, KxcNotifications& batch);
    void actOnReply(const std::string& key, const BaseJSON::Tree& tree, KxcNotifications& batch,
                    std::optional<KxcNetusbListInfo>& page);
    // False when the reply is no HTTP answer.
    bool storeAlbumArt(const char* data, std::size_t length);
    void requestAlbumArt(KxcNotifications& batch);

    void handleRequest(int kind, std::string key, std::string value, KxcNotifications& batch);
    bool answerGet(const std::string& key, KxcNotifications& batch);
    // Fills the key's template and queues the request in the role its
    // key's effect gives it (queueRole).
    void queueRequest(const std::string& key, const Arguments& arguments);
    // The record of a key the unit has no value for.
    std::unique_ptr<ReceiveData> unavailable(const std::string& key) const;
    void connectedReported() override;

    // The zone request of the family ("Status", "SoundProgramList") for
    // each zone the features list.
    void requestOfEachZone(const std::string& family);
    void requestPlayInfos();
    void requestNetusbListInfo();
    void requestFavorites();

    const std::uint16_t m_port;
    KxcHeldRecords m_records;
};

} // namespace TRLN_Communications
