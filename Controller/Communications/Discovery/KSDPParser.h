#pragma once

#include "Controller/Communications/Discovery/KSDPBase.h"

#include <cstddef>
#include <cstdint>

namespace TRLN_Communications {

// Reads one KSDP datagram (layout in KSDPBase): the header into a KSDPBase
// record, the body through the subclass. Never reads outside the datagram and
// never throws; anything malformed fails the parse.
class KSDPParser
{
public:
    static constexpr int kSuccess = 0;
    static constexpr int kFailure = 1;

    KSDPParser() = default;
    KSDPParser(const KSDPParser&) = default;
    KSDPParser& operator=(const KSDPParser&) = default;
    virtual ~KSDPParser();

    // Empties the record (the subclasses empty theirs too).
    virtual void clear();

    // Clears, then parses one datagram of `length` bytes: kSuccess or
    // kFailure. It fails when the size is not R + 6, the address family is
    // neither 4 nor 6, the service is neither of the two known ones, the body
    // length disagrees with R, or the body does not parse.
    int parse(const std::uint8_t* data, std::size_t length);
    int parse(const char* data, std::size_t length);

    // A copy of the header record.
    KSDPBase getBase() const;

    static bool checkMagic(const std::uint8_t* data, std::size_t length);

protected:
    // Reads the body data[position, end); `position` advances as it goes.
    // kSuccess or kFailure. Called only for a non-empty body that lies
    // within the datagram.
    virtual int parseBody(const std::uint8_t* data, std::size_t& position, std::size_t end) = 0;

private:
    bool parseHeader(const std::uint8_t* data, std::size_t length);
    void parseFlags(std::uint8_t flags);
    bool parseAddressFamily(std::uint8_t family);
    void parseAddress(const std::uint8_t* bytes);
    void parseMacAddress(const std::uint8_t* bytes);
    bool parseServiceName(const std::uint8_t* name, std::size_t length);

    KSDPBase base_;
};

} // namespace TRLN_Communications
