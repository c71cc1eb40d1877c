/*
 * Writes the body of the file-send response as tagged items. setFileSendInfo only stores the
 * texts; the base class's generate later calls generateBody, which draws a key, emits it and then
 * appends each text XOR-ed with it.
 */
#include "Controller/Communications/Discovery/KSDPGenFileSendResponse.h"

#include "Controller/Communications/Discovery/KSDPBase.h"
#include "Platform/RandomSource.h"

#include <exception>
#include <random>

namespace TRLN_Communications {

namespace {

constexpr std::size_t kTagLength = 4;

} // namespace

KSDPGenFileSendResponse::KSDPGenFileSendResponse()
    : KSDPGenerator(true, KSDPBase::kServiceFileSend)
{
}

KSDPGenFileSendResponse::~KSDPGenFileSendResponse() = default;

void KSDPGenFileSendResponse::setFileSendInfo(const std::string& uri, const std::string& serverName,
                                              const std::string& hostName)
{
    uri_ = uri;
    serverName_ = serverName;
    hostName_ = hostName;
}

bool KSDPGenFileSendResponse::generateBody(std::vector<std::uint8_t>& body)
{
    // The key item must come before the texts, because KSDPParserFileSend decodes each value with
    // the key it has read so far.
    const std::uint8_t key = drawKey();
    // The length byte counts the tag and the value but not itself: 4 + 1 = 5 here.
    body.push_back(static_cast<std::uint8_t>(kTagLength + 1));
    body.insert(body.end(), {'O', 'B', 'F', '1', key});
    return appendItem(body, "URI ", uri_, key) && appendItem(body, "SVN ", serverName_, key)
           && appendItem(body, "HOST", hostName_, key);
}

// The first draw of a fresh device is thrown away; the second gives the key.
std::uint8_t KSDPGenFileSendResponse::drawKey()
{
    try {
        std::random_device device;
        device();
        return static_cast<std::uint8_t>(device());
    } catch (const std::exception&) {
        // Opening or reading the random device may throw; the key then comes from the platform's
        // own source, so a packet can still be built.
        return static_cast<std::uint8_t>(Platform::RandomSource::next32());
    }
}

bool KSDPGenFileSendResponse::appendItem(std::vector<std::uint8_t>& body, const char* tag, const std::string& value,
                                         std::uint8_t key)
{
    if (value.empty())
        return true;
    // A value of 251 bytes gives 251 + 4 = 255, the largest length byte; 252 would wrap to 0. On
    // failure the body may already hold earlier items, but generate then does not use it.
    if (value.size() > kMaxValueLength)
        return false;
    body.push_back(static_cast<std::uint8_t>(kTagLength + value.size()));
    body.insert(body.end(), tag, tag + kTagLength);
    for (const char c : value)
        body.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) ^ key));
    return true;
}

} // namespace TRLN_Communications
