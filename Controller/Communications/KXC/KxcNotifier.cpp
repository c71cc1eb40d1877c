/*
 * Turns the answers held for a receiver into the records that show them zone by zone, and adds
 * those to a batch for later delivery. notifyUpdates() takes the updated flag off a held record
 * and sends what depends on it, while notifyZone() resends one zone without its favourites. The
 * per-zone methods beneath them send nothing for a zone whose status has not arrived, and
 * playType() decides whether CD, tuner or network data is shown. The held records are read and
 * their flags cleared in place, so calls belong under the communication lock that guards them.
 */
#include "Controller/Communications/KXC/KxcNotifier.h"

#include "Controller/Communications/KXC/KXCDevice.h"
#include "Controller/Communications/ReceiveData/AlbumArtReceiveData.h"
#include "Controller/Communications/ReceiveData/ListInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/PlayInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/SjInputReceiveData.h"
#include "Controller/Communications/ReceiveData/TransportReceiveData.h"

#include <algorithm>
#include <array>
#include <limits>

namespace TRLN_Communications {

namespace {

// The widget scale of levels and switches.
constexpr std::int64_t kFullScale = 1023;

// What one play-information record shows besides the zone's input.
struct PlayFields
{
    // The layout to show, as chosen below: 1 for a zone that is not on, 2 for an input without
    // play information, 3 or 4 for the tuner without or with RDS, 5 or 6 for a player without or
    // with a subtitle.
    std::int32_t playInfoTemplate = 0;
    bool repeat = false;
    bool shuffle = false;
    std::int32_t playbackStatus = 0;
    std::string repeatText;
    std::string shuffleText;
    std::string extraText;
    std::string titleText;
    std::string subtitleText;
    std::string timeText;
};

// Playback state, repeat and shuffle of a CD or network player. A state the
// receiver did not give (its member absent, or read as absent) shows nothing
// played and nothing on.
void readPlayer(const std::string& playback, const std::string& repeat, const std::string& shuffle,
                PlayFields& fields)
{
    // 0 is stopped, 1 paused and 2 any other state, so a state word not known here counts as
    // playing.
    fields.playbackStatus = playback.empty() || playback == "stop" ? 0 : playback == "pause" ? 1 : 2;
    // Any word but "off" counts as on and is passed along as the text, so "one" gives repeat true
    // with the text "one".
    fields.repeat = !repeat.empty() && repeat != "off";
    fields.repeatText = fields.repeat ? repeat : std::string();
    fields.shuffle = !shuffle.empty() && shuffle != "off";
    fields.shuffleText = fields.shuffle ? shuffle : std::string();
}

void readCd(const std::optional<KxcCdPlayInfo>& cd, PlayFields& fields)
{
    // Set before the early returns, so a CD input without a record or without a disc still gets
    // the player layout, with its state fields at their defaults.
    fields.playInfoTemplate = 5;
    if (!cd)
        return;
    if (cd->deviceStatus != "ready") {
        fields.titleText = "No Disc";
        return;
    }
    readPlayer(cd->playback, cd->repeat, cd->shuffle, fields);
    fields.titleText = "Track " + std::to_string(cd->trackNumber);
    // Layout 6 is chosen only once there is a subtitle to put in it; a disc without title text
    // stays at 5.
    fields.subtitleText = cd->titleText();
    if (!fields.subtitleText.empty())
        fields.playInfoTemplate = 6;
    fields.timeText = KXCDevice::timeText(cd->playTime);
}

void readTuner(const std::optional<KxcTunerPlayInfo>& tuner, PlayFields& fields)
{
    // Chosen before the null check: with no tuner record yet, layout 3 goes out with empty texts.
    fields.playInfoTemplate = tuner && tuner->rds ? 4 : 3;
    if (!tuner)
        return;
    fields.extraText = tuner->statusText();
    fields.titleText = tuner->mainText();
    if (tuner->rds)
        fields.subtitleText = tuner->subText();
}

void readNetusb(const std::optional<KxcNetusbPlayInfo>& player, PlayFields& fields)
{
    fields.playInfoTemplate = 5;
    if (!player)
        return;
    readPlayer(player->playback, player->repeat, player->shuffle, fields);
    // With no USB device the track, artist and album are left out, which also keeps the layout at
    // 5; the playback state and the time are still sent.
    if (player->input == "usb" && player->usbDevicetype == "unknown") {
        fields.titleText = "Unplugged";
    } else {
        fields.titleText = player->track;
        fields.subtitleText = player->artist;
        // The separator needs both parts: artist "A" and album "B" give "A - B", while either one
        // alone stands by itself.
        if (!player->artist.empty() && !player->album.empty())
            fields.subtitleText += " - ";
        fields.subtitleText += player->album;
        if (!fields.subtitleText.empty())
            fields.playInfoTemplate = 6;
    }
    fields.timeText = KXCDevice::timeText(player->playTime);
}

} // namespace

KxcNotifier::KxcNotifier(KxcHeldRecords& records, std::uint32_t ipAddress, std::uint32_t deviceId,
                         KxcNotifications& out)
    : records_(records), ipAddress_(ipAddress), deviceId_(deviceId), out_(out)
{
}

const KxcZoneStatus* KxcNotifier::status(std::size_t zone) const
{
    // The bounds check comes first, so a zone number beyond the array yields null just as an empty
    // slot does. The pointer leads into the held record and is good only until that slot is
    // replaced or emptied.
    return zone < records_.zoneStatuses.size() && records_.zoneStatuses[zone] ? &*records_.zoneStatuses[zone]
                                                                              : nullptr;
}

// The receiver's volume range scaled to the widget range 0..1023, rounded
// up, measured from the range minimum.
void KxcNotifier::notifyVolume(std::size_t zone)
{
    const KxcZoneStatus* zoneStatus = status(zone);
    const std::string zoneId = KxcZone::id(zone);
    if (!zoneStatus || !records_.features || !records_.features->hasVolumeRange(zoneId))
        return;
    const std::int64_t max = records_.features->volumeMax(zoneId);
    const std::int64_t min = records_.features->volumeMin(zoneId);
    // An empty range would make the division below divide by zero.
    if (max == min)
        return;
    // Computed in 64 bits, as the product with 1023 may not fit 32.
    const std::int64_t scaled = (zoneStatus->volume - min) * kFullScale;
    const std::int64_t range = max - min;
    // With a range of 0 to 161, volume 80 gives 81840 / 161 = 508 remainder 52, hence 509.
    // Rounding up keeps any volume above the minimum from showing as 0.
    std::int64_t value = scaled / range + (scaled % range != 0 ? 1 : 0);
    // A volume outside the reported range lands on the nearer end of the scale; the text beside it
    // still carries the receiver's own number.
    value = std::clamp<std::int64_t>(value, 0, kFullScale);
    out_.add(std::make_unique<NormalReceiveData>(ipAddress_, KxcZone::key(zone, "Volume"), ReceiveData::ValueStream,
                                                 deviceId_, static_cast<std::int32_t>(value),
                                                 std::to_string(zoneStatus->volume), false));
}

void KxcNotifier::notifyPower(std::size_t zone)
{
    const KxcZoneStatus* zoneStatus = status(zone);
    if (!zoneStatus)
        return;
    // A switch uses the two ends of the same scale as a level, and any power word but "on" counts
    // as off.
    const std::int32_t value = zoneStatus->power == "on" ? static_cast<std::int32_t>(kFullScale) : 0;
    out_.add(std::make_unique<NormalReceiveData>(ipAddress_, KxcZone::key(zone, "PowerOn"), ReceiveData::ValueStream,
                                                 deviceId_, value, zoneStatus->power, false));
}

void KxcNotifier::notifyInput(std::size_t zone)
{
    const KxcZoneStatus* zoneStatus = status(zone);
    if (!zoneStatus)
        return;
    // Until the features arrive, the current input is sent with an empty list of choices.
    std::vector<std::string> inputs =
        records_.features ? records_.features->zoneInputs(KxcZone::id(zone)) : std::vector<std::string>();
    out_.add(std::make_unique<SjInputReceiveData>(ipAddress_, KxcZone::key(zone, "Input"), ReceiveData::SjInputList,
                                                  deviceId_, zoneStatus->input, std::move(inputs)));
}

void KxcNotifier::notifySoundProgram(std::size_t zone)
{
    const KxcZoneStatus* zoneStatus = status(zone);
    if (!zoneStatus)
        return;
    // The status check above also covers this index, since both arrays hold KxcZone::kCount slots.
    const std::optional<KxcSoundProgramList>& list = records_.soundProgramLists[zone];
    out_.add(std::make_unique<SjInputReceiveData>(ipAddress_, KxcZone::key(zone, "SoundProgram"),
                                                  ReceiveData::SjInputList, deviceId_, zoneStatus->soundProgram,
                                                  list ? list->programs : std::vector<std::string>()));
}

void KxcNotifier::notifyAlbumArt(std::size_t zone)
{
    const KxcZoneStatus* zoneStatus = status(zone);
    if (!zoneStatus)
        return;
    const KxcNotifications::Image& image = records_.albumArt;
    // When any of these conditions fails, a record with a null pointer and size 0 is sent rather
    // than none, so the zone is told that it has no image.
    const bool hasImage =
        zoneStatus->power == "on" && records_.playType(zone) == "netusb" && image && !image->empty();
    out_.add(std::make_unique<AlbumArtReceiveData>(
        ipAddress_, KxcZone::key(zone, "RefNetusbAlbumArt"), ReceiveData::AlbumArt, deviceId_, hasImage ? 1 : 0,
        hasImage ? image->data() : nullptr, hasImage ? static_cast<std::int32_t>(image->size()) : 0));
    // The record holds a bare pointer into the image's bytes. The batch must share ownership, or a
    // newer image replacing albumArt before delivery would leave that pointer dangling.
    if (hasImage)
        out_.keep(image);
}

void KxcNotifier::notifyPlayInfo(std::size_t zone)
{
    const KxcZoneStatus* zoneStatus = status(zone);
    if (!zoneStatus)
        return;
    PlayFields fields;
    const std::string type = records_.playType(zone);
    // Power is tested before the kind of input, so a zone that is off shows nothing of what a
    // shared player or tuner is doing for another zone.
    if (zoneStatus->power != "on")
        fields.playInfoTemplate = 1;
    else if (type == "cd")
        readCd(records_.cdPlayInfo, fields);
    else if (type == "tuner")
        readTuner(records_.tunerPlayInfo, fields);
    else if (type == "netusb")
        readNetusb(records_.netusbPlayInfo, fields);
    else
        fields.playInfoTemplate = 2;
    out_.add(std::make_unique<PlayInfoReceiveData>(
        ipAddress_, KxcZone::key(zone, "PlayInfo"), ReceiveData::PlayInfo, deviceId_, fields.playInfoTemplate,
        fields.repeat, fields.shuffle, fields.playbackStatus, fields.repeatText, fields.shuffleText,
        zoneStatus->input, fields.extraText, fields.titleText, fields.subtitleText, fields.timeText));
}

void KxcNotifier::notifyTransport(std::size_t zone)
{
    if (!status(zone))
        return;
    // Both sets start as false, so a branch below names only what is available.
    std::array<bool, 7> buttons{};
    std::array<bool, 7> extras{};
    const std::string type = records_.playType(zone);
    std::int32_t transportTemplate = 1;
    if (type == "cd") {
        transportTemplate = 3;
        buttons.fill(true);
    } else if (type == "tuner") {
        transportTemplate = 2;
        // Without a tuner record the layout is still sent, with no button on.
        if (const auto& tuner = records_.tunerPlayInfo) {
            // Band buttons make sense only when there is a choice. This assignment also resets the
            // remaining entries to false, so it has to come before entries 3 and 4 are set. AM and
            // FM without DAB give true, true, false, true, true, false, false.
            if (tuner->bandCount() >= 2)
                extras = {tuner->am.has_value(), tuner->fm.has_value(), tuner->dab.has_value()};
            extras[3] = extras[4] = tuner->bandCount() >= 1;
        }
    } else if (type == "netusb" && records_.netusbPlayInfo) {
        // A linked player gets its own layout with no buttons; any other network input offers what
        // its attribute flags allow. While no network record is held, this branch is skipped and
        // layout 1 remains.
        const bool linked = records_.netusbPlayInfo->input == "sj_link";
        transportTemplate = linked ? 4 : 3;
        if (!linked)
            buttons = records_.netusbPlayInfo->attributeFlags;
    }
    addTransport(zone, transportTemplate, buttons, extras);
}

void KxcNotifier::addTransport(std::size_t zone, std::int32_t transportTemplate, const std::array<bool, 7>& b,
                               const std::array<bool, 7>& e)
{
    // The record takes the flags one by one, the seven of b before the seven of e, so the order
    // here must match its constructor.
    out_.add(std::make_unique<TransportReceiveData>(ipAddress_, KxcZone::key(zone, "Transportation"),
                                                    ReceiveData::TransportState, deviceId_, transportTemplate, b[0],
                                                    b[1], b[2], b[3], b[4], b[5], b[6], e[0], e[1], e[2], e[3], e[4],
                                                    e[5], e[6]));
}

void KxcNotifier::addList(std::size_t zone, const std::string& family, std::int32_t layer, std::int32_t totalRows,
                          std::int32_t startRow, std::int32_t playingRow, const std::string& title,
                          std::vector<ListInfoItem> rows)
{
    // The 1 after the device id marks a list with content; notifyClearedList() passes 0 in that
    // place.
    out_.add(std::make_unique<ListInfoReceiveData>(ipAddress_, KxcZone::key(zone, family), ReceiveData::ListInfo,
                                                   deviceId_, 1, layer, totalRows, startRow, playingRow, title,
                                                   std::move(rows)));
}

// Sends an empty list under the family's key, so rows shown earlier do not linger when the content
// that follows is late or does not come.
void KxcNotifier::notifyClearedList(std::size_t zone, const std::string& family)
{
    if (!status(zone))
        return;
    out_.add(std::make_unique<ListInfoReceiveData>(ipAddress_, KxcZone::key(zone, family), ReceiveData::ListInfo,
                                                   deviceId_, 0, 0, 0, 0, 0, std::string(),
                                                   std::vector<ListInfoItem>()));
}

void KxcNotifier::notifyListInfo(std::size_t zone, bool withContent)
{
    const KxcZoneStatus* zoneStatus = status(zone);
    if (!zoneStatus)
        return;
    if (!withContent) {
        notifyClearedList(zone, "ListInfo");
        return;
    }
    // A CD or network input whose record is not held yet sends nothing here. The tuner and inputs
    // without play information get an empty list that carries just a title.
    const std::string type = records_.playType(zone);
    if (type == "cd" && records_.cdPlayInfo)
        addCdList(zone, *records_.cdPlayInfo);
    else if (type == "tuner")
        addList(zone, "ListInfo", 0, 0, 0, -1, records_.tunerPlayInfo ? records_.tunerPlayInfo->band : std::string(),
                {});
    else if (type == "netusb" && records_.netusbListInfo)
        addNetworkList(zone, *records_.netusbListInfo);
    else if (type == "none")
        addList(zone, "ListInfo", 0, 0, 0, -1, records_.inputText(zoneStatus->input), {});
}

// Needs a zone whose status is held, as it is dereferenced for the title; notifyListInfo() has
// checked that before calling.
void KxcNotifier::addCdList(std::size_t zone, const KxcCdPlayInfo& cd)
{
    // The count comes from the receiver and sizes the vector below, so it is bounded first; a
    // negative count becomes an empty list.
    const std::int32_t tracks = std::clamp(cd.totalTracks, 0, kMaxCdTracks);
    std::vector<ListInfoItem> rows(static_cast<std::size_t>(tracks));
    for (std::int32_t track = 1; track <= tracks; ++track) {
        ListInfoItem& row = rows[static_cast<std::size_t>(track - 1)];
        row.text = "Track " + std::to_string(track);
        row.playable = true;
        row.index = track;
    }
    // Rows count from 0 and tracks from 1: track 3 plays in row 2, and track 0 gives -1, the value
    // the other lists pass for no playing row. Widening before the subtraction keeps the smallest
    // 32-bit number from overflowing.
    const std::int64_t playing = static_cast<std::int64_t>(cd.trackNumber) - 1;
    addList(zone, "ListInfo", 0, tracks, 0,
            static_cast<std::int32_t>(std::max<std::int64_t>(playing, std::numeric_limits<std::int32_t>::min())),
            records_.inputText(status(zone)->input), std::move(rows));
}

void KxcNotifier::addNetworkList(std::size_t zone, const KxcNetusbListInfo& list, std::int32_t firstIndex)
{
    std::vector<ListInfoItem> rows;
    rows.reserve(list.items.size());
    for (const KxcNetusbListInfoItem& item : list.items) {
        ListInfoItem row;
        row.text = item.text;
        row.thumbnail = item.thumbnail;
        row.folder = item.folder;
        row.playable = item.playable;
        row.attributeFlag = item.attributeFlag;
        // An item's place is offset by firstIndex: place 2 with a firstIndex of 8 gives index 10.
        // The sum is made in 64 bits and capped, so it cannot wrap to a negative index.
        row.index = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{firstIndex} + item.place, std::numeric_limits<std::int32_t>::max()));
        rows.push_back(std::move(row));
    }
    addList(zone, "ListInfo", list.menuLayer, list.maxLine, list.index, list.playingIndex, list.menuName, std::move(rows));
}

