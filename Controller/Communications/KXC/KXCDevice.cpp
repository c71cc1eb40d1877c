#include "Controller/Communications/KXC/KXCDevice.h"

#include "Controller/Communications/Http/HTTPRequestWriter.h"
#include "Controller/Communications/Http/HTTPResponseReader.h"
#include "Controller/Communications/Http/UrlCodec.h"
#include "Controller/Communications/KXC/KXCHTTPClientCommunication.h"
#include "Controller/Communications/KXC/KXCTable.h"
#include "Controller/Communications/KXC/KxcJson.h"
#include "Controller/Communications/KXC/KxcNotifications.h"
#include "Controller/Communications/KXC/KxcNotifier.h"
#include "Controller/Communications/KXC/KxcUnitParts.h"
#include "Controller/Communications/KXC/KxcZone.h"
#include "Controller/Communications/KXC/Records/KxcConversionError.h"
#include "Controller/Communications/KXC/Records/KxcValue.h"
#include "Controller/Communications/KXC/Records/KxcZoneStatus.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace TRLN_Communications {

namespace {

using Tree = BaseJSON::Tree;

const std::string kDeviceInfoKey = "@KXCDeviceInfo::";
const std::string kFeaturesKey = "@KXCFeatures:";
const std::string kNameTextKey = "@KXCNameText:";
const std::string kCdPlayInfoKey = "@KXCCdPlayInfo:";
const std::string kTunerPlayInfoKey = "@KXCTunerPlayInfo:";
const std::string kNetusbPlayInfoKey = "@KXCNetusbPlayInfo:";
const std::string kNetusbListInfoKey = "@KXCNetusbListInfo:";
const std::string kNetusbListSeekKey = "@KXCNetusbListInfoSeek:";
const std::string kNetworkFavouritesKey = "@KXCFavoritesNetwork:";
const std::string kUnusedArgument;

// A number as the controller sends it: leading white space and a sign
// allowed, reading stops at the first non-digit. None without a digit or
// outside the 32-bit range.
std::optional<std::int32_t> leadingInt32(const std::string& text)
{
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || value < std::numeric_limits<std::int32_t>::min()
        || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Reads a whole record from the reply; a zone status whose volume does not
// convert throws KxcConversionError and leaves nothing behind.
template <class Record>
Record readRecord(const Tree& tree)
{
    Record record;
    record.read(tree);
    return record;
}

// A zone's status key ("@KXCMainStatus:" ...), whose answers carry the
// receiver's state.
bool isStatusKey(const std::string& key)
{
    const std::optional<KxcZone::Key> zoneKey = KxcZone::parseKey(key);
    return zoneKey && zoneKey->family == "Status";
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Fills each "%s" of a target template, in order, with an encoded argument.
std::string fillTemplate(const std::string& pattern, const std::array<std::string, 3>& arguments)
{
    std::string target;
    std::size_t next = 0;
    std::size_t start = 0;
    for (std::size_t mark = pattern.find("%s"); mark != std::string::npos; mark = pattern.find("%s", start)) {
        target += pattern.substr(start, mark - start);
        target += next < arguments.size() ? UrlCodec::urlEncode(arguments[next++]) : std::string();
        start = mark + 2;
    }
    return target + pattern.substr(start);
}

// An album-art location the receiver gave that may go into a request line.
bool isUsableAlbumArtUrl(const std::string& url)
{
    return !url.empty() && url.front() == '/' && !(url.size() > 4 && endsWith(url, ".kmf"))
           && HTTPRequestWriter::isSafeTarget(url);
}

} // namespace

KXCDevice::KXCDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId,
                     std::string modelName, std::string checkModelName, std::uint16_t port)
    : Device(delegate, ipAddress, deviceId, std::move(modelName), std::move(checkModelName))
    , m_port(port)
{
}

KXCDevice::~KXCDevice()
{
    // The transport's send thread calls into this class; stop it while the
    // held records still exist.
    terminate();
}

bool KXCDevice::initialize()
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    if (communication || terminated)
        return false;
    auto client = std::make_unique<KXCHTTPClientCommunication>(this, this);
    client->initialize(ipAddress, m_port);
    const bool connectedSocket = client->buildConnection() >= 0;
    communication = std::move(client);
    return connectedSocket;
}

