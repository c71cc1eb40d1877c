/*
 * Collects the tagged items of a body in fileSend_. parseBody checks the bounds of each item,
 * readItem chooses the field by tag, and decode and splitUrl turn the raw bytes into texts and URL
 * parts. The key in fileSend_ is shared state, so the order of the items affects the decoding.
 */
#include "Controller/Communications/Discovery/KSDPParserFileSend.h"

// GCC 12 reports false "may be used uninitialized" warnings inside the
// library's regular-expression code at higher optimisation levels.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace TRLN_Communications {

namespace {

constexpr std::size_t kTagLength = 4;

} // namespace

void KSDPParserFileSend::clear()
{
    KSDPParser::clear();
    // This also resets the key to 0, so one datagram's key is not applied to the next.
    fileSend_.clear();
}

KSDP_QZ_FileSend KSDPParserFileSend::getFileSend() const
{
    return fileSend_;
}

std::uint8_t KSDPParserFileSend::getKey() const
{
    return fileSend_.key;
}

// The references returned by this and the following getters refer to the live record, and the next
// parse changes their text. Use getFileSend for an independent copy.
const std::string& KSDPParserFileSend::getServerName() const
{
    return fileSend_.serverName;
}

const std::string& KSDPParserFileSend::getHostName() const
{
    return fileSend_.hostName;
}

const std::string& KSDPParserFileSend::getUrlHost() const
{
    return fileSend_.urlHost;
}

const std::string& KSDPParserFileSend::getUrlPort() const
{
    return fileSend_.urlPort;
}

const std::string& KSDPParserFileSend::getUrlPath() const
{
    return fileSend_.urlPath;
}

int KSDPParserFileSend::parseBody(const std::uint8_t* data, std::size_t& position, std::size_t end)
{
    bool anyItem = false;
    while (position < end) {
        const std::size_t length = data[position];
        // At least one value byte is required, which lets readItem use value[0] unchecked: a
        // length of 4 fails and 5 is the smallest accepted.
        if (length <= kTagLength || length > end - position - 1)
            return kFailure;
        const std::string tag(reinterpret_cast<const char*>(data + position + 1), kTagLength);
        readItem(tag, data + position + 1 + kTagLength, length - kTagLength);
        // An item with an unknown tag counts as well.
        anyItem = true;
        position += length + 1;
    }
    return anyItem ? kSuccess : kFailure;
}

void KSDPParserFileSend::readItem(const std::string& tag, const std::uint8_t* value, std::size_t length)
{
    // When a tag occurs twice, the later item replaces the earlier value.
    if (tag == "OBF1")
        fileSend_.key = value[0];
    else if (tag == "URI ")
        splitUrl(decode(value, length));
    else if (tag == "SVN ")
        fileSend_.serverName = decode(value, length);
    else if (tag == "HOST")
        fileSend_.hostName = decode(value, length);
}

std::string KSDPParserFileSend::decode(const std::uint8_t* value, std::size_t length) const
{
    std::string text(length, '\0');
    // XOR undoes itself: 0x68 sent with key 0x21 arrives as 0x49, and 0x49 ^ 0x21 is 0x68 again.
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(value[i] ^ fileSend_.key);
    return text;
}

// The value is at most 251 bytes (its length byte bounds it), which keeps the
// regular expression's work small.
void KSDPParserFileSend::splitUrl(const std::string& url)
{
    static const std::regex pattern("^http://(.+):([0-9]+)(/.*)$");
    std::smatch match;
    bool matched = false;
    try {
        matched = std::regex_search(url, match, pattern);
    } catch (const std::regex_error&) {
        // Treating a matching error as no match keeps the parse from throwing.
        matched = false;
    }
    // Assigned in both cases, so a URL that does not match also blanks the parts of an earlier
    // one.
    fileSend_.urlHost = matched ? match[1].str() : std::string();
    fileSend_.urlPort = matched ? match[2].str() : std::string();
    fileSend_.urlPath = matched ? match[3].str() : std::string();
}

} // namespace TRLN_Communications
