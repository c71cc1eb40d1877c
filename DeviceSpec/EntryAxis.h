#pragma once

namespace Device {

// The member names of one channel axis of a parameter entry.
struct EntryAxis
{
    const char* address;    // "adr_x": address of the entry's first element
    const char* count;      // "channel_xnum": number of channels spanned
    const char* channel;    // "channel_x": number of the entry's first channel
    const char* name;       // "channel_xname": name of the axis
    const char* countTable; // "channel_xcount": channel-table entry of the labels
};

inline constexpr EntryAxis kAxisX{"adr_x", "channel_xnum", "channel_x", "channel_xname", "channel_xcount"};
inline constexpr EntryAxis kAxisY{"adr_y", "channel_ynum", "channel_y", "channel_yname", "channel_ycount"};

} // namespace Device