KXCHTTPClientCommunication* KXCDevice::transport() const
{
    return static_cast<KXCHTTPClientCommunication*>(communication.get());
}

KxcNotifier KXCDevice::notifier(KxcNotifications& batch)
{
    return KxcNotifier(m_records, ipAddress, deviceId, batch);
}

void KXCDevice::deliver(const KxcNotifications& batch)
{
    for (const auto& record : batch.records())
        report(*record);
}

std::unique_ptr<ReceiveData> KXCDevice::unavailable(const std::string& key) const
{
    return std::make_unique<ReceiveData>(ipAddress, key, ReceiveData::ValueUnavailable, deviceId, std::string());
}

// Every key of a zone or source the features leave out, once the receiver
// is reported connected: what a page shows of them, read or not (a recall
// is never read), shows as having no value on this unit.
void KXCDevice::connectedReported()
{
    KxcNotifications batch;
    {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        if (!m_records.features)
            return;
        for (const std::string& key : KxcUnitParts::keysWithout(*m_records.features))
            batch.add(unavailable(key));
    }
    deliver(batch);
}

void KXCDevice::startHandshake()
{
    std::lock_guard<std::recursive_mutex> lock(commLock);
    for (const std::string& key : {kDeviceInfoKey, kFeaturesKey, kNameTextKey})
        queueRequest(key, {});
}

void KXCDevice::requestStatus()
{
    if (terminated)
        return;
    std::lock_guard<std::recursive_mutex> lock(commLock);
    requestOfEachZone("Status");
    requestPlayInfos();
    requestNetusbListInfo();
    requestFavorites();
}

void KXCDevice::requestOfEachZone(const std::string& family)
{
    if (!m_records.features)
        return;
    for (std::size_t index = 0; index < m_records.features->zoneCount(); ++index) {
        if (const std::optional<std::size_t> zone = KxcZone::indexOfId(m_records.features->zoneId(index)))
            queueRequest(KxcZone::key(*zone, family), {});
    }
}

void KXCDevice::requestPlayInfos()
{
    if (!m_records.features)
        return;
    if (m_records.features->hasInput("cd"))
        queueRequest(kCdPlayInfoKey, {});
    if (m_records.features->hasInput("tuner"))
        queueRequest(kTunerPlayInfoKey, {});
    if (m_records.features->hasInput("netusb"))
        queueRequest(kNetusbPlayInfoKey, {});
}

// The first page of the network list, once the network player's input is
// known.
void KXCDevice::requestNetusbListInfo()
{
    if (m_records.features && m_records.features->hasInput("netusb") && m_records.netusbPlayInfo)
        queueRequest(kNetusbListInfoKey, {"0", m_records.netusbPlayInfo->input, kUnusedArgument});
}

void KXCDevice::requestFavorites()
{
    const std::optional<KxcFeatures>& features = m_records.features;
    if (!features)
        return;
    if (features->hasInput("netusb"))
        queueRequest(kNetworkFavouritesKey, {});
    for (const std::size_t band : KxcUnitParts::tunerPresetBands(*features))
        queueRequest(KxcHeldRecords::tunerPresetKey(band), {});
}

// Fills the key's template and hands the request to the transport, where
// it waits as its key's effect says: a newer value of the key replaces a
// waiting value, every action waits, and a question already waiting is not
// asked twice. A key without template, a key of a part the unit lacks, or
// a request that would be over-long, sends nothing.
void KXCDevice::queueRequest(const std::string& key, const Arguments& arguments)
{
    KXCHTTPClientCommunication* client = transport();
    const std::optional<KeyEffect> effect = KXCTable::instance().effect(key);
    if (!client || !effect || (m_records.features && !KxcUnitParts::has(*m_records.features, key)))
        return;
    const std::string pattern = KXCTable::instance().requestTemplate(key);
    const bool albumArt = key == KXCTable::kAlbumArtKey;
    const std::string target = albumArt ? arguments[0] : fillTemplate(pattern, arguments);
    if (const std::optional<std::string> request = HTTPRequestWriter::get(target))
        client->sendMessage(key, *request, albumArt ? kAlbumArtBodyLimit : kJsonBodyLimit, queueRole(*effect));
}