// Unlike the held list, a page is passed in by the caller and its rows are numbered from the
// page's own start. Zones showing another kind of input are left alone.
void KxcNotifier::notifyListPage(std::size_t zone, const KxcNetusbListInfo& page)
{
    if (status(zone) && records_.playType(zone) == "netusb")
        addNetworkList(zone, page, page.index);
}

void KxcNotifier::notifyNetworkFavourites(std::size_t zone)
{
    if (!status(zone) || !records_.netusbPresets)
        return;
    std::vector<ListInfoItem> rows;
    for (const KxcNetusbPresetInfoItem& favourite : records_.netusbPresets->items) {
        ListInfoItem row;
        // Indexes count from 1. Empty places keep a row too, so the list retains its gaps.
        row.index = favourite.place + 1;
        if (favourite.isEmpty()) {
            row.text = "unknown";
        } else {
            row.offersType3 = true;
            row.text = records_.inputText(favourite.input);
            if (!favourite.text.empty())
                row.text += " - " + favourite.text;
        }
        rows.push_back(std::move(row));
    }
    const auto count = static_cast<std::int32_t>(rows.size());
    addList(zone, "NetusbPreset", 0, count, 0, -1, "Favorites Network", std::move(rows));
}

void KxcNotifier::notifyTunerFavourites(std::size_t zone)
{
    if (!status(zone) || !records_.features)
        return;
    // Receivers keep either one common preset list or one per band; in the second case the bands
    // the receiver has are joined in the order AM, FM, DAB.
    std::vector<std::size_t> bands;
    if (records_.features->tunerPresetType() == "common") {
        bands.push_back(KxcHeldRecords::Common);
    } else {
        for (const std::size_t band : {KxcHeldRecords::Am, KxcHeldRecords::Fm, KxcHeldRecords::Dab}) {
            if (records_.features->hasTunerFunction(KxcHeldRecords::bandName(band)))
                bands.push_back(band);
        }
    }
    std::vector<ListInfoItem> rows;
    for (const std::size_t band : bands) {
        // Returning from here sends nothing at all, so a partly loaded set of bands is not shown
        // as if it were the whole list.
        const std::optional<KxcTunerPresetInfo>& presets = records_.tunerPresets[band];
        if (!presets)
            return; // a list the receiver has is still missing
        for (const KxcTunerPresetInfoItem& preset : presets->items) {
            ListInfoItem row;
            row.text = preset.displayText();
            // Taken from the preset's place, not from its row in the joined list; the type flags
            // below tell which band's list a row belongs to.
            row.index = preset.place + 1;
            // An empty preset is marked and offers none of the four types; a filled one offers
            // exactly the type of its band.
            row.marked = preset.isEmpty();
            row.offersType4 = !row.marked && band == KxcHeldRecords::Common;
            row.offersType5 = !row.marked && band == KxcHeldRecords::Am;
            row.offersType6 = !row.marked && band == KxcHeldRecords::Fm;
            row.offersType7 = !row.marked && band == KxcHeldRecords::Dab;
            rows.push_back(std::move(row));
        }
    }
    const auto count = static_cast<std::int32_t>(rows.size());
    addList(zone, "TunerPreset", 0, count, 0, -1, "Favorites Tuner", std::move(rows));
}

