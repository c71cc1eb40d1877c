#pragma once

#include "Controller/Communications/KXC/KxcHeldRecords.h"
#include "Controller/Communications/KXC/KxcNotifications.h"
#include "Controller/Communications/ReceiveData/ListInfoItem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TRLN_Communications {

// Turns the held records of a KXC receiver into the records the controller
// shows: the zone values, play information, transport panel, list pages,
// favourites and album art. Each notification goes to the zone's own
// address key ("@KXCZone2Volume:") and is skipped while the zone's status
// is not held. Runs under the device's communication lock; the records go
// into a batch delivered after it.
class KxcNotifier
{
public:
    // The most rows a CD list shows; a receiver reporting more is clamped.
    static constexpr std::int32_t kMaxCdTracks = 999;

    KxcNotifier(KxcHeldRecords& records, std::uint32_t ipAddress, std::uint32_t deviceId, KxcNotifications& out);

    void notifyVolume(std::size_t zone);
    void notifyPower(std::size_t zone);
    void notifyInput(std::size_t zone);
    void notifySoundProgram(std::size_t zone);
    void notifyAlbumArt(std::size_t zone);
    void notifyPlayInfo(std::size_t zone);
    void notifyTransport(std::size_t zone);
    void notifyListInfo(std::size_t zone, bool withContent);
    // The cleared list for the zone's key of that family: "ListInfo",
    // "NetusbPreset" or "TunerPreset".
    void notifyClearedList(std::size_t zone, const std::string& family);
    void notifyListPage(std::size_t zone, const KxcNetusbListInfo& page);
    void notifyNetworkFavourites(std::size_t zone);
    void notifyTunerFavourites(std::size_t zone);

    void notifyAlbumArtAllZones();
    void notifyPlayInfoAllZones();
    void notifyTransportAllZones();
    void notifyListInfoAllZones(bool withContent);
    void notifyNetworkFavouritesAllZones();
    void notifyTunerFavouritesAllZones();

    // Everything a changed zone status shows, in the order the widgets
    // expect: volume, power, input, album art, play information, transport,
    // the cleared list, the list, the sound program.
    void notifyZone(std::size_t zone);
    // Reports every held record whose updated flag is set and clears the
    // flag; then the list page of a seek reply, if given.
    void notifyUpdates(KxcNetusbListInfo* page);

private:
    const KxcZoneStatus* status(std::size_t zone) const;
    void addList(std::size_t zone, const std::string& family, std::int32_t layer, std::int32_t totalRows, std::int32_t startRow,
                 std::int32_t playingRow, const std::string& title, std::vector<ListInfoItem> rows);
    void addNetworkList(std::size_t zone, const KxcNetusbListInfo& list, std::int32_t firstIndex = 0);
    void addCdList(std::size_t zone, const KxcCdPlayInfo& cd);
    void addTransport(std::size_t zone, std::int32_t transportTemplate, const std::array<bool, 7>& buttons,
                      const std::array<bool, 7>& extraFlags);
    std::vector<ListInfoItem> tunerFavouriteRows() const;

    KxcHeldRecords& records_;
    const std::uint32_t ipAddress_;
    const std::uint32_t deviceId_;
    KxcNotifications& out_;
};

} // namespace TRLN_Communications