// An empty reply is an answer that came but could not be taken (broken
// framing, a body over its limit): it reads as nothing.
void KXCDevice::dataReceived(const char* data, std::size_t length, const std::string& key)
{
    if (data == nullptr)
        return;
    KxcNotifications batch;
    Reply outcome = Reply::Unreadable;
    const bool answersAfterOpening = isConnected();
    {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        try {
            outcome = handleReply(data, length, key, batch);
        } catch (const std::exception&) {
            // A reply that cannot be handled changes nothing; the next
            // status cycle asks again.
        }
    }
    if (outcome == Reply::CompletesConnection)
        markConnected();
    else if (answersAfterOpening && isStatusKey(key) && outcome == Reply::Read)
        readableAnswer(key);
    else if (answersAfterOpening && isStatusKey(key))
        unreadableAnswer(key, kUnreadableReplyLimit);
    else if (answersAfterOpening && outcome == Reply::Read)
        answerReceived();
    if (!isReportedLost())
        deliver(batch);
}

void KXCDevice::analyseMessage(const char* reply, const std::string& key)
{
    if (reply != nullptr)
        dataReceived(reply, std::strlen(reply), key);
}

// Under the communication lock. CompletesConnection when this reply
// completed the description of a receiver that was still opening.
KXCDevice::Reply KXCDevice::handleReply(const char* data, std::size_t length, const std::string& key,
                                        KxcNotifications& batch)
{
    if (key == KXCTable::kAlbumArtKey) {
        const bool read = storeAlbumArt(data, length);
        notifier(batch).notifyAlbumArtAllZones();
        return read ? Reply::Read : Reply::Unreadable;
    }
    const std::optional<HTTPResponseReader::Response> response = HTTPResponseReader::read(data, length, kJsonBodyLimit);
    if (!response || response->body.empty())
        return Reply::Unreadable;
    Tree tree;
    if (!KxcJson::parse(response->body, tree))
        return Reply::Unreadable;
    // A status answer that does not give the zone's state leaves the held
    // one as it was rather than showing defaults in its place.
    if (isStatusKey(key)
        && (response->statusCode != 200 || !m_records.features
            || !KxcZoneStatus::givesState(tree, *m_records.features, KxcZone::id(KxcZone::parseKey(key)->zone))))
        return Reply::Unreadable;
    std::optional<KxcNetusbListInfo> page;
    try {
        actOnReply(key, tree, batch, page);
    } catch (const KxcConversionError&) {
        return Reply::Unreadable; // the held records stay as they were
    }
    if (isConnected()) {
        notifier(batch).notifyUpdates(page ? &*page : nullptr);
        return Reply::Read;
    }
    const bool complete = m_records.isComplete() && checkModelType(m_records.deviceInfo->modelName);
    return complete ? Reply::CompletesConnection : Reply::Read;
}

