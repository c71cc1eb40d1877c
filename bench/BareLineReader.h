#pragma once

#include "Controller/Communications/ReceiveData/NormalReceiveData.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

// The plainest fast way to turn DAZ value notifications into records: one
// thread reads the connection into a large buffer, splits lines with memchr,
// cuts each into its words (a double-quoted word keeps its blanks) and builds
// the same record the device would hand up. The baseline of the device's
// receive path.
class BareLineReader
{
public:
    using RecordSink = std::function<void(const TRLN_Communications::NormalReceiveData&)>;

    BareLineReader(std::uint32_t hostAddress, std::uint16_t port, RecordSink sink);
    ~BareLineReader();
    BareLineReader(const BareLineReader&) = delete;
    BareLineReader& operator=(const BareLineReader&) = delete;

    bool connected() const { return m_socket >= 0; }

private:
    void run();
    void handleLine(const char* begin, const char* end);

    int m_socket = -1;
    RecordSink m_sink;
    std::thread m_thread;
};
