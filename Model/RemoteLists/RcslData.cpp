/*
 * Turns one list entry's XML into a record and answers questions about its nested records. Each
 * getter tests just the pointer it follows itself, so the parameter type is looked up from entry
 * to component to parameter, with a check at each step.
 */
#include "Model/RemoteLists/RcslData.h"

#include <unordered_map>

namespace {

using S = XmlSchema<RcslData>;

void readFunction(RcslData& data, const S::Tree& node)
{
    static const std::unordered_map<std::string, std::int32_t> functions = {
        {"Parameter", 0}, {"Level Meter", 1}, {"Link Group", 2}, {"Snapshot", 3}, {"Snapshot Group", 4},
    };
    // The match is exact, including case and blanks; unlisted text leaves the field as it was.
    const auto found = functions.find(node.data());
    if (found != functions.end())
        data.func = found->second;
}

} // namespace

std::string RcslData::getComponentType() const
{
    return Component ? Component->getType() : std::string();
}

std::int32_t RcslData::getParameterType() const
{
    // The -1 can also come from the component when it has no parameter; an unlisted kind gives 12.
    return Component ? Component->getParameterType() : -1;
}

std::string RcslData::getComponentNameFirstPart() const
{
    return Component ? Component->getNameFirstPart() : std::string();
}

std::string RcslData::getComponentNameSecondPart() const
{
    return Component ? Component->getNameSecondPart() : std::string();
}

std::string RcslData::getLinkName() const
{
    return Link ? Link->getName() : std::string();
}

std::int32_t RcslData::getLinkType() const
{
    return Link ? Link->type : -1;
}

const XmlSchema<RcslData>& RcslData::schema()
{
    static const S schema = S().integer("no", S::Attribute, &RcslData::no)
                                .add("func", S::Attribute, readFunction, nullptr)
                                .object("Component", &RcslData::Component, false)
                                .object("Link", &RcslData::Link, false)
                                .text("Name", S::Element, &RcslData::Name);
    return schema;
}