void KXCDevice::actOnReply(const std::string& key, const Tree& tree, KxcNotifications& batch,
                           std::optional<KxcNetusbListInfo>& page)
{
    KxcHeldRecords& held = m_records;
    if (key == kDeviceInfoKey) {
        held.deviceInfo = readRecord<KxcDeviceInfo>(tree);
    } else if (key == kFeaturesKey) {
        held.features = readRecord<KxcFeatures>(tree);
        requestOfEachZone("SoundProgramList");
        requestOfEachZone("Status");
    } else if (key == kNameTextKey) {
        held.setNameTexts(readRecord<KxcNameText>(tree));
    } else if (key == kCdPlayInfoKey) {
        KxcHeldRecords::install(held.cdPlayInfo, readRecord<KxcCdPlayInfo>(tree));
    } else if (key == kTunerPlayInfoKey) {
        KxcHeldRecords::install(held.tunerPlayInfo, readRecord<KxcTunerPlayInfo>(tree));
    } else if (key == kNetusbListInfoKey) {
        KxcHeldRecords::install(held.netusbListInfo, readRecord<KxcNetusbListInfo>(tree));
    } else if (key == kNetworkFavouritesKey) {
        KxcHeldRecords::install(held.netusbPresets, readRecord<KxcNetusbPresetInfo>(tree));
    } else if (key == kNetusbPlayInfoKey) {
        KxcNetusbPlayInfo fresh = readRecord<KxcNetusbPlayInfo>(tree);
        const bool newArt = !held.netusbPlayInfo || held.netusbPlayInfo->albumartId != fresh.albumartId;
        KxcHeldRecords::install(held.netusbPlayInfo, std::move(fresh));
        if (newArt)
            requestAlbumArt(batch);
    } else if (key == kNetusbListSeekKey) {
        page = readRecord<KxcNetusbListInfo>(tree);
        page->listMoved = held.netusbListInfo && held.netusbListInfo->isOtherList(*page);
    } else {
        for (std::size_t band = 0; band < KxcHeldRecords::TunerPresetBandCount; ++band) {
            if (key == KxcHeldRecords::tunerPresetKey(band)) {
                KxcHeldRecords::install(held.tunerPresets[band], readRecord<KxcTunerPresetInfo>(tree));
                return;
            }
        }
        const std::optional<KxcZone::Key> zoneKey = KxcZone::parseKey(key);
        if (!zoneKey)
            return;
        if (zoneKey->family == "SoundProgramList")
            KxcHeldRecords::install(held.soundProgramLists[zoneKey->zone], readRecord<KxcSoundProgramList>(tree));
        else if (zoneKey->family == "Status")
            KxcHeldRecords::install(held.zoneStatuses[zoneKey->zone], readRecord<KxcZoneStatus>(tree));
        else if (zoneKey->family == "SoundProgram" || zoneKey->family == "Volume" || zoneKey->family == "PowerOn")
            queueRequest(KxcZone::key(zoneKey->zone, "Status"), {}); // a set went through: show its effect
    }
}

// Keeps the image bytes that came, never more than the body holds.
bool KXCDevice::storeAlbumArt(const char* data, std::size_t length)
{
    const std::optional<HTTPResponseReader::Response> response =
        HTTPResponseReader::read(data, length, kAlbumArtBodyLimit);
    if (response && !response->body.empty())
        m_records.albumArt = std::make_shared<const std::vector<std::uint8_t>>(response->body.begin(),
                                                                              response->body.end());
    else
        m_records.albumArt.reset();
    return response.has_value();
}

// Fetches the image the network player names; a track without a usable
// image drops the one held.
void KXCDevice::requestAlbumArt(KxcNotifications& batch)
{
    const std::string url = m_records.netusbPlayInfo ? m_records.netusbPlayInfo->albumartUrl : std::string();
    if (isUsableAlbumArtUrl(url)) {
        queueRequest(KXCTable::kAlbumArtKey, {url, kUnusedArgument, kUnusedArgument});
        return;
    }
    if (m_records.albumArt) {
        m_records.albumArt.reset();
        notifier(batch).notifyAlbumArtAllZones();
    }
}

void KXCDevice::sendRequest(int requestType, std::string address, std::string value)
{
    KxcNotifications batch;
    {
        std::lock_guard<std::recursive_mutex> lock(commLock);
        handleRequest(requestType, std::move(address), std::move(value), batch);
    }
    deliver(batch);
}