void KxcNotifier::notifyAlbumArtAllZones()
{
    for (std::size_t zone = 0; zone < KxcZone::kCount; ++zone)
        notifyAlbumArt(zone);
}

void KxcNotifier::notifyPlayInfoAllZones()
{
    for (std::size_t zone = 0; zone < KxcZone::kCount; ++zone)
        notifyPlayInfo(zone);
}

void KxcNotifier::notifyTransportAllZones()
{
    for (std::size_t zone = 0; zone < KxcZone::kCount; ++zone)
        notifyTransport(zone);
}

void KxcNotifier::notifyListInfoAllZones(bool withContent)
{
    for (std::size_t zone = 0; zone < KxcZone::kCount; ++zone)
        notifyListInfo(zone, withContent);
}

void KxcNotifier::notifyNetworkFavouritesAllZones()
{
    // The lists of all zones are cleared before the first is filled again; a zone without a status
    // gets neither record.
    for (std::size_t zone = 0; zone < KxcZone::kCount; ++zone)
        notifyClearedList(zone, "NetusbPreset");
    for (std::size_t zone = 0; zone < KxcZone::kCount; ++zone)
        notifyNetworkFavourites(zone);
}

void KxcNotifier::notifyTunerFavouritesAllZones()
{
    for (std::size_t zone = 0; zone < KxcZone::kCount; ++zone)
        notifyClearedList(zone, "TunerPreset");
    for (std::size_t zone = 0; zone < KxcZone::kCount; ++zone)
        notifyTunerFavourites(zone);
}

