#pragma once

#include "tools/devsim/HttpResponder.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace devsim {

// An AV receiver answering JSON to GET requests under
// "/KorvanExtendedControl/v1/": device information, features, names,
// zone statuses (power, volume, input, sound program, which the set
// requests change), the CD, tuner and network players, the network list,
// favourites and an album-art image at kAlbumArtPath.
class KxcReceiverResponder : public HttpResponder {
public:
    static constexpr const char* kAlbumArtPath = "/art/cover.bin";

    KxcReceiverResponder(std::string modelName, std::size_t zones, std::size_t albumArtBytes);

    Answer answer(const std::string& method, const std::string& target, const std::string& body) override;

    // The bytes the album-art image consists of.
    static std::vector<char> albumArtImage(std::size_t size);

private:
    using Query = std::map<std::string, std::string>;

    struct Zone {
        std::string power = "on";
        int volume = 0;
        std::string input;
        std::string soundProgram = "straight";
    };

    Answer route(const std::string& path, const Query& query);
    Answer zoneRequest(std::size_t zone, const std::string& operation, const Query& query);
    std::string features() const;
    std::string nameText() const;
    std::string status(std::size_t zone) const;
    std::string netusbPlayInfo() const;
    std::string listInfo(int index) const;
    static std::string tunerPresets(const std::string& band);
    static Query parseQuery(const std::string& text);
    static std::string decode(const std::string& text);

    const std::string modelName_;
    const std::size_t albumArtBytes_;
    std::mutex mutex_;
    std::vector<Zone> zones_;
    std::string tunerBand_ = "fm";
    std::string netusbPlayback_ = "play";
};

} // namespace devsim