// Under the communication lock: answers a get from the held records, or
// turns the request into one HTTP request.
void KXCDevice::handleRequest(int kind, std::string key, std::string value, KxcNotifications& batch)
{
    // Only the device itself fetches what an internal key names (the album
    // art, at the address the network player named and the device
    // checked): no request of the controller sends one, whatever it
    // carries.
    if (KXCTable::instance().effect(key) == KeyEffect::Internal)
        return;
    // A request of a key whose zone or source this unit lacks, whatever it
    // asks or does, sends nothing: the key has no value here.
    if (m_records.features && !KxcUnitParts::has(*m_records.features, key)) {
        batch.add(unavailable(key));
        return;
    }
    const std::optional<KxcZone::Key> zoneKey = KxcZone::parseKey(key);
    const std::string zoneFamily = zoneKey ? zoneKey->family : std::string();
    std::string zoneId;
    std::string playType;
    if (zoneFamily == "Transportation" || zoneFamily == "ListInfo") {
        if (!m_records.zoneStatuses[zoneKey->zone])
            return;
        zoneId = KxcZone::id(zoneKey->zone);
        playType = m_records.playType(zoneKey->zone);
    }
    Arguments arguments;
    const std::optional<std::int32_t> number = leadingInt32(value);
    switch (kind) {
    case Set:
        if (number && zoneFamily == "Volume" && m_records.features) {
            // The widget range 0..1023 mapped onto the receiver's range.
            const std::int64_t min = m_records.features->volumeMin(KxcZone::id(zoneKey->zone));
            const std::int64_t range = m_records.features->volumeMax(KxcZone::id(zoneKey->zone)) - min;
            if (range != 0)
                value = std::to_string(min + range * *number / 1023);
        } else if (number && zoneFamily == "PowerOn") {
            value = *number != 0 ? "on" : "standby";
        }
        break;
    case Get:
        // A get only asks: one the held records answer goes no further, and
        // only a key whose request the table records as a query is sent.
        // A key that sets or acts sends nothing.
        if (answerGet(key, batch) || KXCTable::instance().effect(key) != KeyEffect::Query)
            return;
        if (key == kNetusbListInfoKey) {
            if (!m_records.netusbPlayInfo)
                return;
            arguments[1] = m_records.netusbPlayInfo->input;
        }
        break;
    case ListPage:
        if (playType != "netusb")
            return;
        key = kNetusbListSeekKey;
        if (m_records.netusbPlayInfo) {
            if (!number)
                return;
            value = std::to_string(*number - *number % 8); // the page that holds the row
            arguments[1] = m_records.netusbPlayInfo->input;
        }
        break;
    case Play:
    case Pause:
    case Stop:
    case Previous:
    case Next: {
        static const std::array<const char*, 5> operations = {"play", "pause", "stop", "previous", "next"};
        value = operations[static_cast<std::size_t>(kind - Play)];
        if (playType == "cd")
            key = "@KXCCdTransportationPlayback:";
        else if (playType == "netusb")
            key = "@KXCNetusbTransportationPlayback:";
        else
            return;
        break;
    }
    case ListReturn:
    case ListSelect:
        if (playType != "netusb")
            return;
        key = kind == ListReturn ? "@KXCNetusbListControlReturn:" : "@KXCNetusbListControlSelect:";
        break;
    case ListPlay:
        if (playType == "netusb") {
            key = "@KXCNetusbListControlPlay:";
            arguments[1] = zoneId;
        } else if (playType == "cd") {
            key = "@KXCCdTransportationTrackSelect:";
        } else {
            return;
        }
        break;
    case NetworkFavouriteRecall:
        arguments[1] = zoneFamily == "NetusbPreset" ? KxcZone::id(zoneKey->zone) : std::string();
        key = "@KXCNetusbPresetControlRecall:";
        break;
    case Repeat:
    case Shuffle: {
        const bool repeat = kind == Repeat;
        if (playType == "cd")
            key = repeat ? "@KXCCdTransportationRepeat:" : "@KXCCdTransportationShuffle:";
        else if (playType == "netusb")
            key = repeat ? "@KXCNetusbTransportationRepeat:" : "@KXCNetusbTransportationShuffle:";
        else
            return;
        break;
    }
    default:
        if (kind >= TunerFavouriteRecallCommon && kind <= TunerFavouriteRecallDab) {
            arguments[1] = zoneFamily == "TunerPreset" ? KxcZone::id(zoneKey->zone) : std::string();
            arguments[2] = KxcHeldRecords::bandName(static_cast<std::size_t>(kind - TunerFavouriteRecallCommon));
            key = "@KXCTunerPresetControlRecall:";
        } else if (kind >= BandAm && kind <= BandDab) {
            if (playType != "tuner")
                return;
            value = KxcHeldRecords::bandName(static_cast<std::size_t>(kind - BandAm + KxcHeldRecords::Am));
            key = "@KXCTunerTransportationBand:";
        } else if (kind >= TuneUp && kind <= AutoTuneDown) {
            static const std::array<const char*, 4> directions = {"up", "down", "auto_up", "auto_down"};
            const std::size_t step = static_cast<std::size_t>(kind - TuneUp);
            const std::string band = m_records.tunerPlayInfo ? m_records.tunerPlayInfo->band : std::string();
            if (playType != "tuner")
                return;
            if (band == "am" || band == "fm") {
                key = "@KXCTunerTransportationFreq:";
                value = band;
                arguments[1] = directions[step];
            } else if (band == "dab" && step < 2) {
                key = "@KXCTunerTransportationDab:";
                value = step == 0 ? "next" : "previous";
            } else {
                return;
            }
        } else {
            return;
        }
    }
    arguments[0] = value;
    queueRequest(key, arguments);
}