void KxcNotifier::notifyZone(std::size_t zone)
{
    notifyVolume(zone);
    notifyPower(zone);
    notifyInput(zone);
    notifyAlbumArt(zone);
    notifyPlayInfo(zone);
    notifyTransport(zone);
    // Cleared first and then filled: if the second call has nothing to send, the rows of the
    // previous input are still gone.
    notifyListInfo(zone, false);
    notifyListInfo(zone, true);
    notifySoundProgram(zone);
}

namespace {

// Clears the flag of a held record and answers whether it was set.
template <class Record>
bool takeUpdate(std::optional<Record>& record)
{
    if (!record || !record->updated)
        return false;
    // Taking the flag makes an update go out once; KxcHeldRecords::install() sets it again when a
    // different record arrives.
    record->updated = false;
    return true;
}

} // namespace

// Call after new answers have been installed. A page, if given, is handled last, after the held
// records have been sent.
void KxcNotifier::notifyUpdates(KxcNetusbListInfo* page)
{
    for (std::size_t zone = 0; zone < KxcZone::kCount; ++zone) {
        if (takeUpdate(records_.zoneStatuses[zone]))
            notifyZone(zone);
    }
    for (std::size_t zone = 0; zone < KxcZone::kCount; ++zone) {
        if (takeUpdate(records_.soundProgramLists[zone]))
            notifySoundProgram(zone);
    }
    // The player, CD and tuner records are shared by the zones, so a change goes to each zone,
    // whose own input then decides what it shows.
    if (takeUpdate(records_.netusbPlayInfo)) {
        notifyPlayInfoAllZones();
        notifyTransportAllZones();
    }
    if (takeUpdate(records_.netusbListInfo)) {
        notifyListInfoAllZones(false);
        notifyListInfoAllZones(true);
    }
    if (takeUpdate(records_.cdPlayInfo)) {
        notifyPlayInfoAllZones();
        notifyTransportAllZones();
        notifyListInfoAllZones(true);
    }
    if (takeUpdate(records_.tunerPlayInfo)) {
        notifyPlayInfoAllZones();
        notifyTransportAllZones();
    }
    if (takeUpdate(records_.netusbPresets))
        notifyNetworkFavouritesAllZones();
    // The tuner list joins the bands, so a change in one band resends the whole of it.
    for (std::optional<KxcTunerPresetInfo>& presets : records_.tunerPresets) {
        if (takeUpdate(presets))
            notifyTunerFavouritesAllZones();
    }
    if (!page)
        return;
    // A moved list sends clearing records in place of the page's rows. The flag is reset in the
    // caller's page, so passing the same page again sends its rows.
    if (page->listMoved) {
        page->listMoved = false;
        notifyListInfoAllZones(false);
        return;
    }
    for (std::size_t zone = 0; zone < KxcZone::kCount; ++zone)
        notifyListPage(zone, *page);
}

} // namespace TRLN_Communications
