/*
 * Passes a JSON node's direct members to an overridable hook that ignores them by default.
 */
#include "Model/BaseJSON.h"

void BaseJSON::readMember(const Entry&) {}

void BaseJSON::read(const Tree& node)
{
    for (const Entry& member : node)
        readMember(member);
}

bool BaseJSON::isTrue(const std::string& text)
{
    return text == "true";
}