std::optional<std::size_t> KXCDevice::longestRequestText() const
{
    return HTTPRequestWriter::kMaxRequestLength;
}

std::optional<KeyEffect> KXCDevice::keyEffect(const std::string& address) const
{
    return KXCTable::instance().effect(address);
}

// A get the held records answer: true when it was answered (or needs no
// request), false when it goes to the receiver.
bool KXCDevice::answerGet(const std::string& key, KxcNotifications& batch)
{
    const std::optional<KxcZone::Key> zoneKey = KxcZone::parseKey(key);
    if (!zoneKey)
        return false;
    KxcNotifier records = notifier(batch);
    const std::size_t zone = zoneKey->zone;
    const std::string& family = zoneKey->family;
    if (family == "Volume")
        records.notifyVolume(zone);
    else if (family == "PowerOn")
        records.notifyPower(zone);
    else if (family == "Input")
        records.notifyInput(zone);
    else if (family == "SoundProgram")
        records.notifySoundProgram(zone);
    else if (family == "PlayInfo")
        records.notifyPlayInfo(zone);
    else if (family == "Transportation")
        records.notifyTransport(zone);
    else if (family == "RefNetusbAlbumArt")
        records.notifyAlbumArt(zone);
    else if (family == "ListInfo") {
        records.notifyListInfo(zone, false);
        records.notifyListInfo(zone, true);
    } else if (family == "TunerPreset") {
        records.notifyClearedList(zone, family);
        records.notifyTunerFavourites(zone);
    } else if (family == "NetusbPreset") {
        records.notifyClearedList(zone, family);
        records.notifyNetworkFavourites(zone);
    } else {
        return false;
    }
    return true;
}

bool KXCDevice::checkModelType(const std::string& modelName) const
{
    if (modelName.empty())
        return false;
    return modelName == checkModelName || checkModelName == kGenericModelName || checkModelName.empty();
}

std::string KXCDevice::getInputName(const std::string& inputId) const
{
    return m_records.inputText(inputId);
}

std::string KXCDevice::timeText(std::int32_t seconds)
{
    if (seconds == KxcValue::kNoTime)
        return std::string();
    const std::int64_t magnitude = seconds < 0 ? -static_cast<std::int64_t>(seconds) : seconds;
    const std::int64_t rest = magnitude % 60;
    return (seconds < 0 ? "-" : "") + std::to_string(magnitude / 60) + ":" + (rest < 10 ? "0" : "")
           + std::to_string(rest);
}

} // namespace TRLN_Communications
