#pragma once

#include <string>
#include <vector>

namespace TRLN_Communications {

// Reads one telephone event of a conference device: the event name (the
// first argument of a DAZ "event" line, for example "zk:changedcallstatus")
// and the event text (its second argument, without quotes, for example
// sip1=calling,sip2=idle) become an event type and its data.
//
// The event text is a list of pieces separated by commas; double quotes
// group a piece (its commas stay in it), a backslash takes the next
// character literally. Pieces of the form key=value (split at the last "=")
// are the pairs. List rows (contacts, recent calls) begin with their row
// number and a blank.
//
// A device makes one parser per event line, calls analyse once and reads
// the fields. Nothing here throws except allocation.
class ZKCommandParser
{
public:
    enum EventType {
        None = 0,
        CallDial = 1,
        CallOffHook = 2,
        CallHoldOrResume = 3,
        CallHangUp = 4,
        CallDtmf = 5,
        CallJoinOrSplit = 6,
        CallSplitAll = 7,
        CallHoldOrResumeConference = 8,
        CallHangUpConference = 9,
        GetCallStatus = 10,
        ChangedCallStatus = 11,
        SetCallConfigMute = 12,
        SetCallConfigVolume = 13,
        SetCallConfigDoNotDisturb = 14,
        GetCallConfig = 15,
        ChangedCallConfig = 16,
        LatestRecentIndex = 17,
        GetCallRecents = 18,
        GetCallContacts = 19,
        ClearCallRecents = 20,
        ChangedCallContacts = 21,
        ChangedCallRecents = 22,
        BluetoothPairing = 23,
        BluetoothStatus = 24,
        GetBluetoothStatus = 25,
    };

    ZKCommandParser() = default;
    ZKCommandParser(const ZKCommandParser&) = delete;
    ZKCommandParser& operator=(const ZKCommandParser&) = delete;
    virtual ~ZKCommandParser();

    // True when the event is recognised and its data filled in; false for a
    // null name or text and for events not recognised.
    bool analyse(const char* eventName, const char* eventText);

    // The i-th key or value of the pairs; null when i is not below the
    // number of pairs.
    const char* keyAt(std::size_t i) const;
    const char* valueAt(std::size_t i) const;
    std::size_t pairCount() const { return keys.size(); }

    // Appends a copy of the piece to the arguments and empties it.
    virtual void addArgument(std::string& piece);

    // Splits a text into pieces at the commas outside quotes (see above).
    void splitArguments(const std::string& text);

    // The type of an event name with a key (both compared as whole texts);
    // leaves the type unchanged for a combination that has none.
    void classify(const std::string& eventName, const std::string& eventKey);

    // Splits "key=value" at its last "=" (the key must not be empty).
    static bool splitPair(const std::string& text, std::string& pairKey, std::string& pairValue);

    int type = None;
    std::string key;
    std::string value;
    std::vector<std::string> keys;
    std::vector<std::string> values;
    std::vector<std::string> arguments;

private:
    void interpret();
    void appendPair(const std::string& argument);
};

} // namespace TRLN_Communications
