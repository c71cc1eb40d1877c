/*
 * Fills a component record from XML through a schema table and splits its name at the last "_"
 * while reading, so the getters for the two parts only return stored strings.
 */
#include "Model/RemoteLists/RcslComponent.h"

#include <boost/algorithm/string/join.hpp>

#include <sstream>

namespace {

using S = XmlSchema<RcslComponent>;

// An empty name leaves both parts as they are.
void readName(RcslComponent& component, const S::Tree& node)
{
    component.Name = node.data();
    const std::vector<std::string> parts = RcslComponent::splitByUnderscore(component.Name);
    if (!parts.empty())
        component.nameFirstPart = parts[0];
    // A name without "_" yields one piece, so the second part keeps its previous value.
    if (parts.size() > 1)
        component.nameSecondPart = parts[1];
}

} // namespace

std::vector<std::string> RcslComponent::splitByUnderscore(const std::string& text)
{
    std::vector<std::string> pieces;
    std::istringstream stream(text);
    for (std::string piece; std::getline(stream, piece, '_');)
        pieces.push_back(piece);
    if (pieces.size() < 3)
        return pieces;
    // Copied before pop_back destroys the element; "a_b_c_d" then gives "a_b_c" and "d".
    const std::string last = pieces.back();
    pieces.pop_back();
    return {boost::algorithm::join(pieces, "_"), last};
}

const XmlSchema<RcslComponent>& RcslComponent::schema()
{
    static const S schema =
        S().object("Parameter", &RcslComponent::Parameter, false)
            .text("type", S::Attribute, &RcslComponent::type)
            .add("Name", S::Element, readName, nullptr);
    return schema;
}
