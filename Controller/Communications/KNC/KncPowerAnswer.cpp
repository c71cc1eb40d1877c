/*
 * Decides whether a reply to the power query can be believed, by a chain of checks in which the
 * first failure answers false. The status line is compared as raw text before the reply is split
 * into its parts, and the body is parsed last, so the tree lookups work on a well-formed document.
 */
#include "Controller/Communications/KNC/KncPowerAnswer.h"

#include "Controller/Communications/Http/HTTPClientCommunication.h"
#include "Controller/Communications/Http/HTTPResponseReader.h"
#include "Model/XmlText.h"

#include <boost/algorithm/string/trim.hpp>
#include <boost/property_tree/ptree.hpp>

#include <exception>
#include <optional>
#include <utility>

namespace TRLN_Communications {

namespace {

using Tree = boost::property_tree::ptree;

const std::string kGoodStatusLine = "HTTP/1.1 200 OK";
const std::string kAttributesKey = "<xmlattr>";
const std::string kCommentKey = "<xmlcomment>";

// Whether the element holds another element (attributes and comments are
// no elements).
bool holdsElement(const Tree& element)
{
    for (const Tree::value_type& child : element) {
        if (child.first != kAttributesKey && child.first != kCommentKey)
            return true;
    }
    return false;
}

} // namespace

bool KncPowerAnswer::givesState(const std::string& reply)
{
    // The prefix has 15 characters and a reply of exactly that length is refused, since nothing
    // follows the status text.
    if (reply.size() <= kGoodStatusLine.size() || reply.compare(0, kGoodStatusLine.size(), kGoodStatusLine) != 0)
        return false;
    const std::optional<HTTPResponseReader::Response> response =
        HTTPResponseReader::read(reply.data(), reply.size(), HTTPClientCommunication::kDefaultBodyLimit);
    if (!response || response->statusCode != 200 || response->body.empty())
        return false;
    Tree document;
    try {
        // Bounded in depth before it is parsed (readXmlText).
        document = readXmlText(response->body);
    } catch (const std::exception&) {
        return false;
    }
    const boost::optional<const Tree&> root = std::as_const(document).get_child_optional("KORVAN_AV");
    if (!root)
        return false;
    // A missing code is accepted. The comparison is by text after trimming, so " 0 " passes but
    // "00" does not.
    const boost::optional<std::string> code = root->get_optional<std::string>(kAttributesKey + ".RC");
    if (code && boost::algorithm::trim_copy(*code) != "0")
        return false;
    const boost::optional<const Tree&> power = root->get_child_optional("Main_Zone.Power_Control.Power");
    // data returns just the element's own text, so "On" beside a nested element would otherwise
    // pass as a state.
    if (!power || holdsElement(*power))
        return false;
    const std::string word = boost::algorithm::trim_copy(power->data());
    // The match is exact and case-sensitive: " On " trims to a state, "on" does not.
    return word == kOn || word == kStandby;
}

} // namespace TRLN_Communications
