/*
 * Converts device ids and walks attributes for the touch-panel file.
 */
#include "Export/Panel/PanelValues.h"

#include "Model/BaseXML.h"
#include "Model/XmlValues.h"

namespace QZTExport {

std::uint32_t parseDeviceId(const std::string& text)
{
    // Tested first because the general parser would wrap "-1" to 4294967295 instead of 0.
    return text == "-1" ? 0 : parseUIntOrThrow(text);
}

void forEachAttribute(const boost::property_tree::ptree& element,
                      const std::function<void(const std::string& name, const std::string& value)>& visit)
{
    const auto attributes = element.find(BaseXML::attributeKey);
    // Without this return, the loop would dereference the end iterator.
    if (attributes == element.not_found())
        return;
    for (const auto& attribute : attributes->second)
        visit(attribute.first, attribute.second.data());
}

} // namespace QZTExport
