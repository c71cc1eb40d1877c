/*
 * Reads the CD reply one JSON member at a time: tables map most names to the field they fill, and
 * names matching nothing are ignored. Records are compared by what the receiver reported, and the
 * title line is built from three of the texts.
 */
#include "Controller/Communications/KXC/Records/KxcCdPlayInfo.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

#include <map>

namespace TRLN_Communications {

void KxcCdPlayInfo::readMember(const Entry& member)
{
    // Pointers to members name a field without an object, so one static table serves every record;
    // this->* applies the entry to this one.
    static const std::map<std::string, std::string KxcCdPlayInfo::*> texts = {
        {"device_status", &KxcCdPlayInfo::deviceStatus}, {"playback", &KxcCdPlayInfo::playback},
        {"repeat", &KxcCdPlayInfo::repeat},              {"shuffle", &KxcCdPlayInfo::shuffle},
        {"artist", &KxcCdPlayInfo::artist},              {"album", &KxcCdPlayInfo::album},
        {"track", &KxcCdPlayInfo::track},
    };
    static const std::map<std::string, std::int32_t KxcCdPlayInfo::*> times = {
        {"play_time", &KxcCdPlayInfo::playTime},
        {"total_time", &KxcCdPlayInfo::totalTime},
        {"disc_time", &KxcCdPlayInfo::discTime},
    };
    if (const auto text = texts.find(member.first); text != texts.end())
        KxcValue::readText(member.second, this->*(text->second));
    else if (const auto time = times.find(member.first); time != times.end())
        KxcValue::readTime(member.second, this->*(time->second));
    else if (member.first == "track_number")
        KxcValue::readCount(member.second, trackNumber);
    else if (member.first == "total_tracks")
        KxcValue::readCount(member.second, totalTracks);
}

bool KxcCdPlayInfo::operator==(const KxcCdPlayInfo& other) const
{
    // fields() leaves out the updated flag, so a record still equals its copy after the flag is
    // set or cleared. It includes playTime, so a moved play position alone makes two records
    // differ.
    return fields() == other.fields();
}

std::string KxcCdPlayInfo::titleText() const
{
    if (track.empty() && artist.empty() && album.empty())
        return std::string();
    // With track "A", no artist and album "B" the text is "A -  - B".
    return track + " - " + artist + " - " + album;
}

} // namespace TRLN_Communications
